// The description window's markers: their times from the texts, the views
// and their zoom, dragging a marker and the marker buttons.
#include "recordings/OpisNagr.h"

#include <algorithm>

#include "recordings/Rounding.h"
#include "recordings/TimeTexts.h"

namespace pelorix {
namespace {

constexpr int kKwadrat = 10;  // the marker squares, pixels
constexpr int kPrzedZnacznikiem = 3000;  // a marker button pre-listens from 3 s before it

}  // namespace

// A text shorter than 3 characters counts as missing: it gets its default (0 for a start marker,
// total_ for an end marker) and is flagged in domyslny_. Flags are only set here; Otworz clears
// them beforehand.
void OpisNagr::UstawZnacznikiZTekstow() {
  const int32_t T = total_;
  domyslne_ = {0, T, 0, T, 0, T};
  struct Z {
    std::string SygnalOpisType::*Tekst;
    int32_t Znaczniki::*Czas;
  };
  const Z z[6] = {{&SygnalOpisType::Int, &Znaczniki::Intro},  {&SygnalOpisType::Out, &Znaczniki::Outro},
                  {&SygnalOpisType::NwP, &Znaczniki::NewStart}, {&SygnalOpisType::NwK, &Znaczniki::NewEnd},
                  {&SygnalOpisType::FIn, &Znaczniki::FadeIn},  {&SygnalOpisType::FOu, &Znaczniki::FadeOut}};
  for (int i = 0; i < 6; ++i) {
    const std::string& text = opis_.*(z[i].Tekst);
    if (text.size() >= 3) {
      z_.*(z[i].Czas) = TextToTime(text, 4);
    } else {
      z_.*(z[i].Czas) = domyslne_.*(z[i].Czas);
      domyslny_[i] = true;
    }
  }
  // A text that does not parse counts as zero.
  for (int32_t* t : {&z_.Intro, &z_.Outro, &z_.NewStart, &z_.NewEnd, &z_.FadeIn, &z_.FadeOut})
    if (*t < 0) *t = 0;
  // A zero end marker counts as unset and becomes total_.
  if (z_.NewEnd == 0) z_.NewEnd = T;
  if (z_.FadeOut == 0) z_.FadeOut = T;
  if (z_.Outro == 0) z_.Outro = T;
  if (z_.NewStart >= z_.NewEnd) z_.NewEnd = T;
  // FadeIn is raised to at least NewStart, and on the next line FadeOut is lowered to at most
  // NewEnd.
  if (z_.FadeIn < z_.NewStart) z_.FadeIn = z_.NewStart;
  if (z_.FadeOut > z_.NewEnd) z_.FadeOut = z_.NewEnd;
}

// Example with total_ 180000: ScrollPoczatek 50 gives 50 * 180000 / 200 = 45000, so the beginning
// view covers the first half over the bar's range. At ScrollKoniec 100 the end view ends 100 ms
// past total_, and each step left moves it back 900 ms.
void OpisNagr::RozlozWidoki() {
  const double total = total_;
  WidokFali& b = widoki_[kWidokPoczatek];
  b.Offset = Zaokraglij(ScrollPoczatek * total / (kScrollMax * 2.0));
  WidokFali& e = widoki_[kWidokKoniec];
  e.Offset = Zaokraglij(total - static_cast<double>(e.Span()) + 100) -
             Zaokraglij((kScrollMax - ScrollKoniec) * (total / 2) / kScrollMax);
}

// A zoom changes Span(), which the end view's offset depends on, so the views are laid out again.
void OpisNagr::ZoomPlus(int widok) {
  widoki_[widok].ZoomPlus();
  RozlozWidoki();
}

void OpisNagr::ZoomMinus(int widok) {
  widoki_[widok].ZoomMinus();
  RozlozWidoki();
}

// The beginning view holds the start squares, the end view the end squares, and the whole view all
// of them. End squares sit left of their time so they stay inside the view.
std::vector<UchwytZnacznika> OpisNagr::Uchwyty(int widok) const {
  const WidokFali& v = widoki_[widok];
  std::vector<UchwytZnacznika> u;
  const int h = v.Height;
  if (widok != kWidokKoniec) {
    u.push_back({Znacznik::FadeIn, v.X(z_.FadeIn), 0, kKwadrat, kKwadrat});
    u.push_back({Znacznik::NPocz, v.X(z_.NewStart), h - kKwadrat, kKwadrat, kKwadrat});
  }
  if (widok != kWidokPoczatek) {
    u.push_back({Znacznik::FadeOut, v.X(z_.FadeOut) - kKwadrat, 0, kKwadrat, kKwadrat});
    u.push_back({Znacznik::NKon, v.X(z_.NewEnd) - kKwadrat, h - kKwadrat, kKwadrat, kKwadrat});
  }
  // The intro and outro lines, grabbed a pixel either side.
  u.push_back({Znacznik::Intro, v.X(z_.Intro) - 1, 0, 3, h});
  u.push_back({Znacznik::Outro, v.X(z_.Outro) - 1, 0, 3, h});
  return u;
}

Znacznik OpisNagr::Trafiony(int widok, int x, int y) const {
  for (const auto& u : Uchwyty(widok))
    if (x >= u.X && x < u.X + u.W && y >= u.Y && y < u.Y + u.H) return u.Ktory;
  return Znacznik::Brak;
}

void OpisNagr::ZacznijPrzeciaganie(int widok, Znacznik z, int mouseX) {
  if (!fileFound_ || z == Znacznik::Brak) return;
  drag_ = z;
  dragWidok_ = widok;
  // The anchor and the marker's start pixel make the marker follow the mouse's movement instead of
  // jumping to the pointer.
  dragAnchor_ = mouseX;
  dragStartX_ = widoki_[widok].X(CzasZnacznika(z_, z));
}

void OpisNagr::Przeciagaj(int mouseX) {
  if (drag_ == Znacznik::Brak) return;
  const WidokFali& v = widoki_[dragWidok_];
  int x = dragStartX_ + (mouseX - dragAnchor_);
  const int start = v.X(0), end = v.X(total_);
  switch (drag_) {
    case Znacznik::Intro:
    // std::max keeps clamp's upper bound at or above its lower bound.
    case Znacznik::Outro: x = std::clamp(x, start, std::max(start, end)); break;
    case Znacznik::NPocz:
    // Start-side markers stay at or after the recording's start and no later than FadeOut;
    // end-side markers stay at or before the end and no earlier than FadeIn.
    case Znacznik::FadeIn: x = std::max(start, std::min(x, v.X(z_.FadeOut))); break;
    case Znacznik::FadeOut:
    case Znacznik::NKon: x = std::min(end, std::max(x, v.X(z_.FadeIn))); break;
    case Znacznik::Brak: break;
  }
  // The pixel is turned back into a time and narrowed to the int32 range.
  const int32_t t = static_cast<int32_t>(std::clamp<int64_t>(v.T(x), INT32_MIN, INT32_MAX));
  CzasZnacznika(z_, drag_) = t;
  // The partner marker is pushed along, so NewStart <= FadeIn and FadeOut <= NewEnd stay true
  // after a drag.
  switch (drag_) {
    case Znacznik::NPocz:
      if (z_.NewStart > z_.FadeIn) z_.FadeIn = z_.NewStart;
      break;
    case Znacznik::FadeIn:
      if (z_.FadeIn < z_.NewStart) z_.NewStart = z_.FadeIn;
      break;
    case Znacznik::FadeOut:
      if (z_.FadeOut > z_.NewEnd) z_.NewEnd = z_.FadeOut;
      break;
    case Znacznik::NKon:
      if (z_.NewEnd < z_.FadeOut) z_.FadeOut = z_.NewEnd;
      break;
    default: break;
  }
  Ogranicz();
  RozlozWidoki();
}

// Only the start-side markers are floored at 0, and only the end-side markers are capped at
// total_.
void OpisNagr::Ogranicz() {
  for (int32_t* t : {&z_.NewStart, &z_.FadeIn, &z_.Intro})
    if (*t < 0) *t = 0;
  for (int32_t* t : {&z_.Outro, &z_.FadeOut, &z_.NewEnd})
    if (*t > total_) *t = total_;
}

void OpisNagr::KlikniecieWidoku(int widok, int x, bool prawy) {
  StopOdsluchu();
  // The cursor moves even without a file; the labels are refreshed at once rather than waiting for
  // the timer.
  cursor_ = widoki_[widok].T(x);
  if (prawy) StartOdsluchu();
  WykresTimerTick();
}

// The first press pre-listens from 3 s before the marker; the cursor may go negative, which gives
// a count-in. A press during pre-listening sets the marker to the cursor. Example: FadeIn 10000
// gives a cursor of 7000, and a press at 11200 sets FadeIn to 11200 if that lies between NewStart
// and FadeOut.
void OpisNagr::PrzyciskZnacznika(Znacznik m) {
  if (!odsluch_) {
    cursor_ = int64_t{CzasZnacznika(z_, m)} - kPrzedZnacznikiem;
    StartOdsluchu();
    return;
  }
  const auto c = static_cast<int32_t>(cursor_);
  switch (m) {
    case Znacznik::NPocz:
      // A press that would break the marker order is ignored, and pre-listening keeps running.
      if (c >= z_.FadeOut) return;
      z_.NewStart = c;
      if (z_.FadeIn < c) z_.FadeIn = c;
      break;
    case Znacznik::NKon:
      if (c < z_.FadeIn) return;
      z_.NewEnd = c;
      if (z_.FadeOut > c) z_.FadeOut = c;
      break;
    case Znacznik::FadeIn:
      if (c < z_.NewStart || c > z_.FadeOut) return;
      z_.FadeIn = c;
      break;
    case Znacznik::FadeOut:
      if (c < z_.FadeIn || c > z_.NewEnd) return;
      z_.FadeOut = c;
      break;
    case Znacznik::Intro: z_.Intro = c; break;
    case Znacznik::Outro: z_.Outro = c; break;
    case Znacznik::Brak: return;
  }
  // Pre-listening stops only after an accepted change.
  Ogranicz();
  StopOdsluchu();
  RozlozWidoki();
  WykresTimerTick();
}

}  // namespace pelorix

/*
 * Computes the playlist view's geometry, texts, colours and marks, without drawing any of them.
 * UlozListe builds a UkladListy from the screen scale, and its methods give each row's rectangles,
 * which serve both drawing and hit tests. PrzewinListe, SuwakListy, RuchKursora and KursorZPaska
 * convert between the cursor, the first visible row and the scroll strip. The remaining functions
 * turn a PozycjaType into its time box, marks, block totals and description lines. Items are
 * numbered from 1 to Liczba throughout.
 */
#include "mainwindow/WidokListy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"

namespace pelorix {
namespace {

// KlasaMuzyki lists the classes that make up a music block, and KonczyBlokMuzyki the classes whose
// item ends one.
bool KlasaMuzyki(uint8_t k) { return k == kTypSND || k == kTypDJ || k == kTypJNG || k == kTypWHI; }
bool KonczyBlokMuzyki(uint8_t k) {
  return k == kTypINF || k == kTypBRK || k == kTypALR || k == kTypREK || k == kTypBlokReklam;
}

std::string DwieCyfry(int v) {
  char t[16];
  std::snprintf(t, sizeof t, "%02d", v);
  return t;
}

std::string MinutySekundy(int32_t seconds) {
  char t[24];
  // Minutes are not capped, so 125 gives "02:05" and 6000 gives "100:00".
  std::snprintf(t, sizeof t, "%02d:%02d", seconds / 60, seconds % 60);
  return t;
}

}  // namespace

Prostokat UkladListy::Wiersz(int k) const {
  // Slots are 32 scaled units apart and 31 tall, leaving a one-unit gap between rows.
  const int32_t top = Lista.Top + k * Skala.SkalaY(32);
  return {Lista.Left, top, Lista.Right, top + Skala.SkalaY(31)};
}

Prostokat UkladListy::PoleCzasu(int k) const {
  const int32_t y = Wiersz(k).Top;
  return ProstokatWH(Lista.Left + Skala.SkalaX(3), y + Skala.SkalaY(3), Skala.SkalaX(74), Skala.SkalaY(26));
}

Prostokat UkladListy::PoleOpisu(int k) const {
  const int32_t y = Wiersz(k).Top;
  return ProstokatWH(Lista.Left + Skala.SkalaX(80), y + Skala.SkalaY(3), Skala.SkalaX(260), Skala.SkalaY(26));
}

// The 22 by 12 box starts odPrawej scaled units left of the list's right edge, in the lower half
// of the row.
Prostokat UkladListy::Znacznik(int k, int odPrawej) const {
  const int32_t y = Wiersz(k).Top;
  return ProstokatWH(Lista.Right - Skala.SkalaX(odPrawej), y + Skala.SkalaY(15), Skala.SkalaX(22), Skala.SkalaY(12));
}

Prostokat UkladListy::Kontynuacja(int k) const {
  const int32_t y = Wiersz(k).Top;
  return ProstokatWH(Lista.Right - Skala.SkalaX(12), y + Skala.SkalaY(15) + 1, Skala.SkalaX(10),
                     Skala.SkalaY(12) - 2);
}

// Returns -1 for a point outside every slot, including the gaps between rows.
int UkladListy::WierszPod(int32_t x, int32_t y) const {
  for (int k = 0; k < Wierszy; ++k)
    if (Wiersz(k).Zawiera(x, y)) return k;
  return -1;
}

UkladListy UlozListe(const SkalaEkranu& skala, bool dluga) {
  UkladListy u;
  u.Skala = skala;
  // The long layout gives 12 rows down to y 480; otherwise there are 7 rows ending at 314, above
  // the lower panel.
  u.Wierszy = dluga ? 12 : 7;
  u.Zewn = skala.ProstokatSkala(0, 78, 453, dluga ? 480 : 314);
  // The rows leave 18 pixels at the top for the heading and 21 on the right, where the 11-pixel
  // strip sits.
  u.Lista = {u.Zewn.Left + 4, u.Zewn.Top + 18, u.Zewn.Right - 21, u.Zewn.Bottom - 2};
  u.Pasek = {u.Zewn.Right - 16, u.Zewn.Top + 18, u.Zewn.Right - 5, u.Zewn.Bottom - 2};
  return u;
}

// If the cursor is one row above the first visible row or one below the last, the list scrolls by
// one. For any larger jump it pages to the block holding the cursor: with 7 rows and cursor 17,
// first becomes 15. centre puts the cursor on the fourth row. The final min and max keep first
// within 1 to count, and an empty list gives 1.
int PrzewinListe(int first, int cursor, int rows, int count, bool centre) {
  if (first == cursor + 1) first = cursor;
  if (first + rows == cursor) first = first + 1;
  if (first >= cursor + 2 || cursor > first + rows) first = rows * ((cursor - 1) / rows) + 1;
  if (centre) first = cursor - 3;
  first = std::min(first, count);
  return std::max(first, 1);
}

// The thumb runs from (first-1)/count to (first+rows-1)/count of the height, and reaches the
// bottom once the last item is visible. Its minimum is 6 pixels: with 1000 items, 7 rows and
// height 200, l is 1, m goes to -5, and the result becomes 0 to 6.
std::pair<int, int> SuwakListy(int first, int rows, int count, int height) {
  int m = 0, l = height;
  if (count > 0) {
    m = static_cast<int>(static_cast<int64_t>(first - 1) * height / count);
    l = first + rows - 1 < count ? static_cast<int>(static_cast<int64_t>(first + rows - 1) * height / count) : height;
  }
  l = std::min(l, height);
  if (l - m < 6) m = l - 6;
  // At the top of a long list the thumb keeps its 6 pixels instead of vanishing.
  if (m < 0) {
    m = 0;
    l = std::max(l, std::min(6, height));
  }
  return {m, l};
}

int RuchKursora(uint16_t command, int cursor, int rows, int count) {
  switch (command) {
    case kKursorWGore: --cursor; break;
    case kKursorWDol: ++cursor; break;
    case kKursorStronaWGore: cursor -= rows; break;
    case kKursorStronaWDol: cursor += rows; break;
    case kKursorPierwsza: cursor = 1; break;
    case kKursorOstatnia: cursor = count; break;
    default: break;
  }
  // The result is clamped to 1 to count; an empty list gives 1.
  cursor = std::min(cursor, count);
  return std::max(cursor, 1);
}

int KursorZPaska(int y, int top, int height, int count) {
  if (height <= 0) return 1;
  // Rounds the strip offset scaled to the item count. For example, 55 pixels down a 200-pixel
  // strip with 10 items gives 2.75, which rounds to 3.
  const int c = static_cast<int>(std::nearbyint(static_cast<double>(y - top) * count / height));
  return std::clamp(c, 1, std::max(count, 1));
}

bool Wyemitowana(uint8_t typ) { return (typ & 0x40) != 0; }
// A '-' needs the 0x80 bit set with 0x40 clear; an item with 0x40 set gets '+' whatever the 0x80
// bit holds.
bool OznaczonaMinusem(uint8_t typ) { return (typ & 0xC0) == 0x80; }

PoleCzasuWiersza PoleCzasuPozycji(const PozycjaType& p) {
  PoleCzasuWiersza out;
  switch (KlasaPozycji(p.Typ)) {
    case kTypSND: out.Tlo = kGranatowy; break;
    case kTypBRK: out.Tlo = kZielony; break;
    case kTypALR:
    case kTypREK: out.Tlo = kCzerwony; break;
    case kTypDJ: out.Tlo = kNiebieski; break;
    case kTypJNG: out.Tlo = kTeal; break;
    case kTypPRO: out.Tlo = kPurpurowy; break;
    case kTypSPO: out.Tlo = kFuksja; break;
    case kTypAUD: out.Tlo = kCzarny; break;
    case kTypWHI: out.Tlo = kBordowy; break;
    default: out.Tlo = kTloPrzycisku; break;
  }
  out.KolorTekstu = kZolty;
  char mark = ' ';
  // The '+' state overrides the class colour with the button background and black text.
  if (Wyemitowana(p.Typ)) {
    mark = '+';
    out.Tlo = kTloPrzycisku;
    out.KolorTekstu = kCzarny;
  } else if (OznaczonaMinusem(p.Typ)) {
    mark = '-';
  }
  char t[16];
  // Emi is in milliseconds and wraps at 24 hours; for example, 3723000 gives "01:02:03". A
  // negative Emi shows dashes.
  if (p.Emi < 0)
    std::snprintf(t, sizeof t, "--:--:--");
  else
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", p.Emi / 3600000 % 24, p.Emi / 60000 % 60, p.Emi / 1000 % 60);
  out.Tekst = std::string(1, mark) + t;
  return out;
}

ZnacznikiWiersza ZnacznikiPozycji(const PozycjaType& p) {
  ZnacznikiWiersza z;
  const uint8_t k = KlasaPozycji(p.Typ);
  if (k == kTypSND) {
    // The intro is counted in whole seconds after NwP and is shown only when it is positive.
    const int intro = p.Int / 1000 - p.NwP / 1000;
    if (intro > 0) z.Intro = DwieCyfry(intro);
    if (p.Out != 0) {
      int outro = p.Out / 1000;
      // When NwK is set, the seconds cut from the end are subtracted. With Trw 200000, NwK 190000
      // and Out 15000, the outro is 15 - 10 = 5, shown as "05".
      if (p.NwK != 0) outro -= (p.Trw - p.NwK) / 1000;
      if (outro > 0) z.Outro = DwieCyfry(outro);
    }
  }
  if ((k == kTypSND || k == kTypDJ || k == kTypJNG) && p.Mix != -1) {
    const int mix = p.Mix / 1000;
    // Values outside -9 to 99 do not fit in two characters, so "^^" is shown instead.
    z.Mix = mix > 99 || mix < -9 ? std::string("^^") : DwieCyfry(mix);
  }
  z.Kontynuacja = k == kTypSND || k == kTypDJ || k == kTypJNG || k == kTypPRO || k == kTypSPO || k == kTypAUD ||
                  k == kTypWHI;
  // Aut is reported only for items that have a continuation box.
  z.Aut = z.Kontynuacja && p.Aut == 1;
  return z;
}

// Gives a total only on the last music item before an item that ends the block, or at the list's
// end. It sums Trw backward through the consecutive music items and requires at least two. If the
// following item neither continues nor ends the block, no total is given.
std::optional<int32_t> DlugoscBlokuMuzyki(const Playlista& l, int a) {
  if (a <= 1 || a > l.Liczba) return std::nullopt;
  if (!KlasaMuzyki(KlasaPozycji(l[a].Typ))) return std::nullopt;
  if (a < l.Liczba && !KonczyBlokMuzyki(KlasaPozycji(l[a + 1].Typ))) return std::nullopt;
  int64_t sum = l[a].Trw;
  int items = 1;
  for (int i = a - 1; i >= 1 && KlasaMuzyki(KlasaPozycji(l[i].Typ)); --i) {
    sum += l[i].Trw;
    ++items;
  }
  if (items < 2) return std::nullopt;
  return static_cast<int32_t>(sum);
}

// The same rule for commercials: a total only on the last kTypREK of a run of two or more.
std::optional<int32_t> DlugoscBlokuReklam(const Playlista& l, int a) {
  if (a <= 1 || a > l.Liczba) return std::nullopt;
  if (KlasaPozycji(l[a].Typ) != kTypREK) return std::nullopt;
  if (a < l.Liczba && KlasaPozycji(l[a + 1].Typ) == kTypREK) return std::nullopt;
  int64_t sum = l[a].Trw;
  int items = 1;
  for (int i = a - 1; i >= 1 && KlasaPozycji(l[i].Typ) == kTypREK; --i) {
    sum += l[i].Trw;
    ++items;
  }
  if (items < 2) return std::nullopt;
  return static_cast<int32_t>(sum);
}

std::string TekstDlugosciBloku(int32_t ms) {
  // A negative length counts as 0, and the text is left-padded to 9 characters; 754000 gives "
  // 12m34s".
  const int32_t s = std::max(ms, 0) / 1000;
  char t[32];
  std::snprintf(t, sizeof t, "%dm%02ds", s / 60, s % 60);
  std::string out = t;
  if (out.size() < 9) out.insert(0, 9 - out.size(), ' ');
  return out;
}

LinieOpisu OpisPozycji(const PozycjaType& p) {
  LinieOpisu o;
  const uint8_t k = KlasaPozycji(p.Typ);
  const bool dzwiek = k != kTypINF && k != kTypBRK && k != kTypALR && k != kTypREK;
  // Any class other than INF, BRK, ALR and REK with a Trw of 0 shows the missing-recording warning
  // in place of its title.
  const std::string utwor = dzwiek && p.Trw == 0 ? T("!!! Nie ma nagrania !!!") : p.Utwor;
  const int32_t end = p.NwK != 0 ? p.NwK : p.Trw;
  // The length shown runs from NwP to NwK, or to Trw when NwK is 0, and is floored at 0. Trw
  // 240000 with NwP 5000 gives "03:55".
  const std::string czas = MinutySekundy(std::max(end - p.NwP, 0) / 1000);
  switch (k) {
    case kTypSND:
      o.Kolor1 = kNiebieski;
      // Without a performer, the upper-cased file name from Adr is shown instead. The title is cut
      // to 26 rather than 32 when a tempo is shown.
      o.Linia1 = !p.Wyk.empty() ? CutTo(p.Wyk, 25) : CutTo(UpperAscii(FileNameOf(p.Adr)), 32);
      o.Linia2 = CutTo(utwor, p.Tempo.empty() ? 32 : 26);
      o.Czas = czas;
      // A two-character tempo gets an extra space so that it lines up with a three-character one.
      if (!p.Tempo.empty()) o.Tempo = "bpm " + std::string(p.Tempo.size() == 2 ? " " : "") + p.Tempo;
      break;
    case kTypINF:
      o.Linia1 = "INFO";
      o.Linia2 = CutTo(p.Tyt, 32);
      break;
    case kTypBRK:
      o.Linia1 = "BREAK";
      o.Linia2 = CutTo(p.Tyt, 32);
      if (p.Trw != 0) o.Czas = czas;
      break;
    case kTypALR:
      o.Linia1 = "ALARM";
      o.Kolor1 = kCzerwony;
      o.Linia2 = CutTo(p.Tyt, 32);
      break;
    case kTypREK:
      o.Linia1 = p.Ide;
      o.Kolor1 = kCzerwony;
      o.TytulReklamy = CutTo(p.Tyt, 22);
      o.Reklama = true;
      o.Czas = czas;
      break;
    case kTypDJ:
    case kTypJNG:
      o.Linia1 = p.Ide;
      o.Kolor1 = kNiebieski;
      o.Linia2 = CutTo(p.Tyt, 32);
      o.Czas = czas;
      break;
    case kTypPRO:
      o.Linia1 = "PROMOS";
      o.Kolor1 = kZielony;
      o.Linia2 = CutTo(p.Tyt, 32);
      o.Czas = czas;
      break;
    case kTypSPO:
      o.Linia1 = "SPONSOR";
      o.Kolor1 = kCzerwony;
      o.Linia2 = CutTo(p.Tyt, 32);
      o.Czas = czas;
      break;
    case kTypAUD:
      o.Linia1 = "AUDYCJA";
      o.Linia2 = CutTo(p.Tyt, 32);
      o.Czas = czas;
      break;
    case kTypWHI:
      o.Linia1 = "WHISPER";
      o.Kolor1 = kCzerwony;
      o.Linia2 = CutTo(utwor, 32);
      o.Czas = czas;
      break;
    default: break;
  }
  return o;
}

}  // namespace pelorix

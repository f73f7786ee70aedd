/*
 * Turns raw presses into events, keeps one posted event, and handles button, description-field,
 * list-row and progress-bar records. A window records input with ZapiszKlawisz or ZapiszMysz and
 * then offers the same Zdarzenie to each control's Selected or WierszPod function. A control that
 * takes the event rewrites it in place into a command. A command posted with PostujKomende waits
 * in StanZdarzen.Odlozone until WezOdlozone moves it out.
 */
#include "ui/KitControls.h"

#include "core/Text.h"
#include "ui/KodKlawisza.h"

namespace pelorix {

void ZapiszKlawisz(Zdarzenie& z, uint16_t kod) {
  // The key event is cleared before it is filled. ZapiszMysz, by contrast, overwrites only the
  // kind, code and point.
  z.Wyczysc();
  z.Rodzaj = kZdarzenieKlawisz;
  z.Kod = kod;
}

void ZapiszMysz(Zdarzenie& z, StanZdarzen& s, int przycisk, int32_t x, int32_t y) {
  z.Rodzaj = kZdarzenieMysz;
  z.Kod = static_cast<uint16_t>(przycisk);
  z.X = x;
  z.Y = y;
  // The point is also copied into the shared state, because BUTTON_MouseIn reads the pointer from
  // there and not from the event.
  s.MyszX = x;
  s.MyszY = y;
  s.MyszPrzycisk = przycisk;
}

bool WProstokacie(const Zdarzenie& z, const Prostokat& r) { return r.Zawiera(z.X, z.Y); }

void PostujKomende(StanZdarzen& s, uint16_t komenda) {
  // Only one event can wait. A second post before WezOdlozone replaces the first.
  s.Odlozone.Rodzaj = kZdarzenieKomenda;
  s.Odlozone.Kod = komenda;
}

bool WezOdlozone(Zdarzenie& z, StanZdarzen& s) {
  if (s.Odlozone.Rodzaj == kZdarzenieBrak) return false;
  z = s.Odlozone;
  // Emptying the slot means each posted event is handed out only once.
  s.Odlozone.Rodzaj = kZdarzenieBrak;
  return true;
}

void BUTTON_Init(BUTTONType& b, const Prostokat& r, const std::string& tytul, uint16_t komenda) {
  // The record is reset first, so a reused button gets Widoczny true, Stan false and grey back.
  b = BUTTONType{};
  b.R = r;
  b.Komenda = komenda;
  BUTTON_SetTitle(b, tytul);
}

void BUTTON_SetTitle(BUTTONType& b, const std::string& tytul) {
  // Only the first "~" counts, and only when a letter follows it; lower case is raised first. For
  // "~Play" the code is KodSkanuLitery('P') << 8 | 16, the same value KodKlawisza gives for
  // Ctrl+P. That match is what lets a Ctrl press select the button.
  b.Tytul = CutTo(tytul, 11);
  // Cleared so that a new title with no "~", a trailing "~" or a non-letter after it leaves the
  // button with no hot key.
  b.KodKlawisza = 0;
  const size_t tilde = b.Tytul.find('~');
  if (tilde != std::string::npos && tilde + 1 < b.Tytul.size()) {
    char c = b.Tytul[tilde + 1];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c >= 'A' && c <= 'Z') b.KodKlawisza = static_cast<uint16_t>(KodSkanuLitery(c) << 8 | (c - 'A' + 1));
  }
}

std::string BUTTON_Napis(const BUTTONType& b) {
  std::string s = b.Tytul;
  const size_t tilde = s.find('~');
  // Once the "~" is erased, the hot letter moves into the tilde's index, so BUTTON_GoracaLitera's
  // position is valid in this caption.
  if (tilde != std::string::npos) s.erase(tilde, 1);
  return s;
}

int BUTTON_GoracaLitera(const BUTTONType& b) {
  const size_t tilde = b.Tytul.find('~');
  // A "~" that set no key code (for example "~1") is reported as no hot letter, so no letter is
  // marked.
  if (tilde == std::string::npos || b.KodKlawisza == 0) return -1;
  return static_cast<int>(tilde);
}

bool BUTTON_MouseIn(const BUTTONType& b, const StanZdarzen& s) { return b.Widoczny && b.R.Zawiera(s.MyszX, s.MyszY); }

bool BUTTON_Selected(const BUTTONType& b, Zdarzenie& z, const StanZdarzen& s) {
  if (!b.Widoczny) return false;
  // The non-zero test stops a button without a hot letter from matching a key event whose code is
  // 0.
  const bool key = z.Rodzaj == kZdarzenieKlawisz && b.KodKlawisza != 0 && z.Kod == b.KodKlawisza;
  // Any mouse button counts, and the hit test uses the pointer stored in StanZdarzen.
  const bool mouse = z.Rodzaj == kZdarzenieMysz && BUTTON_MouseIn(b, s);
  if (!key && !mouse) return false;
  // The event becomes a command in place, so controls offered the same event later no longer see
  // it as a key or mouse press.
  z.Rodzaj = kZdarzenieKomenda;
  z.Kod = b.Komenda;
  return true;
}

void OPIS_Init(OPISType& o, const Prostokat& r, Kolor tlo, Kolor jasny, Kolor ciemny, Kolor tloWewn, Kolor tekst,
               Kolor cien, const std::string& napis) {
  o.Zewn = r;
  o.Wewn = r.Wciety(3);
  o.Tlo = tlo;
  o.Jasny = jasny;
  o.Ciemny = ciemny;
  o.TloWewn = tloWewn;
  o.KolorTekstu = tekst;
  o.Cien = cien;
  OPIS_Tekst(o, napis);
}

void OPIS_Tekst(OPISType& o, const std::string& napis) { o.Tekst = CutTo(napis, 20); }

bool LISTA_RamkaWiersza(const LISTAType& l, Prostokat& r) {
  const int c = l.Biezacy;
  // Example: Pierwszy 5, Widocznych 10, Biezacy 9 gives top = Lista.Top + 4*14 + 4 = Lista.Top +
  // 60. The frame is then 13 pixels high, 4 pixels inside each side.
  if (l.Liczba <= 0 || c < l.Pierwszy || c > l.Pierwszy + l.Widocznych - 1) return false;
  const int32_t top = l.Lista.Top + (c - l.Pierwszy) * kWysokoscWiersza + 4;
  r = {l.Lista.Left + 4, top, l.Lista.Right - 4, top + 13};
  return true;
}

std::string LISTA_Licznik(const LISTAType& l) {
  // Each number is cut on its own before joining, giving for example "12/340".
  return CutTo(std::to_string(l.Biezacy), 5) + "/" + CutTo(std::to_string(l.Liczba), 4);
}

bool LISTA_WierszPod(LISTAType& l, const Zdarzenie& z) {
  for (int i = 0; i < l.Widocznych; ++i) {
    const int32_t top = l.Lista.Top + i * kWysokoscWiersza + 4;
    // Hit rows are inset 6 pixels, narrower than the 4-pixel frame. Rows past the last item
    // (Pierwszy + i > Liczba) never become current.
    const Prostokat row{l.Lista.Left + 6, top, l.Lista.Right - 6, top + 13};
    if (WProstokacie(z, row) && l.Pierwszy + i <= l.Liczba) {
      l.Biezacy = l.Pierwszy + i;
      return true;
    }
  }
  return false;
}

void PASEK_Init(PASEKType& p, const Prostokat& r) {
  p.Zewn = r;
  p.Wewn = r.Wciety(2);
}

}  // namespace pelorix

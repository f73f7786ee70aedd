// The mix editor's view and points: zoom, moving the recordings and the
// overlays, setting fades, ends, ducks and levels.
#include <algorithm>

#include "station/Program.h"
#include "mixeditor/EdycjaMiksow.h"

namespace pelorix {

// Puts recording 1's end in the middle of the span, shifted by the scroll offset: with Zoom 8 and
// width 645 the span is 51601 ms, so the left edge is 25800 ms before that end.
int64_t EdycjaMiksow::Poczatek0() const { return S[1].Start + S[1].Czas - Zakres() / 2 + Przesuniecie; }

// Zoom is the factor of milliseconds per pixel, so minus doubles it up to 128 and plus halves it
// down to 1; only Zoom1 also clears the scroll.
void EdycjaMiksow::ZoomMinus() { Zoom = std::min(Zoom * 2, 128); }
void EdycjaMiksow::ZoomPlus() { Zoom = std::max(Zoom / 2, 1); }
void EdycjaMiksow::Zoom1() {
  Zoom = kZoomStart;
  Przesuniecie = 0;
}

// Restores the tracks and the ranges saved by Ustaw and marks the state changed.
void EdycjaMiksow::Reset() {
  S = zapis_.S;
  Pozycja = zapis_.Pozycja;
  WgrajPocz = zapis_.WgrajPocz;
  WgrajKon = zapis_.WgrajKon;
  StrefaPocz = zapis_.StrefaPocz;
  StrefaKon = zapis_.StrefaKon;
  DJPocz = zapis_.DJPocz;
  DJKon = zapis_.DJKon;
  Zmieniony = true;
}

void EdycjaMiksow::Poczatek() {
  // Going through PikselCzasu snaps the position to a whole pixel; the end is pushed up so that
  // the range never inverts.
  WgrajPocz = CzasPiksela(PikselCzasu(Pozycja));
  if (WgrajKon < WgrajPocz) WgrajKon = WgrajPocz;
  Zmieniony = true;
}

void EdycjaMiksow::Koniec() {
  WgrajKon = CzasPiksela(PikselCzasu(Pozycja));
  if (WgrajPocz > WgrajKon) WgrajPocz = WgrajKon;
  Zmieniony = true;
}

void EdycjaMiksow::FOut() {
  // The fade-out start moves only to positions before recording 1's new end.
  if (Pozycja < S[1].NowyKoniec) {
    S[1].PoczatekFOu = Pozycja;
    Zmieniony = true;
  }
}

void EdycjaMiksow::Pocz() {
  // Moves recording 2 so that its new start meets the play position, then puts the play position 1
  // s before the earlier of 1's fade-out start and 2's new start.
  S[2].Przesun(Pozycja - S[2].NowyPoczatek);
  Pozycja = std::min(S[1].PoczatekFOu, S[2].NowyPoczatek) - 1000;
  Zmieniony = true;
}

void EdycjaMiksow::PrzesunNagranie2IZakres(int64_t d, bool zKoncemZakresu) {
  S[2].Przesun(d);
  if (zKoncemZakresu) WgrajKon += d;
  Zmieniony = true;
}

// Both snap 2's new start onto a point of recording 1 and carry the end of the recording range
// along with it.
void EdycjaMiksow::PoczFOut() { PrzesunNagranie2IZakres(S[1].PoczatekFOu - S[2].NowyPoczatek, true); }
void EdycjaMiksow::PoczKon() { PrzesunNagranie2IZakres(S[1].NowyKoniec - S[2].NowyPoczatek, true); }

// The step is refused when 1's new end would reach the shifted zone end, when overlay 3 or 4 would
// end at or past the shifted overlay range end, or when 2's start would fall left of pixel 1 or at
// or before the zone start.
bool EdycjaMiksow::PrzesunNagranie2(int64_t d) {
  if (d == 0) return true;
  const int64_t strefaKon = StrefaKon + d;
  const int64_t djKon = DJKon + d;
  if (S[1].NowyKoniec >= strefaKon) return false;
  for (int n : {3, 4})
    if (S[n].Jest && S[n].Koniec() >= djKon) return false;
  const int64_t start = S[2].Start + d;
  if (PikselCzasu(start) < 1 || start <= StrefaPocz) return false;
  S[2].Przesun(d);
  StrefaKon = strefaKon;
  DJKon = djKon;
  if (S[6].Jest) S[6].Start += d;
  // Recording 8 moves along, but its duck fade points stay where they were.
  if (S[8].Jest) {
    const int64_t kfi = S[8].KoniecKFI, kfo = S[8].PoczatekKFO;
    S[8].Przesun(d);
    S[8].KoniecKFI = kfi;
    S[8].PoczatekKFO = kfo;
  }
  if (WgrajKon != 0) WgrajKon += d;
  Zmieniony = true;
  return true;
}

bool EdycjaMiksow::PrzesunNakladke(int n, int64_t d) {
  SciezkaMiksu& t = S[n];
  if (!t.Jest || (n != 3 && n != 4)) return false;
  Wybierz(n);
  // Keeps the overlay within DJPocz..DJKon, pinned at DJPocz if it is longer; when it would
  // overlap the other overlay it stops at that overlay's edge on the side of the drag, and the
  // step is refused if that leaves the range or does not move it.
  int64_t start = std::clamp(t.Start + d, DJPocz, std::max(DJPocz, DJKon - t.Czas));
  const SciezkaMiksu& o = S[n == 3 ? 4 : 3];
  if (o.Jest && start < o.Koniec() && start + t.Czas > o.Start) {
    // Not over the other overlay: it stops at its edge.
    start = d > 0 ? o.Start - t.Czas : o.Koniec();
    if (start < DJPocz || start + t.Czas > DJKon) return false;
  }
  if (start == t.Start) return false;
  t.Przesun(start - t.Start);
  Zmieniony = true;
  return true;
}

void EdycjaMiksow::UstawFOut1(int64_t t) {
  SciezkaMiksu& s = S[1];
  // The fade-out start stays between the fade-in end and the end, and the new end is pushed up to
  // it so that the fade never runs backward.
  t = std::clamp(t, s.KoniecFIn, s.Koniec());
  s.PoczatekFOu = t;
  if (s.NowyKoniec < t) s.NowyKoniec = t;
  Zmieniony = true;
}

void EdycjaMiksow::UstawNowyKoniec1(int64_t t) {
  SciezkaMiksu& s = S[1];
  t = std::clamp(t, s.KoniecFIn, s.Koniec());
  s.NowyKoniec = t;
  if (s.PoczatekFOu > t) s.PoczatekFOu = t;
  Zmieniony = true;
}

void EdycjaMiksow::UstawOutro1(int64_t t) {
  t = std::clamp(t, S[1].Start, S[1].Koniec());
  // Out is the length from the point to the end: a point 8 s before the end gives 8000.
  S[1].Out = static_cast<int32_t>(S[1].Koniec() - t);
  Zmieniony = true;
}

void EdycjaMiksow::UstawFIn2(int64_t t) {
  SciezkaMiksu& s = S[2];
  // Both setters keep recording 2's new start at or before its fade-in end by pushing the other
  // mark.
  t = std::clamp(t, s.Start, s.PoczatekFOu);
  s.KoniecFIn = t;
  if (s.NowyPoczatek > t) s.NowyPoczatek = t;
  Zmieniony = true;
}

void EdycjaMiksow::UstawNowyPoczatek2(int64_t t) {
  SciezkaMiksu& s = S[2];
  t = std::clamp(t, s.Start, s.PoczatekFOu);
  s.NowyPoczatek = t;
  if (s.KoniecFIn < t) s.KoniecFIn = t;
  Zmieniony = true;
}

void EdycjaMiksow::UstawIntro2(int64_t t) {
  t = std::clamp(t, S[2].Start, S[2].Koniec());
  // Int is the offset from recording 2's start.
  S[2].Int = static_cast<int32_t>(t - S[2].Start);
  Zmieniony = true;
}

void EdycjaMiksow::UstawNowyPoczatekNakladki(int n, int64_t t) {
  SciezkaMiksu& s = S[n];
  // The overlay marks keep new start ≤ duck fade-in end ≤ duck fade-out start ≤ new end; these two
  // setters push the marks that follow.
  t = std::clamp(t, s.Start, s.NowyKoniec);
  s.NowyPoczatek = t;
  if (s.KoniecKFI < t) s.KoniecKFI = t;
  if (s.PoczatekKFO < s.KoniecKFI) s.PoczatekKFO = s.KoniecKFI;
  Zmieniony = true;
}

void EdycjaMiksow::UstawNowyKoniecNakladki(int n, int64_t t) {
  SciezkaMiksu& s = S[n];
  t = std::clamp(t, s.NowyPoczatek, s.Koniec());
  s.NowyKoniec = t;
  if (s.PoczatekKFO > t) s.PoczatekKFO = t;
  if (s.KoniecKFI > s.PoczatekKFO) s.KoniecKFI = s.PoczatekKFO;
  Zmieniony = true;
}

void EdycjaMiksow::UstawKFI(int n, int64_t t) {
  SciezkaMiksu& s = S[n];
  // The duck points clamp to their neighbours without pushing them.
  s.KoniecKFI = std::clamp(t, s.NowyPoczatek, s.PoczatekKFO);
  Zmieniony = true;
}

void EdycjaMiksow::UstawKFO(int n, int64_t t) {
  SciezkaMiksu& s = S[n];
  s.PoczatekKFO = std::clamp(t, s.KoniecKFI, s.NowyKoniec);
  Zmieniony = true;
}

void EdycjaMiksow::UstawWzmocnienie(int n, int32_t wzm) {
  // The gain is limited to -9000..0.
  S[n].Wzm = std::clamp(wzm, -9000, 0);
  Zmieniony = true;
}

void EdycjaMiksow::UstawKaczke(int n, int pozycja) {
  // Slider position 12 gives Kac -1200; positions outside 0..30 are clamped.
  S[n].Kac = -100 * std::clamp(pozycja, 0, 30);
  Zmieniony = true;
}

void EdycjaMiksow::Wybierz(int n) {
  // Selecting one overlay deselects the other, and an empty slot is never selected.
  S[3].Wybrana = n == 3 && S[3].Jest;
  S[4].Wybrana = n == 4 && S[4].Jest;
}

// B is the configured level times 100. The level is -10000 outside new start..new end, rises
// linearly from B-5001 during the fade-in, falls by up to 5000 from B during the fade-out, and is
// clamped to -10000..0: halfway through a fade-in with B 0 gives -2501.
int32_t EdycjaMiksow::PoziomMuzyki(int n, int64_t b) const {
  const SciezkaMiksu& t = S[n];
  const int32_t B = p_.Konfiguracja.Emisja.Poziom0 * 100;
  int64_t v;
  if (b < t.NowyPoczatek || b >= t.NowyKoniec)
    v = -10000;
  else if (b < t.KoniecFIn)
    v = B - 5001 + static_cast<int64_t>(static_cast<double>(b - t.NowyPoczatek) * 5000.1 /
                                        static_cast<double>(t.KoniecFIn - t.NowyPoczatek));
  else if (b >= t.PoczatekFOu)
    v = t.NowyKoniec == t.PoczatekFOu
            ? B
            : B + static_cast<int64_t>(static_cast<double>(b - t.PoczatekFOu) * -5000.1 /
                                       static_cast<double>(t.NowyKoniec - t.PoczatekFOu));
  else
    v = B;
  return static_cast<int32_t>(std::clamp<int64_t>(v, -10000, 0));
}

// The duck ramps from 0 at the new start to Kac at the duck fade-in end, holds, and returns to 0
// at the new end: Kac -1200 a quarter into the fade-in gives -300.
int32_t EdycjaMiksow::Kaczka(int n, int64_t b) const {
  const SciezkaMiksu& t = S[n];
  if (t.Kac == 0 || b < t.NowyPoczatek || b >= t.NowyKoniec) return 0;
  double d;
  if (b < t.KoniecKFI)
    d = static_cast<double>(t.Kac) * static_cast<double>(b - t.NowyPoczatek) /
        static_cast<double>(t.KoniecKFI - t.NowyPoczatek);
  else if (b >= t.PoczatekKFO && t.NowyKoniec > t.PoczatekKFO)
    d = static_cast<double>(t.Kac) * static_cast<double>(t.NowyKoniec - b) /
        static_cast<double>(t.NowyKoniec - t.PoczatekKFO);
  else
    d = t.Kac;
  return static_cast<int32_t>(std::clamp<double>(d, t.Kac, 0));
}

}  // namespace pelorix

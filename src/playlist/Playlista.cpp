/*
 * Keeps the playlist table and derives player times from items. UstawCzasyOdtwarzacza turns an
 * item's offsets into times of day from its Emi. PrzesunCzasyOdtwarzacza shifts all of those times
 * together when the clock jumps. Insertion and removal shift the slots and keep Liczba equal to
 * the number of used slots.
 */
#include "playlist/Playlista.h"

#include <utility>

namespace pelorix {

void ZerujOdtwarzacz(MIXMagnetType& m) {
  m = MIXMagnetType{};
  SetPlaceholder(m.Sygnal, 2);
  m.Stan = "nie_ma";
  m.Tytul = std::string(kIdePusty);
}

void UstawCzasyOdtwarzacza(MIXMagnetType& m, const PozycjaType& p) {
  const int32_t emi = p.Emi;
  m.CzasZero = emi;
  m.Intro = p.Int;
  m.Outro = p.Out;
  // A zero position means the default, Emi or Emi + Trw. For example, Emi 36000000, Trw 180000,
  // Mix 5000 and NwK 0 give CzasKoniec 36180000 and CzasMix 36175000.
  m.CzasStart = p.NwP != 0 ? emi + p.NwP : emi;
  m.CzasFIn = p.FIn != 0 ? emi + p.FIn : emi;
  m.CzasKoniec = p.NwK != 0 ? emi + p.NwK : emi + p.Trw;
  m.CzasFOu = p.FOu != 0 ? emi + p.FOu : emi + p.Trw;
  m.CzasMix = m.CzasKoniec - p.Mix;
  m.Wzmocnienie = p.Wzm;
  m.PoziomKaczki = p.Kac;
  m.CzasKFI = emi + p.KFI;
  m.CzasKFO = p.KFO != 0 ? emi + p.KFO : emi + p.Trw;
  m.Tytul = p.Tyt;
  m.Wykonawca = p.Wyk;
  m.Typ = p.Typ;
}

void PrzesunCzasyOdtwarzacza(MIXMagnetType& m, int64_t delta) {
  const int64_t zero = ZawinCzas(int64_t{m.CzasZero} + delta);
  // d comes from the wrapped zero, so every time moves by the same amount as CzasZero.
  const int64_t d = zero - m.CzasZero;
  for (int32_t* t : {&m.CzasStart, &m.CzasFIn, &m.CzasKoniec, &m.CzasFOu, &m.CzasMix, &m.CzasKFI, &m.CzasKFO})
    *t = static_cast<int32_t>(*t + d);
  m.CzasZero = static_cast<int32_t>(zero);
}

// One extra slot is allocated so that items can be numbered 1 to 6000. Players 1 to 4 start empty.
Playlista::Playlista() : pozycje_(kMaxPozycji + 1) {
  for (int n = 1; n <= 4; ++n) ZerujOdtwarzacz(n);
}

void Playlista::WyczyscWszystko() {
  for (auto& p : pozycje_) WyczyscPozycje(p);
  Liczba = 0;
  Biezaca = 0;
  Nastepna = 0;
}

void Playlista::Zamien(int a, int b) { std::swap((*this)[a], (*this)[b]); }

void Playlista::ZerujOdtwarzacz(int n) { pelorix::ZerujOdtwarzacz(Odtwarzacz[static_cast<size_t>(n)]); }

void Playlista::OznaczWyemitowana(int odtwarzacz) {
  const int n = Odtwarzacz[static_cast<size_t>(odtwarzacz)].PozycjaListy;
  if (n >= 1 && n <= kMaxPozycji) (*this)[n].Typ |= kZnakEmisji;
}

void Playlista::UsunPozycje(int n) {
  // Out-of-range numbers are ignored.
  if (n < 1 || n > Liczba) return;
  for (int i = n; i < Liczba; ++i) (*this)[i] = std::move((*this)[i + 1]);
  WyczyscPozycje((*this)[Liczba]);
  --Liczba;
}

bool Playlista::WstawPozycje(int n, const PozycjaType& p) {
  // n may be Liczba + 1 to append an item. Any other n outside 1..Liczba is refused, as is a full
  // table.
  if (Liczba >= kMaxPozycji || n < 1 || n > Liczba + 1) return false;
  for (int i = Liczba; i >= n; --i) (*this)[i + 1] = std::move((*this)[i]);
  (*this)[n] = p;
  ++Liczba;
  return true;
}

}  // namespace pelorix

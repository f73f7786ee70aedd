#include "mixeditor/EdycjaMiksow.h"

#include <algorithm>
#include <numeric>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "station/Program.h"

namespace pelorix {
namespace {

constexpr int64_t kBrak = INT64_MIN / 4;  // a bound that is not there

bool ZaczynaSie(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

bool KlasaEdytowalna(uint8_t k) {
  switch (k) {
    case kTypSND: case kTypBRK: case kTypREK: case kTypDJ: case kTypJNG: case kTypPRO: case kTypSPO:
    case kTypAUD: case kTypWHI:
      return true;
    default:
      return false;
  }
}

// "Animacja mm:ss": characters 10 to 14 of the title as minutes:seconds.
int32_t CzasAnimacji(const std::string& tyt) {
  if (tyt.size() < 14) return 0;
  const std::string t = tyt.substr(9, 5);
  const auto m = ParseInt(TrimSpaces(std::string_view(t).substr(0, 2)));
  const auto s = ParseInt(TrimSpaces(std::string_view(t).substr(3, 2)));
  if (!m || !s || t[2] != ':') return 0;
  return (*m * 60 + *s) * 1000;
}

}  // namespace

bool PozycjaMuzyczna(const PozycjaType& p) {
  switch (KlasaPozycji(p.Typ)) {
    case kTypSND: case kTypREK: case kTypJNG: case kTypPRO: case kTypSPO: case kTypAUD:
      return true;
    case kTypBRK:
      return p.Trw != 0 && !ZaczynaSie(p.Tyt, "DJ") && !ZaczynaSie(p.Tyt, "Animacja");
    default:
      return false;
  }
}

bool PozycjaNakladki(const PozycjaType& p) {
  switch (KlasaPozycji(p.Typ)) {
    case kTypDJ: case kTypWHI:
      return true;
    case kTypBRK:
      return ZaczynaSie(p.Tyt, "DJ") || ZaczynaSie(p.Tyt, "Animacja");
    default:
      return false;
  }
}

void SciezkaMiksu::Przesun(int64_t d) {
  Start += d;
  NowyPoczatek += d;
  KoniecFIn += d;
  PoczatekFOu += d;
  NowyKoniec += d;
  KoniecKFI += d;
  PoczatekKFO += d;
}

std::string EdycjaMiksow::Otworz() {
  const Playlista& l = p_.Lista;
  Kopia.assign(kMaxPozycji + 1, PozycjaType{});
  for (int i = 0; i <= kMaxPozycji; ++i) Kopia[static_cast<size_t>(i)] = l[i];
  Oryginal = Kopia;
  Liczba = l.Liczba;
  Kursor = l.Biezaca;
  Pochodzenie.assign(Kopia.size(), 0);
  std::iota(Pochodzenie.begin(), Pochodzenie.end(), 0);
  Ciaglosc();
  Zoom = kZoomStart;
  Przesuniecie = 0;
  Zmieniony = false;
  if (Liczba < 2) return T("(wymagane co najmniej dwa elementy playlisty)");
  if (Kursor >= Liczba) return T("(nie ma następnego nagrania)");
  if (Kursor < 1 || !KlasaEdytowalna(KlasaPozycji(Kopia[static_cast<size_t>(Kursor)].Typ)))
    return T("(należy wybrać nagranie)");
  if (!Ustaw()) {
    // Recording 1 or 2 is not there: nothing may be written into slot 0.
    return S[1].Jest ? T("(nie ma następnego nagrania)") : T("(nie ma nagrania przed kursorem)");
  }
  return {};
}

void EdycjaMiksow::Ciaglosc() {
  Emi.assign(Kopia.size(), -1);
  int64_t doby = 0;
  int32_t poprzedni = -1;
  for (int i = 1; i <= Liczba; ++i) {
    const int32_t e = Kopia[static_cast<size_t>(i)].Emi;
    if (e < 0) continue;  // an item without a time does not count as a midnight
    if (poprzedni >= 0 && e < poprzedni) ++doby;
    Emi[static_cast<size_t>(i)] = e + doby * kDoba;
    poprzedni = e;
  }
}

void EdycjaMiksow::Wypelnij(int n, int indeks) {
  SciezkaMiksu& t = S[n];
  t = SciezkaMiksu{};
  if (indeks < 1 || indeks > Liczba) return;
  const PozycjaType& it = Kopia[static_cast<size_t>(indeks)];
  t.Jest = true;
  t.Indeks = indeks;
  for (int i = 1; i <= indeks; ++i) t.Porzadek += PozycjaMuzyczna(Kopia[static_cast<size_t>(i)]) ? 1 : 0;
  t.Kolor = KlasaPozycji(it.Typ);
  t.Zastepczy = t.Kolor == kTypBRK;
  t.Adr = it.Adr;
  t.Tytul = it.Tyt;
  t.Wykonawca = it.Wyk;
  t.Start = Emi[static_cast<size_t>(indeks)];
  t.Czas = t.Kolor == kTypBRK && ZaczynaSie(it.Tyt, "Animacja") ? CzasAnimacji(it.Tyt) : it.Trw;
  t.Int = it.Int;
  t.Out = it.Out;
  t.NowyPoczatek = t.Start + it.NwP;
  t.KoniecFIn = t.Start + it.FIn;
  t.PoczatekFOu = it.FOu != 0 ? t.Start + it.FOu : t.Koniec();
  t.NowyKoniec = it.NwK != 0 ? t.Start + it.NwK : t.Koniec();
  t.KoniecKFI = t.Start + it.KFI;
  t.PoczatekKFO = it.KFO != 0 ? t.Start + it.KFO : t.Koniec();
  t.Wzm = it.Wzm;
  t.Kac = it.Kac;
  t.BrakPliku = !t.Zastepczy && (it.Adr.empty() || !FileExists(p_.Dyski(), it.Adr));
}

bool EdycjaMiksow::Ustaw() {
  for (auto& t : S) t = SciezkaMiksu{};
  BylaPozycja = {};
  auto muzyka = [&](int i) { return PozycjaMuzyczna(Kopia[static_cast<size_t>(i)]) && Emi[static_cast<size_t>(i)] >= 0; };
  int i1 = 0;
  for (int i = Kursor; i >= 1 && i1 == 0; --i)
    if (muzyka(i)) i1 = i;
  int i2 = 0;
  for (int i = Kursor + 1; i <= Liczba && i2 == 0; ++i)
    if (muzyka(i)) i2 = i;
  if (i1 == 0 || i2 == 0) {
    Wypelnij(1, i1);
    return false;
  }
  int i7 = 0, i8 = 0;
  for (int i = i1 - 1; i >= 1 && i7 == 0; --i)
    if (muzyka(i)) i7 = i;
  for (int i = i2 + 1; i <= Liczba && i8 == 0; ++i)
    if (muzyka(i)) i8 = i;
  Wypelnij(1, i1);
  Wypelnij(2, i2);
  Wypelnij(7, i7);
  Wypelnij(8, i8);
  // Recording 1 or 2 without its file stands as a placeholder.
  for (int n : {1, 2})
    if (S[n].BrakPliku) S[n].Zastepczy = true;

  // Overlays of this transition: from recording 1's start to the middle of
  // recording 2, starting after the middle of recording 1 or lasting longer
  // than half of it; forward from the cursor first, then backward.
  auto naszaNakladka = [&](int i) {
    const PozycjaType& it = Kopia[static_cast<size_t>(i)];
    const int64_t e = Emi[static_cast<size_t>(i)];
    if (!PozycjaNakladki(it) || e < 0) return false;
    return e >= S[1].Start && e <= Srodek(2) && (e > Srodek(1) || it.Trw > S[1].Czas / 2);
  };
  std::vector<int> nakladki;
  for (int i = Kursor; i <= Liczba && nakladki.size() < 2; ++i)
    if (naszaNakladka(i)) nakladki.push_back(i);
  for (int i = Kursor - 1; i >= 1 && nakladki.size() < 2; --i)
    if (naszaNakladka(i)) nakladki.push_back(i);
  if (!nakladki.empty()) Wypelnij(3, nakladki[0]);
  if (nakladki.size() > 1) Wypelnij(4, nakladki[1]);
  for (int n : {3, 4}) {
    BylaPozycja[n] = S[n].Indeks;
    S[n].Wybrana = S[n].Jest;
  }
  auto inna = [&](int i) { return i != S[3].Indeks && i != S[4].Indeks; };
  // The overlay of the previous transition, and of the next one.
  const int64_t od5 = S[7].Jest ? S[7].Start : kBrak;
  for (int i = std::min(Kursor + 2, Liczba - 1); i >= 1; --i) {
    const int64_t e = Emi[static_cast<size_t>(i)];
    if (inna(i) && PozycjaNakladki(Kopia[static_cast<size_t>(i)]) && e >= 0 && e > od5 && e < S[1].Koniec()) {
      Wypelnij(5, i);
      break;
    }
  }
  const int64_t do6 = S[8].Jest ? S[8].Koniec() : -kBrak;
  for (int i = std::max(Kursor - 2, 1); i <= Liczba; ++i) {
    const int64_t e = Emi[static_cast<size_t>(i)];
    if (inna(i) && PozycjaNakladki(Kopia[static_cast<size_t>(i)]) && e >= 0 && e > S[2].Start && e < do6) {
      Wypelnij(6, i);
      break;
    }
  }

  Pozycja = S[2].Start - 2000;
  WgrajPocz = S[1].Out != 0 ? S[1].Koniec() - S[1].Out : S[2].NowyPoczatek;
  WgrajKon = S[2].Int != 0 ? S[2].Start + S[2].Int : S[2].Start;
  if (WgrajKon < WgrajPocz) std::swap(WgrajPocz, WgrajKon);
  StrefaPocz = S[7].Jest ? S[7].NowyKoniec : S[1].Start;
  StrefaKon = S[8].Jest ? S[8].Start : S[2].Koniec();
  ZakresNakladek();
  start2Ustawiony_ = S[2].Start;
  zapis_ = Zapis{S, Pozycja, WgrajPocz, WgrajKon, StrefaPocz, StrefaKon, DJPocz, DJKon};
  return true;
}

int EdycjaMiksow::NakladkiPrzejscia(int64_t od, int64_t doCzasu) const {
  int n = 0;
  for (int i = 1; i <= Liczba; ++i) {
    const int64_t e = Emi[static_cast<size_t>(i)];
    if (i != S[3].Indeks && i != S[4].Indeks && e >= 0 && e > od && e < doCzasu &&
        PozycjaNakladki(Kopia[static_cast<size_t>(i)]))
      ++n;
  }
  return n;
}

void EdycjaMiksow::ZakresNakladek() {
  if (S[5].Jest)
    DJPocz = S[5].Koniec();
  else
    DJPocz = S[7].Jest ? S[7].Koniec() : StrefaPocz;
  if (S[7].Jest && NakladkiPrzejscia(S[7].Start, S[1].Koniec()) >= 2) DJPocz = Srodek(1);
  if (S[6].Jest)
    DJKon = S[6].Start;
  else
    DJKon = S[8].Jest ? S[8].Koniec() : StrefaKon;
  if (S[8].Jest && NakladkiPrzejscia(S[2].Start, S[8].Koniec()) >= 2) DJKon = Srodek(2);
}

void EdycjaMiksow::ZakresNakladekPoPuszczeniu() {
  ZakresNakladek();
  const bool jednaPoprzednia = S[7].Jest && NakladkiPrzejscia(S[7].Start, S[1].Koniec()) == 1;
  const bool jednaNastepna = S[8].Jest && NakladkiPrzejscia(S[2].Start, S[8].Koniec()) == 1;
  if (S[3].Jest && S[3].Start <= Srodek(1) && jednaPoprzednia) DJPocz = Srodek(1);
  if (((S[3].Jest && S[3].Start >= Srodek(2)) || (S[4].Jest && S[4].Start >= Srodek(2))) && jednaNastepna)
    DJKon = Srodek(2);
}

int64_t EdycjaMiksow::Poczatek0() const { return S[1].Start + S[1].Czas - Zakres() / 2 + Przesuniecie; }

void EdycjaMiksow::ZoomMinus() { Zoom = std::min(Zoom * 2, 128); }
void EdycjaMiksow::ZoomPlus() { Zoom = std::max(Zoom / 2, 1); }
void EdycjaMiksow::Zoom1() {
  Zoom = kZoomStart;
  Przesuniecie = 0;
}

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
  if (Pozycja < S[1].NowyKoniec) {
    S[1].PoczatekFOu = Pozycja;
    Zmieniony = true;
  }
}

void EdycjaMiksow::Pocz() {
  S[2].Przesun(Pozycja - S[2].NowyPoczatek);
  Pozycja = std::min(S[1].PoczatekFOu, S[2].NowyPoczatek) - 1000;
  Zmieniony = true;
}

void EdycjaMiksow::PrzesunNagranie2IZakres(int64_t d, bool zKoncemZakresu) {
  S[2].Przesun(d);
  if (zKoncemZakresu) WgrajKon += d;
  Zmieniony = true;
}

void EdycjaMiksow::PoczFOut() { PrzesunNagranie2IZakres(S[1].PoczatekFOu - S[2].NowyPoczatek, true); }
void EdycjaMiksow::PoczKon() { PrzesunNagranie2IZakres(S[1].NowyKoniec - S[2].NowyPoczatek, true); }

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
  S[1].Out = static_cast<int32_t>(S[1].Koniec() - t);
  Zmieniony = true;
}

void EdycjaMiksow::UstawFIn2(int64_t t) {
  SciezkaMiksu& s = S[2];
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
  S[2].Int = static_cast<int32_t>(t - S[2].Start);
  Zmieniony = true;
}

void EdycjaMiksow::UstawNowyPoczatekNakladki(int n, int64_t t) {
  SciezkaMiksu& s = S[n];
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
  s.KoniecKFI = std::clamp(t, s.NowyPoczatek, s.PoczatekKFO);
  Zmieniony = true;
}

void EdycjaMiksow::UstawKFO(int n, int64_t t) {
  SciezkaMiksu& s = S[n];
  s.PoczatekKFO = std::clamp(t, s.KoniecKFI, s.NowyKoniec);
  Zmieniony = true;
}

void EdycjaMiksow::UstawWzmocnienie(int n, int32_t wzm) {
  S[n].Wzm = std::clamp(wzm, -9000, 0);
  Zmieniony = true;
}

void EdycjaMiksow::UstawKaczke(int n, int pozycja) {
  S[n].Kac = -100 * std::clamp(pozycja, 0, 30);
  Zmieniony = true;
}

void EdycjaMiksow::Wybierz(int n) {
  S[3].Wybrana = n == 3 && S[3].Jest;
  S[4].Wybrana = n == 4 && S[4].Jest;
}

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

bool EdycjaMiksow::Zastosuj() {
  // Room first: a new overlay item needs a free slot.
  int nowe = 0;
  for (int n : {3, 4})
    if (S[n].Jest && BylaPozycja[n] == 0) ++nowe;
  int usuniete = 0;
  for (int n : {3, 4})
    if (!S[n].Jest && BylaPozycja[n] != 0) ++usuniete;
  if (Liczba + nowe - usuniete > kMaxPozycji) {
    p_.Dlg.PokazBlad(T("Brak pamięci"), T("Dopuszczalna liczba pozycji: ") + std::to_string(kMaxPozycji));
    return false;
  }

  const SciezkaMiksu& r1 = S[1];
  const SciezkaMiksu& r2 = S[2];
  PozycjaType& p1 = Kopia[static_cast<size_t>(r1.Indeks)];
  p1.Mix = static_cast<int32_t>(r1.NowyKoniec - r2.Start);
  p1.NwK = static_cast<int32_t>(r1.NowyKoniec - r1.Start);
  p1.FOu = static_cast<int32_t>(r1.PoczatekFOu - r1.Start);
  p1.Out = r1.Out;
  const int64_t przesuniecie = r2.Start - Emi[static_cast<size_t>(r2.Indeks)];
  PozycjaType& p2 = Kopia[static_cast<size_t>(r2.Indeks)];
  Emi[static_cast<size_t>(r2.Indeks)] = r2.Start;
  p2.NwP = static_cast<int32_t>(r2.NowyPoczatek - r2.Start);
  p2.FIn = static_cast<int32_t>(r2.KoniecFIn - r2.Start);
  p2.Int = r2.Int;
  for (int i = r2.Indeks + 1; i <= Liczba; ++i)
    if (Emi[static_cast<size_t>(i)] >= 0) Emi[static_cast<size_t>(i)] += przesuniecie;

  // The overlays are rebuilt first, then emptied slots lose their items,
  // the highest index first, so no index in use moves under them.
  std::vector<int> doUsuniecia;
  for (int n : {3, 4}) {
    const SciezkaMiksu& t = S[n];
    if (!t.Jest) {
      if (BylaPozycja[n] != 0) doUsuniecia.push_back(BylaPozycja[n]);
      continue;
    }
    int i = BylaPozycja[n];
    if (i == 0) {
      i = ++Liczba;
      Pochodzenie[static_cast<size_t>(i)] = 0;
    }
    PozycjaType it;
    it.Typ = t.Kolor == kTypBRK ? kTypBRK : t.Kolor == kTypWHI ? kTypWHI : kTypDJ;
    it.Tyt = CutTo(t.Tytul, pojemnosc::Tyt);
    it.Utwor = CutTo(t.Tytul, pojemnosc::Utwor);
    it.Adr = t.Adr;
    it.Trw = t.Czas;
    it.NwP = static_cast<int32_t>(t.NowyPoczatek - t.Start);
    it.NwK = static_cast<int32_t>(t.NowyKoniec - t.Start);
    it.Mix = 0;
    it.Wzm = t.Wzm;
    it.Kac = t.Kac;
    it.KFI = static_cast<int32_t>(t.KoniecKFI - t.Start);
    it.KFO = static_cast<int32_t>(t.PoczatekKFO - t.Start);
    Kopia[static_cast<size_t>(i)] = it;
    Emi[static_cast<size_t>(i)] = t.Start;
  }
  std::sort(doUsuniecia.rbegin(), doUsuniecia.rend());
  for (int i : doUsuniecia) {
    Kopia.erase(Kopia.begin() + i);
    Kopia.push_back(PozycjaType{});
    Emi.erase(Emi.begin() + i);
    Emi.push_back(-1);
    Pochodzenie.erase(Pochodzenie.begin() + i);
    Pochodzenie.push_back(0);
    --Liczba;
  }

  // A stable order by emission time: items sharing a time keep their order.
  p_.Dlg.StanStart(T("Sortowanie playlisty"), "", false);
  std::vector<int> kolejnosc(static_cast<size_t>(Liczba));
  std::iota(kolejnosc.begin(), kolejnosc.end(), 1);
  std::stable_sort(kolejnosc.begin(), kolejnosc.end(), [&](int a, int b) {
    return Emi[static_cast<size_t>(a)] < Emi[static_cast<size_t>(b)];
  });
  std::vector<PozycjaType> kopia(Kopia.size());
  std::vector<int64_t> emi(Emi.size(), -1);
  std::vector<int> poch(Pochodzenie.size(), 0);
  kopia[0] = Kopia[0];
  for (int k = 0; k < Liczba; ++k) {
    const size_t z = static_cast<size_t>(kolejnosc[static_cast<size_t>(k)]);
    kopia[static_cast<size_t>(k + 1)] = std::move(Kopia[z]);
    emi[static_cast<size_t>(k + 1)] = Emi[z];
    poch[static_cast<size_t>(k + 1)] = Pochodzenie[z];
  }
  Kopia = std::move(kopia);
  Emi = std::move(emi);
  Pochodzenie = std::move(poch);
  for (int i = 1; i <= Liczba; ++i) {
    const int64_t e = Emi[static_cast<size_t>(i)];
    Kopia[static_cast<size_t>(i)].Emi = e < 0 ? -1 : ZawinCzas(e);
  }
  p_.Dlg.StanKoniec();
  // The cursor stays on its item.
  for (int i = 1; i <= Liczba; ++i)
    if (Pochodzenie[static_cast<size_t>(i)] == p_.Lista.Biezaca && p_.Lista.Biezaca != 0) Kursor = i;
  Zmieniony = false;
  return true;
}

PozycjaType ZmianyEdytora(const PozycjaType& przed, const PozycjaType& po, const PozycjaType& teraz) {
  PozycjaType w = teraz;
  const auto wez = [&](auto PozycjaType::*pole) {
    if (po.*pole != przed.*pole) w.*pole = po.*pole;
  };
  wez(&PozycjaType::Aut);
  wez(&PozycjaType::Ide);
  wez(&PozycjaType::Adr);
  for (auto pole : {&PozycjaType::Emi, &PozycjaType::Trw, &PozycjaType::NwP, &PozycjaType::FIn, &PozycjaType::NwK,
                    &PozycjaType::FOu, &PozycjaType::Mix, &PozycjaType::Int, &PozycjaType::Out, &PozycjaType::Wzm,
                    &PozycjaType::Kac, &PozycjaType::KFI, &PozycjaType::KFO})
    wez(pole);
  for (auto pole : {&PozycjaType::Tyt, &PozycjaType::Utwor, &PozycjaType::Plyta, &PozycjaType::Wyk,
                    &PozycjaType::Kompozytor, &PozycjaType::Autor, &PozycjaType::Producent, &PozycjaType::Rok,
                    &PozycjaType::Zak, &PozycjaType::Tempo})
    wez(pole);
  // The emission marks belong to the engine; the editor changes the class.
  const uint8_t klasa = static_cast<uint8_t>(~kZnakEmisji);
  if ((po.Typ & klasa) != (przed.Typ & klasa))
    w.Typ = static_cast<uint8_t>((po.Typ & klasa) | (teraz.Typ & kZnakEmisji));
  return w;
}

void EdycjaMiksow::DoPlaylisty() {
  Playlista& l = p_.Lista;
  // Where each item of the playlist went: indices follow their items.
  std::vector<int> gdzie(static_cast<size_t>(kMaxPozycji) + 1, 0);
  for (int i = 1; i <= Liczba; ++i) {
    const int z = Pochodzenie[static_cast<size_t>(i)];
    if (z > 0 && z <= kMaxPozycji) gdzie[static_cast<size_t>(z)] = i;
  }
  auto przenies = [&](int stary) {
    if (stary <= 0 || stary > kMaxPozycji) return stary;
    if (gdzie[static_cast<size_t>(stary)] != 0) return gdzie[static_cast<size_t>(stary)];
    // A removed item: the next one that is still there takes its place.
    for (int s = stary + 1; s <= l.Liczba; ++s)
      if (gdzie[static_cast<size_t>(s)] != 0) return gdzie[static_cast<size_t>(s)];
    return std::min(stary, Liczba);
  };
  const int biezaca = przenies(l.Biezaca);
  const int nastepna = przenies(l.Nastepna);
  for (int k = 1; k <= 4; ++k) {
    int32_t& poz = l.Odtwarzacz[static_cast<size_t>(k)].PozycjaListy;
    if (poz > 0 && poz <= kMaxPozycji) poz = gdzie[static_cast<size_t>(poz)];
  }
  // Each item takes only what the editor changed in it; the rest (an
  // emission mark the engine set meanwhile) stays as the playlist has it.
  std::vector<PozycjaType> nowe(static_cast<size_t>(kMaxPozycji) + 1);
  for (int i = 0; i <= Liczba; ++i) {
    const PozycjaType& k = Kopia[static_cast<size_t>(i)];
    const int z = i == 0 ? 0 : Pochodzenie[static_cast<size_t>(i)];
    if (i > 0 && (z <= 0 || z > kMaxPozycji || static_cast<size_t>(z) >= Oryginal.size()))
      nowe[static_cast<size_t>(i)] = k;
    else
      nowe[static_cast<size_t>(i)] = ZmianyEdytora(Oryginal[static_cast<size_t>(z)], k, l[z]);
  }
  for (int i = 0; i <= kMaxPozycji; ++i) l[i] = std::move(nowe[static_cast<size_t>(i)]);
  l.Liczba = Liczba;
  l.Biezaca = biezaca;
  l.Nastepna = nastepna;
  // The working copy now mirrors the playlist.
  std::iota(Pochodzenie.begin(), Pochodzenie.end(), 0);
  for (int i = 0; i <= kMaxPozycji; ++i) Kopia[static_cast<size_t>(i)] = Oryginal[static_cast<size_t>(i)] = l[i];
}

std::vector<std::string> EdycjaMiksow::DoSkopiowania() const {
  std::vector<std::string> pliki;
  for (int n : {3, 4})
    if (S[n].Jest && S[n].DoKopii) pliki.push_back(S[n].Adr);
  return pliki;
}

bool EdycjaMiksow::Przejdz(int krok, std::string& powod) {
  const int start = Kursor;
  const int poprzedni1 = S[1].Indeks;
  for (;;) {
    const int k = Kursor + krok;
    if (k < 1 || k > Liczba - 1) break;
    Kursor = k;
    const PozycjaType& it = Kopia[static_cast<size_t>(k)];
    if (!KlasaEdytowalna(KlasaPozycji(it.Typ)) || KlasaPozycji(it.Typ) == kTypWHI || it.Trw <= 0) continue;
    if (Ustaw() && S[1].Indeks != poprzedni1) {
      Zmieniony = false;
      return true;
    }
  }
  powod = T("(element inny niż SND)");
  Kursor = start;
  Ustaw();
  Zmieniony = false;
  return false;
}

bool EdycjaMiksow::Poprzedni(std::string& powod) {
  if (Kursor <= 1) return true;
  return Przejdz(-1, powod);
}

bool EdycjaMiksow::Nastepny(std::string& powod) {
  if (Kursor >= Liczba - 1) return true;
  return Przejdz(1, powod);
}

}  // namespace pelorix

/*
 * Sets up the mix editor's transition. Otworz copies the whole playlist, and Ciaglosc puts the
 * emission times on one axis by adding a day at each backward step. Ustaw then picks the music
 * items around the cursor and the overlays, fills the tracks through Wypelnij, and derives the
 * play position and the ranges. ZakresNakladek bounds where overlays may move, using
 * NakladkiPrzejscia to count the overlays of the neighbouring transitions. Ustaw reads Emi, so
 * Ciaglosc must run first, and it saves the snapshot that Reset restores.
 */
#include "mixeditor/EdycjaMiksow.h"

#include <algorithm>
#include <numeric>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// A quarter of the minimum, so that negating it (-kBrak as an absent upper bound) stays in range,
// and any real time compares above it.
constexpr int64_t kBrak = INT64_MIN / 4;  // a bound that is not there

bool ZaczynaSie(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// These are the classes the cursor may stand on when opening and for the neighbouring transitions.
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
  // Needs at least 14 characters and reads indices 9..13: "Animacja 03:25" gives m 3, s 25 and
  // 205000 ms; a missing colon or a non-number gives 0.
  if (tyt.size() < 14) return 0;
  const std::string t = tyt.substr(9, 5);
  const auto m = ParseInt(TrimSpaces(std::string_view(t).substr(0, 2)));
  const auto s = ParseInt(TrimSpaces(std::string_view(t).substr(3, 2)));
  if (!m || !s || t[2] != ':') return 0;
  return (*m * 60 + *s) * 1000;
}

}  // namespace

// A break is music only when it has a length and is not a DJ or animation break, which
// PozycjaNakladki takes instead, so no break is both.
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

// Start and every absolute mark shift together; Czas, Int and Out are relative and stay.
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
  // Copies every slot 0..kMaxPozycji, so indices match the playlist; Oryginal holds the same
  // snapshot and Pochodzenie starts as the identity.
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

// Each time a timed item falls below the previous timed one, a further kDoba is added from there
// on: 23:58 then 00:02 gives 00:02 + kDoba; untimed items keep -1.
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

// Resetting first leaves the track empty for an index outside 1..Liczba; fade-out start, new end
// and duck fade-out stored as 0 default to the track's end, while the other marks are offsets from
// Start.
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
  // Animation breaks take their length from the title instead of Trw.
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
  // Breaks are placeholders, so their file is never checked.
  t.BrakPliku = !t.Zastepczy && (it.Adr.empty() || !FileExists(p_.Dyski(), it.Adr));
}

// Recording 1 is the nearest timed music item at or before the cursor and recording 2 the nearest
// one after it; tracks 7 and 8 are the music items beyond those. When 1 or 2 is missing, only
// track 1 is filled and false is returned.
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
  // The first overlay found fills slot 3 and the second slot 4.
  if (!nakladki.empty()) Wypelnij(3, nakladki[0]);
  if (nakladki.size() > 1) Wypelnij(4, nakladki[1]);
  for (int n : {3, 4}) {
    // Remembers the set-up items so that an emptied slot can be removed on applying; present
    // overlays start selected.
    BylaPozycja[n] = S[n].Indeks;
    S[n].Wybrana = S[n].Jest;
  }
  auto inna = [&](int i) { return i != S[3].Indeks && i != S[4].Indeks; };
  // The overlay of the previous transition, and of the next one.
  const int64_t od5 = S[7].Jest ? S[7].Start : kBrak;
  // Track 5 is the latest other overlay, scanning back from two past the cursor, that starts after
  // recording 7's start and before recording 1 ends; with no 7, kBrak lets any time pass.
  for (int i = std::min(Kursor + 2, Liczba - 1); i >= 1; --i) {
    const int64_t e = Emi[static_cast<size_t>(i)];
    if (inna(i) && PozycjaNakladki(Kopia[static_cast<size_t>(i)]) && e >= 0 && e > od5 && e < S[1].Koniec()) {
      Wypelnij(5, i);
      break;
    }
  }
  // Track 6 is the first other overlay from two before the cursor that starts after recording 2's
  // start and before recording 8 ends; -kBrak leaves the end open.
  const int64_t do6 = S[8].Jest ? S[8].Koniec() : -kBrak;
  for (int i = std::max(Kursor - 2, 1); i <= Liczba; ++i) {
    const int64_t e = Emi[static_cast<size_t>(i)];
    if (inna(i) && PozycjaNakladki(Kopia[static_cast<size_t>(i)]) && e >= 0 && e > S[2].Start && e < do6) {
      Wypelnij(6, i);
      break;
    }
  }

  // Play starts 2 s before recording 2; the recording range runs from 1's outro start (or 2's new
  // start) to 2's intro end (or its start), swapped when reversed.
  Pozycja = S[2].Start - 2000;
  WgrajPocz = S[1].Out != 0 ? S[1].Koniec() - S[1].Out : S[2].NowyPoczatek;
  WgrajKon = S[2].Int != 0 ? S[2].Start + S[2].Int : S[2].Start;
  if (WgrajKon < WgrajPocz) std::swap(WgrajPocz, WgrajKon);
  StrefaPocz = S[7].Jest ? S[7].NowyKoniec : S[1].Start;
  StrefaKon = S[8].Jest ? S[8].Start : S[2].Koniec();
  ZakresNakladek();
  // Reset restores what is saved here.
  start2Ustawiony_ = S[2].Start;
  zapis_ = Zapis{S, Pozycja, WgrajPocz, WgrajKon, StrefaPocz, StrefaKon, DJPocz, DJKon};
  return true;
}

// Counts the timed overlays other than tracks 3 and 4 that start strictly inside (od, doCzasu).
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

// Overlays may move from track 5's end (else 7's end, else the zone start) to track 6's start
// (else 8's end, else the zone end); two or more overlays in a neighbouring transition move that
// bound to the middle of recording 1 or 2.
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

// A single overlay in the neighbouring transition also moves the bound to the middle: Srodek(1)
// when overlay 3 starts in recording 1's first half, Srodek(2) when 3 or 4 starts in 2's second
// half.
void EdycjaMiksow::ZakresNakladekPoPuszczeniu() {
  ZakresNakladek();
  const bool jednaPoprzednia = S[7].Jest && NakladkiPrzejscia(S[7].Start, S[1].Koniec()) == 1;
  const bool jednaNastepna = S[8].Jest && NakladkiPrzejscia(S[2].Start, S[8].Koniec()) == 1;
  if (S[3].Jest && S[3].Start <= Srodek(1) && jednaPoprzednia) DJPocz = Srodek(1);
  if (((S[3].Jest && S[3].Start >= Srodek(2)) || (S[4].Jest && S[4].Start >= Srodek(2))) && jednaNastepna)
    DJKon = Srodek(2);
}

// Skips non-editable, WHI and zero-length items within 1..Liczba-1, and accepts the first step
// where Ustaw succeeds with a new recording 1; otherwise it restores the old cursor. Zmieniony is
// cleared either way.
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
  // At either end nothing moves and true is returned, so no reason is shown.
  if (Kursor <= 1) return true;
  return Przejdz(-1, powod);
}

bool EdycjaMiksow::Nastepny(std::string& powod) {
  if (Kursor >= Liczba - 1) return true;
  return Przejdz(1, powod);
}

}  // namespace pelorix

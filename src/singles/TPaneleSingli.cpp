/*
 * Draws the singles and timelist panels on TRForm. Uloz must run before any drawing, because every
 * drawing method reads the stored scale, buttons and layout. Tik redraws a whole panel when its
 * Przerysuj flag is set. Otherwise it redraws only the F buttons whose on-air bit changed, the set
 * frames that differ from the cached ramka_, and the countdown when its text or colour changed.
 * Mysz hands presses to MyszTListy and redraws the timelist if the press asked for it.
 */
#include "singles/TPaneleSingli.h"

#include <algorithm>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "core/Text.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "station/Program.h"
#include "ui/TRForm.h"

namespace pelorix {
namespace {

constexpr Kolor kCzerwonyPrzycisk = 0xC00000;

// Tenths of a second become "mm:ss", with minutes capped at 99. For example, 754 gives 754/600 = 1
// and 75 % 60 = 15, so " 1:15".
std::string MinSek(uint32_t dziesiate) {
  char t[16];
  std::snprintf(t, sizeof t, "%2u:%02u", std::min<uint32_t>(dziesiate / 600, 99), dziesiate / 10 % 60);
  return t;
}

}  // namespace

TPaneleSingli::TPaneleSingli(Program& p, TRForm& okno, KartaSingli& karta, ListaSynchroniczna& lista)
    : p_(p), okno_(okno), karta_(karta), lista_(lista) {}

void TPaneleSingli::Uloz(const SkalaEkranu& s) {
  skala_ = s;
  const EmisjaMix& e = p_.Konfiguracja.Emisja;
  UlozPrzyciskiSingli(single_, s, karta_, e.CzyDodatkowaKlawiatura);
  UlozPrzyciskiTListy(tlista_, s, e.CzyTrybEmisja, e.CzyDodatkowaKlawiatura);
  uklad_ = UlozTListe(s);
}

std::vector<BUTTONType*> TPaneleSingli::Przyciski(bool trybSingli) {
  std::vector<BUTTONType*> v;
  // The cart's buttons come first, so they are tried before the timelist's.
  if (trybSingli) v = single_.Wszystkie();
  for (BUTTONType* b : tlista_.Wszystkie()) v.push_back(b);
  return v;
}

void TPaneleSingli::RysujSingle() {
  okno_.PoleWypukleE(skala_.ProstokatSkala(0, 315, 453, 480), kTloPrzycisku, kCzarny, kBialy);
  // On-air flags are refreshed before the states and the F buttons are drawn, so both see the
  // current playback.
  karta_.OdswiezNaAntenie();
  StanyPrzyciskowSingli(single_, karta_);
  RysujZestawy();
  for (int c = 1; c <= kSingliWZestawie; ++c) RysujF(c);
  for (BUTTONType* b : {&single_.X, &single_.Nowy, &single_.Czytaj, &single_.Zapisz, &single_.Wstaw, &single_.Usun,
                        &single_.Info, &single_.Kaczka, &single_.Autostop, &single_.Zapytaj, &single_.Kolejno})
    okno_.BUTTON_Draw(*b);
  // Clearing the flag keeps Tik from repeating the full redraw.
  karta_.Przerysuj = false;
}

void TPaneleSingli::RysujZestawy() {
  for (int n = 1; n <= kZestawowSingli; ++n) {
    BUTTONType& b = single_.Zestawy[static_cast<size_t>(n - 1)];
    BUTTON_SetTitle(b, CutTo(karta_.Napisy[static_cast<size_t>(n - 1)], 11));
    const bool ramka = karta_.ZestawNaAntenie(n);
    // Cached for Tik, which redraws the sets only when an on-air state differs from this.
    ramka_[static_cast<size_t>(n - 1)] = ramka;
    // Three outlines around the button, red while the set is on air. Otherwise they take the
    // background colour, which erases an earlier red frame.
    for (int d = 1; d <= 3; ++d) okno_.ProstokatKolorE(b.R.Wciety(-d), ramka ? kCzerwony : kTloPrzycisku);
    okno_.BUTTON_Draw(b);
  }
}

void TPaneleSingli::RysujF(int c) {
  // A copy, so the red background of an on-air single never changes the stored button.
  BUTTONType b = single_.F[static_cast<size_t>(c - 1)];
  const Singiel& s = karta_.Zestaw().Single[static_cast<size_t>(c - 1)];
  if (s.NaAntenie) b.KolorTla = kCzerwonyPrzycisk;
  okno_.BUTTON_Draw(b);
  const Prostokat& r = b.R;
  const int h = okno_.WysokoscTekstu();
  okno_.PiszxyCienKolorE(r.Left + 16, r.Top + 3, CutTo(s.Tytul, 12), kBialy);
  const std::string czas = MinSek(s.Trwanie);
  okno_.PiszxyKolorE(r.Right - 4 - okno_.SzerokoscTekstu(czas), r.Bottom - h - 2, czas,
                     czas == " 0:00" ? kTeal : kAqua);
  const char d = DriveOf(s.Adres);
  // A path whose drive letter lies beyond the configured last drive is marked "sieć".
  if (d != 0 && d > Cp1250Upper(p_.Konfiguracja.Katalogi.DyskOstatni))
    okno_.PiszxyKolorE(r.Left + 4, r.Bottom - h - 2, T("sieć"), kAqua);
}

void TPaneleSingli::RysujTListe() {
  okno_.PoleWypukleE(uklad_.Panel, kTloPrzycisku, kCzarny, kBialy);
  okno_.PiszxyCienE(uklad_.Lista.Left + 2, uklad_.Panel.Top + 2, "Emisja: Tyt:");
  RysujNazwe();
  okno_.PoleWklesleE(uklad_.Lista.Wciety(-1), kBialy, kCzarny, kBialy);
  okno_.PoleWklesleE(uklad_.Pasek.Wciety(-1), kTloPrzycisku, kCzarny, kBialy);
  for (int k = 0; k < kWierszyTListy; ++k) RysujWierszTListy(k);
  if (lista_.Liczba == 0)
    okno_.PiszxyKolorE(uklad_.Lista.Left + 6, uklad_.Lista.Top + 3, T("Nie ma elementów"), kCzarny);
  const Prostokat& s = uklad_.Pasek;
  okno_.PoleKolorE(s, kCzarny);
  if (lista_.Liczba > 0) {
    const int h = s.Bottom - s.Top;
    // The thumb's top is proportional to the first shown row, which is treated as at least 1. For
    // example, h = 110, 44 elements and first row 12 give 11 * 110 / 44 = 27. The products are
    // 64-bit so large lists cannot overflow.
    const int top = static_cast<int>(int64_t{std::max(lista_.PierwszyWiersz, 1) - 1} * h / lista_.Liczba);
    // While the list fits in the window, the thumb fills the strip; it is never shorter than 4
    // pixels.
    const int len = std::max(4, static_cast<int>(int64_t{kWierszyTListy} * h / std::max(lista_.Liczba, kWierszyTListy)));
    okno_.PoleWypukleE({s.Left, s.Top + top, s.Right, std::min(s.Bottom, s.Top + top + len)}, kTloPrzycisku, kCzarny,
                       kBialy);
  }
  StanyPrzyciskowTListy(tlista_, lista_);
  for (BUTTONType* b : tlista_.Wszystkie()) okno_.BUTTON_Draw(*b);
  RysujDoEmisji(true);
  lista_.Przerysuj = false;
}

// The list's name ("Nie_ma" when none) in its field after the list's title,
// up to the countdown.
void TPaneleSingli::RysujNazwe() {
  okno_.PiszPoleWklesleE(PoleNazwy(), kCzarny, kTloPrzycisku, kBialy, lista_.Nazwa);
}

Prostokat TPaneleSingli::PoleNazwy() const {
  const int left = uklad_.Lista.Left + 2 + okno_.SzerokoscTekstu("Emisja: Tyt: ");
  const int top = uklad_.Panel.Top + 2;
  return {left, top, std::max(left + 1, skala_.SkalaX(538)), top + okno_.WysokoscTekstu() + 1};
}

void TPaneleSingli::RysujWierszTListy(int k) {
  // Row k shows element PierwszyWiersz + k, with a first row below 1 taken as 1.
  const int n = std::max(lista_.PierwszyWiersz, 1) + k;
  const int h = uklad_.WysokoscWiersza;
  const Prostokat row{uklad_.Lista.Left, uklad_.Lista.Top + k * h, uklad_.Lista.Right, uklad_.Lista.Top + (k + 1) * h - 1};
  // Only an existing element gets the cursor colour; rows past the end are still painted white to
  // erase old text.
  okno_.PoleKolorE(row, n == lista_.Kursor && n <= lista_.Liczba ? kAqua : kBialy);
  if (n > lista_.Liczba) return;
  const WierszTListy w = WierszElementu(lista_, n);
  okno_.PiszxyKolorE(row.Left + 2, row.Top, w.Tekst, kCzarny);
  // The sum is written at the same place in grey, over the row's text.
  if (!w.Suma.empty()) okno_.PiszxyKolorE(row.Left + 2, row.Top, w.Suma, kSzary);
}

void TPaneleSingli::RysujDoEmisji(bool wymus) {
  const EtykietaDoEmisji e = DoEmisjiTekst(lista_.Synchro, lista_.DoEmisji);
  const Kolor kolor = e.Szara ? kSzary : e.Czerwona ? kCzerwony : kBialy;
  const std::string tekst = e.Widoczna ? e.Tekst : std::string();
  // Unless forced, nothing is drawn while the text and colour match the last drawing.
  if (!wymus && tekst == doEmisji_ && kolor == doEmisjiKolor_) return;
  doEmisji_ = tekst;
  doEmisjiKolor_ = kolor;
  const int y = uklad_.Panel.Top + 2;
  const int x = skala_.SkalaX(540);
  okno_.PoleKolorE({x, y, uklad_.Panel.Right - 3, y + okno_.WysokoscTekstu()}, kTloPrzycisku);
  okno_.PiszxyCienE(x, y, "DO EMISJI:");
  okno_.PoleKolorE({x + okno_.SzerokoscTekstu("DO EMISJI: "), y, uklad_.Panel.Right - 3, y + okno_.WysokoscTekstu()},
                   kCzarny);
  okno_.PiszxyKolorE(x + okno_.SzerokoscTekstu("DO EMISJI: ") + 2, y, tekst, kolor);
}

void TPaneleSingli::Tik(bool trybSingli) {
  if (trybSingli) {
    if (karta_.Przerysuj) {
      RysujSingle();
    } else {
      // Bit c-1 of the returned mask marks F button c as changed.
      const uint32_t zmiana = karta_.OdswiezNaAntenie();
      for (int c = 1; c <= kSingliWZestawie; ++c)
        if (zmiana & (1u << (c - 1))) RysujF(c);
      bool ramki = false;
      for (int n = 1; n <= kZestawowSingli; ++n) ramki = ramki || karta_.ZestawNaAntenie(n) != ramka_[static_cast<size_t>(n - 1)];
      if (ramki) RysujZestawy();
    }
  }
  // The countdown is refreshed while the list is synchronous, or while text still shows, so it is
  // cleared once after synchronisation ends.
  if (lista_.Przerysuj)
    RysujTListe();
  else if (lista_.Synchro || !doEmisji_.empty())
    RysujDoEmisji(false);
}

std::string TPaneleSingli::TekstSynchro() const {
  // The time of the first waiting element with a non-negative time.
  if (!lista_.Synchro) return "--:--:--";
  for (int n = 1; n <= lista_.Liczba; ++n)
    if (lista_.El(n).Stan == kElementCzeka && lista_.El(n).Czas >= 0) return TekstCzasuTListy(lista_.El(n).Czas);
  return "--:--:--";
}

uint16_t TPaneleSingli::Mysz(const Zdarzenie& z) {
  const uint16_t c = MyszTListy(uklad_, lista_, z.X, z.Y, z.Kod);
  // The mouse map may change the cursor or the first row and request a redraw.
  if (lista_.Przerysuj) RysujTListe();
  return c;
}

}  // namespace pelorix

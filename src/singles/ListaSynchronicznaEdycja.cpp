// Editing the timelist: inserting, removing and clearing elements, saving
// and reading its files, the check of its recordings.
#include "singles/ListaSynchroniczna.h"

#include <algorithm>
#include <cstdio>

#include "core/CodePages.h"
#include "core/Paths.h"
#include "station/Program.h"
#include "playlist/Harmonogram.h"
#include "playlist/KopieLokalne.h"
#include "playlist/OpisNagrania.h"
#include "playlist/Silnik.h"
#include "singles/GranieSingla.h"
#include "singles/ZestawSingli.h"

namespace pelorix {

// The synchronous timer is paused while a dialog-driven operation runs.
class ListaSynchroniczna::Pauza {
 public:
  // Switches the synchronous timer off for the scope; the destructor switches it back on at any
  // return, so no tick runs while a dialog of the operation is open.
  explicit Pauza(ListaSynchroniczna& l) : l_(l) { l_.timer_.SetEnabled(false); }
  ~Pauza() { l_.timer_.SetEnabled(true); }
  Pauza(const Pauza&) = delete;
  Pauza& operator=(const Pauza&) = delete;

 private:
  ListaSynchroniczna& l_;
};

// Inserts one chosen recording after the cursor or, when its time was changed from the preset,
// after the last element timed at or before it.
void ListaSynchroniczna::Wstaw() {
  Pauza pauza(*this);
  if (Liczba >= kMaxElementowTListy) {
    p_.Dlg.PokazBlad(T("Brak pamięci"), "");
    return;
  }
  FileRequest r;
  r.Title = T("Nagrania");
  r.Mask = ".WAV:.MP2:.MP3";
  r.BezOdsluchu = p_.Lista.NaAntenie[1] || p_.Lista.NaAntenie[2];
  const auto wybor = p_.Operator.ChooseFile(r);
  if (!wybor || wybor->empty()) return;
  TElemTListy e;
  std::string nazwa = FileNameOf(*wybor);
  nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
  e.Tytul = nazwa;
  e.Adres = *wybor;
  // The cursor element's time is the default; with an empty list or no cursor the preset is -1,
  // meaning untimed.
  const int32_t preset = Liczba > 0 && Kursor >= 1 ? El(Kursor).Czas : -1;
  int32_t czas = preset;
  if (!PodajCzas(p_, T("Czas emisji (gg:mm:ss) nagrania "), e.Tytul, czas)) return;
  // An untimed preset accepted untouched stays untimed.
  if (preset < 0 && czas == 0 && p_.Dlg.TekstPodaj == "00:00:00") czas = -1;
  e.Czas = czas;
  e.Stan = kElementCzeka;
  e.Trwanie = DziesiateSekundy(CzasTrwaniaZbioru(p_, e.Adres));
  // Example: with elements at 10:00:00, 10:05:00, 10:05:00 and 10:10:00, a new 10:05:00 leaves the
  // cursor on 3, so the new one becomes element 4, the end of that group.
  if (czas != preset && Liczba > 0) {
    Kursor = 0;
    for (int n = 1; n <= Liczba; ++n)
      if (El(n).Czas <= czas) Kursor = n;
  }
  if (Kursor < 0) Kursor = 0;
  // Copies from the end down so that no element is overwritten before it moves; the limit check at
  // the top leaves room for one more.
  for (int n = Liczba; n > Kursor; --n) El(n + 1) = El(n);
  ++Liczba;
  ++Kursor;
  El(Kursor) = e;
  // The waiting element's number follows it when the insert lands at or before it.
  if (oczekuje_ >= Kursor) ++oczekuje_;
  PrzesunKursor(0);
  Przerysuj = true;
}

void ListaSynchroniczna::Usun() {
  // Nothing to delete in an empty list (the count never goes below 0).
  if (Liczba == 0 || Kursor < 1) return;
  Pauza pauza(*this);
  if (p_.Dlg.PokazDecyzja(T("Czy usunąć element z listy ?"), "", 2) != kKodTak) return;
  // Removing the waiting element cancels its wait; one further down moves up a number with the
  // list.
  if (oczekuje_ == Kursor)
    oczekuje_ = 0;
  else if (oczekuje_ > Kursor)
    --oczekuje_;
  for (int n = Kursor; n < Liczba; ++n) El(n) = El(n + 1);
  El(Liczba) = TElemTListy{};
  --Liczba;
  // After removing the last element the cursor falls to the new last one, or to 0 when the list is
  // empty; the first row shown stays no later than the cursor.
  Kursor = std::min(Kursor, Liczba);
  if (PierwszyWiersz > std::max(Kursor, 1)) PierwszyWiersz = std::max(Kursor, 1);
  Przerysuj = true;
  PilnujAutomatu();
}

void ListaSynchroniczna::Minus() {
  Pauza pauza(*this);
  if (p_.Dlg.PokazDecyzja(T("Czy zaznaczyć '-' wcześniejsze pozycje?"), "", 2) != kKodTak) return;
  // Elements timed before the on-air clock (0 with no engine) are passed over. The loop stops at
  // the first later one, so it expects ascending times, and one due exactly now keeps waiting. A
  // clock of 36 000 000 ms marks 09:59:59 and keeps 10:00:00.
  const int64_t zegar = p_.Odtwarzanie != nullptr ? p_.Odtwarzanie->CzasEmisji : 0;
  for (int n = 1; n <= Liczba; ++n) {
    const int64_t t = int64_t{El(n).Czas} * 1000;
    if (t > zegar) break;
    if (t < zegar) El(n).Stan = kElementPominiety;
  }
  // A waiting element that was just passed over stops waiting, and automat may come back.
  if (oczekuje_ > 0 && El(oczekuje_).Stan != kElementCzeka) oczekuje_ = 0;
  Przerysuj = true;
  PilnujAutomatu();
}

void ListaSynchroniczna::Wyczysc() {
  if (Liczba == 0) return;
  Pauza pauza(*this);
  if (p_.Dlg.PokazDecyzja(T("Czy skasować listę ?"), "", 2) != kKodTak) return;
  // Ustaw puts the cursor on 1, but an empty list needs 0.
  Ustaw({});
  Kursor = 0;
  Nazwa = std::string(kNieMa);
  Plik.clear();
}

void ListaSynchroniczna::Zapisz() {
  Pauza pauza(*this);
  std::string nazwa = Nazwa;
  if (p_.Dlg.PodajNazweZbioru(p_.Dyski(), T("Nazwę zbioru listy"), FolderList, nazwa, ".LST") != kKodAkceptuj)
    return;
  if (nazwa == kNieMa) {
    p_.Dlg.PokazBladProgramu(302, T(" Inną od \"Nie_ma\" "));
    return;
  }
  Nazwa = nazwa;
  const std::string plik = FolderList + "\\" + nazwa + ".LST";
  p_.Dlg.StanStart(T("Zapis listy"), "", false);
  const auto native = p_.Dyski().Resolve(plik);
  // A path that does not resolve counts as file error 3; Plik changes only after a successful
  // write.
  const int kod = native ? ZapiszPlikTListy(*native, Elementy()) : 3;
  p_.Dlg.StanKoniec();
  if (kod != 0) {
    p_.Dlg.PokazBladKod(kod, "", plik);
    return;
  }
  Plik = plik;
  Przerysuj = true;
}

void ListaSynchroniczna::Czytaj() {
  Pauza pauza(*this);
  FileRequest r;
  r.Title = "Listy";
  r.Mask = ".LST";
  r.Folder = FolderList;
  r.Chosen = Plik;
  const auto wybor = p_.Operator.ChooseFile(r);
  if (!wybor || wybor->empty()) return;
  FolderList = FolderOf(*wybor);
  Wczytaj(*wybor, true);
}

// Nazwa and Plik take the new file first, so they change even if the read fails.
int ListaSynchroniczna::Wczytaj(const std::string& plik, bool kopie) {
  std::string nazwa = FileNameOf(plik);
  nazwa.resize(nazwa.size() - ExtensionOf(nazwa).size());
  Nazwa = nazwa;
  Plik = plik;
  p_.Dlg.StanStart(T("Odczyt listy"), "", false);
  const auto native = p_.Dyski().Resolve(plik);
  // An unresolved path gives an empty list and error 2; what was read replaces the list before any
  // error or truncation is shown.
  OdczytTListy o = native ? CzytajPlikTListy(*native) : OdczytTListy{{}, false, 2};
  PoliczTrwaniaTListy(p_, o.Elementy);
  p_.Dlg.StanKoniec();
  Ustaw(std::move(o.Elementy));
  if (o.Blad != 0) p_.Dlg.PokazBladKod(o.Blad, "", plik);
  if (o.Obcieta)
    p_.Dlg.PokazInfo(T("Brak pamięci na wczytanie całej listy !"),
                     "(Maksymalnie " + std::to_string(kMaxElementowTListy) + " pozycji)");
  if (kopie) {
    std::vector<std::string> adresy;
    for (int n = 1; n <= Liczba; ++n) adresy.push_back(El(n).Adres);
    KopiujTimelisteNaDyskLokalny(p_, adresy);
  }
  Przerysuj = true;
  TestObecnosci();
  return o.Blad;
}

void ListaSynchroniczna::TestObecnosci() {
  for (int n = 1; n <= Liczba; ++n) {
    const TElemTListy& e = El(n);
    if (e.Tytul == kElementPusty) continue;
    // Elements titled kElementPusty are skipped, and an address under 3 characters counts as
    // missing; each missing one is reported, and the operator may stop the check.
    if (e.Adres.size() >= 3 && FileExists(p_.Dyski(), e.Adres)) continue;
    p_.Dlg.PokazBladKod(2, "", e.Tytul);
    if (p_.Dlg.PokazDecyzja(T("Czy kontynuować testy ?"), "", 2) != kKodTak) return;
  }
}

void ListaSynchroniczna::RekL() {
  Pauza pauza(*this);
  const DataCzas d = p_.Zegar.Now();
  char nazwa[16];
  // The day's list is named by the two-digit year, month and day plus .LST, in the folder
  // configured for the synchronous list.
  std::snprintf(nazwa, sizeof nazwa, "%02d%02d%02d.LST", d.Rok % 100, d.Miesiac, d.Dzien);
  const std::string plik = p_.Konfiguracja.Emisja.KatTrybEmisjaSynchLista + "\\" + nazwa;
  if (!FileExists(p_.Dyski(), plik)) {
    p_.Dlg.PokazInfo(T("Nie znaleziono zbioru:"), plik);
    return;
  }
  if (p_.Dlg.PokazDecyzja(T("Czy wczytać listę ?"), nazwa, 2) != kKodTak) return;
  Wczytaj(plik, false);
}

void ListaSynchroniczna::Info() {
  if (Liczba == 0 || Kursor < 1) return;
  const TElemTListy& e = El(Kursor);
  if (e.Adres.empty() || e.Adres == " " || !Opis) return;
  Opis(e.Adres, e.Tytul);
}

}  // namespace pelorix

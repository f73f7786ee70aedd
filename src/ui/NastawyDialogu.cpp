/*
 * Builds the settings dialog's control table once and binds each control to one setting. Each
 * entry is a PoleNastaw with its tab, group, label, kind and range. Its Wczytaj and Zapisz
 * closures reach into StanNastaw through member pointers or lambdas that return references. The
 * dialog loads every control's text with WczytajPola, and AkceptujNastawy later checks the
 * password and stores only the texts that changed, then rewrites the configuration file on
 * request. A field's place in the table is the index into both text vectors, so both must come
 * from this table in this order.
 */
#include "ui/NastawyDialogu.h"

#include "core/CodePages.h"
#include "core/ErrorTexts.h"
#include "core/Text.h"
#include "station/Program.h"

namespace pelorix {
namespace {

// Tab numbers match the order of the entries in Zakladki.
enum : int {
  kProgram = 0,
  kKatalog = 1,
  kPlaylista = 2,
  kSingle = 3,
  kLista = 4,
  kMiksy = 5,
  kBaza = 6,
  kSterowanie = 7,
  kWgrywanie = 8,
  kSystem = 9,
};

template <class T>
using Ref = std::function<T&(StanNastaw&)>;

template <class T>
Ref<T> Nastawy(T NastawyProgramu::*m) {
  // The member pointer is captured by value, so the closure stays usable after the builder
  // returns.
  return [m](StanNastaw& s) -> T& { return s.U.Nastawy.*m; };
}
template <class T>
Ref<T> Emisja(T EmisjaMix::*m) {
  return [m](StanNastaw& s) -> T& { return s.U.Emisja.*m; };
}
template <class T>
Ref<T> Katalogi(T UstawieniaKatalogu::*m) {
  return [m](StanNastaw& s) -> T& { return s.U.Katalogi.*m; };
}
template <class T>
Ref<T> Wgrywanie(T UstawieniaWgrywania::*m) {
  return [m](StanNastaw& s) -> T& { return s.U.Wgrywanie.*m; };
}

// Wczytaj and Zapisz are left empty here; builders without a binding produce controls that load as
// empty text and are never stored.
PoleNastaw Nowe(std::string nazwa, int tab, std::string grupa, std::string etykieta, RodzajPola rodzaj) {
  PoleNastaw f;
  f.Nazwa = std::move(nazwa);
  f.Zakladka = tab;
  f.Grupa = std::move(grupa);
  f.Etykieta = std::move(etykieta);
  f.Rodzaj = rodzaj;
  return f;
}

PoleNastaw Pole(std::string nazwa, int tab, std::string grupa, std::string etykieta, Ref<bool> ref) {
  PoleNastaw f = Nowe(std::move(nazwa), tab, std::move(grupa), std::move(etykieta), RodzajPola::Pole);
  f.Wczytaj = [ref](StanNastaw& s) { return std::string(ref(s) ? "1" : "0"); };
  // Any text other than "1" stores false.
  f.Zapisz = [ref](StanNastaw& s, const std::string& v) { ref(s) = v == "1"; };
  return f;
}

PoleNastaw Liczbowe(std::string nazwa, int tab, std::string grupa, std::string etykieta, RodzajPola rodzaj, int lo,
                    int hi, Ref<int> ref) {
  PoleNastaw f = Nowe(std::move(nazwa), tab, std::move(grupa), std::move(etykieta), rodzaj);
  f.Min = lo;
  f.Max = hi;
  f.Wczytaj = [ref](StanNastaw& s) { return std::to_string(ref(s)); };
  f.Zapisz = [ref](StanNastaw& s, const std::string& v) {
    // Text that does not parse leaves the setting as it was. Min and Max are not applied here;
    // range checks are PozycjaZTekstu's.
    if (const auto n = ParseInt(v)) ref(s) = *n;
  };
  return f;
}

PoleNastaw Liczba(std::string nazwa, int tab, std::string grupa, std::string etykieta, int lo, int hi,
                  Ref<int> ref) {
  return Liczbowe(std::move(nazwa), tab, std::move(grupa), std::move(etykieta), RodzajPola::Liczba, lo, hi,
                  std::move(ref));
}

PoleNastaw Suwak(std::string nazwa, int tab, std::string grupa, std::string etykieta, int lo, int hi, int krok,
                 Ref<int> ref) {
  PoleNastaw f = Liczbowe(std::move(nazwa), tab, std::move(grupa), std::move(etykieta), RodzajPola::Suwak, lo, hi,
                          std::move(ref));
  // Krok is read by PozycjaSuwaka to snap slider positions.
  f.Krok = krok;
  return f;
}

PoleNastaw Tekstowe(std::string nazwa, int tab, std::string grupa, std::string etykieta, RodzajPola rodzaj, int max,
                    Ref<std::string> ref) {
  PoleNastaw f = Nowe(std::move(nazwa), tab, std::move(grupa), std::move(etykieta), rodzaj);
  f.Max = max;
  f.Wczytaj = [ref](StanNastaw& s) { return ref(s); };
  // The text is stored as given; Max is not applied here.
  f.Zapisz = [ref](StanNastaw& s, const std::string& v) { ref(s) = v; };
  return f;
}

PoleNastaw Folder(std::string nazwa, int tab, std::string grupa, std::string etykieta, std::string monit,
                  Ref<std::string> ref) {
  PoleNastaw f =
      Tekstowe(std::move(nazwa), tab, std::move(grupa), std::move(etykieta), RodzajPola::Folder, 0, std::move(ref));
  // Monit is the folder picker's prompt and is passed through T in MonitFolderu.
  f.Monit = std::move(monit);
  return f;
}

PoleNastaw Litera(std::string nazwa, int tab, std::string etykieta, Ref<char> ref) {
  PoleNastaw f = Nowe(std::move(nazwa), tab, "", std::move(etykieta), RodzajPola::Litera);
  f.Max = 1;
  f.Wczytaj = [ref](StanNastaw& s) { return std::string(1, ref(s)); };
  // An empty box leaves the letter as it is.
  f.Zapisz = [ref](StanNastaw& s, const std::string& v) {
    const std::string upper = UpperAscii(v);
    // Only the first character is used, raised to upper case, so "d:" stores 'D'. A digit or
    // symbol leaves the letter unchanged.
    if (!upper.empty() && upper[0] >= 'A' && upper[0] <= 'Z') ref(s) = upper[0];
  };
  return f;
}

// A control with no key: neither loaded nor stored.
PoleNastaw BezKlucza(std::string nazwa, int tab, std::string grupa, std::string etykieta, RodzajPola rodzaj,
                     bool wylaczone) {
  PoleNastaw f = Nowe(std::move(nazwa), tab, std::move(grupa), std::move(etykieta), rodzaj);
  // The control is shown but carries no Wczytaj or Zapisz, so it loads as empty text and never
  // changes a setting.
  f.Wylaczone = wylaczone;
  return f;
}

void Program_(std::vector<PoleNastaw>& v) {
  const int t = kProgram;
  PoleNastaw naglowek = BezKlucza("NaglowekLabel", t, "",
                                  "Wszystkie nastawy obowiązują po ponownym uruchomieniu programu", RodzajPola::Napis,
                                  false);
  v.push_back(std::move(naglowek));
  PoleNastaw id = Tekstowe("UzytkownikLabeledEdit", t, "", "Identyfikator użytkownika", RodzajPola::Tekst, 15,
                           Nastawy(&NastawyProgramu::Id));
  // Zapisz is replaced so the stored identifier is cut to 15 characters whatever the box held.
  id.Zapisz = [](StanNastaw& s, const std::string& v) { s.U.Nastawy.Id = CutTo(v, 15); };
  v.push_back(std::move(id));
  v.push_back(Liczba("NumerStanowiskaSpinEdit", t, "", "Numer stan.", 0, 9, Nastawy(&NastawyProgramu::Numer)));
  v.push_back(Folder("KatalogUzytkownikaLabeledEdit", t, "", "Katalog informacyjny", "Folder użytkownika",
                     Nastawy(&NastawyProgramu::Katalog)));
  PoleNastaw tryb = Liczbowe("ModulStartRadioGroup", t, "Początkowy tryb ekranu ", "", RodzajPola::Wybor, 0, 9,
                             Nastawy(&NastawyProgramu::ModulStart));
  // The radio group stores the index of the chosen option.
  tryb.Opcje = {"Single", "Długa playlista", "Infotmacja o nagraniu", "Wieloślad"};
  v.push_back(std::move(tryb));
  v.push_back(Pole("HasloAktywneCheckBox", t, "Hasło ", "Aktywne", Nastawy(&NastawyProgramu::HasloINIJest)));
  v.push_back(Tekstowe("MaskEdit1", t, "Hasło ", "", RodzajPola::Haslo, 10, Nastawy(&NastawyProgramu::HasloINITekst)));
  v.push_back(Pole("ZgodnoscDOSCheckBox", t, "", "Zgodność z wersją DOS", Nastawy(&NastawyProgramu::ZgodnoscDOS)));
  v.push_back(Pole("TrybEmisjaCheckBox", t, "", "Tryb \"Tylko emisja\"", Emisja(&EmisjaMix::CzyTrybEmisja)));
  // Each v.back() adjustment must directly follow the push_back it is meant for.
  v.back().ObokPoprzedniego = true;
  v.push_back(Pole("AutoStopCheckBox", t, "", "Autostop Playlisty", Emisja(&EmisjaMix::AutoStop)));
  v.push_back(Pole("SingleAutostopCheckBox", t, "", "Autostop Singli", Emisja(&EmisjaMix::SingleInitAutostopJest)));
  v.back().ObokPoprzedniego = true;
  v.push_back(Pole("SingleKaczkaCheckBox", t, "", "Kaczka", Emisja(&EmisjaMix::SingleInitKaczkaJest)));
  v.push_back(Pole("SingleZapytajCheckBox", t, "", "Pytanie o single", Emisja(&EmisjaMix::SingleInitZapytajJest)));
  v.back().ObokPoprzedniego = true;
  v.push_back(Pole("SingleKolejnoCheckBox", t, "", "Granie kolejno", Emisja(&EmisjaMix::SingleInitKolejnoJest)));
  // Bound to s.M, which is passed into StanNastaw next to the configuration in AkceptujNastawy,
  // rather than to a field of s.U.
  v.push_back(Pole("ListaSynchCheckBox", t, "", "Pytanie o listę synch.",
                   [](StanNastaw& s) -> bool& { return s.M.PytanieOListeSynch; }));
  v.back().ObokPoprzedniego = true;
}

void Katalog_(std::vector<PoleNastaw>& v) {
  const int t = kKatalog;
  v.push_back(Litera("DyskOstatniEdit", t, "Ostatni lokalny", Katalogi(&UstawieniaKatalogu::DyskOstatni)));
  v.push_back(Litera("KatSiecStartEdit", t, "Pierwszy sieciowy", Katalogi(&UstawieniaKatalogu::KatSiecStart)));
  v.back().ObokPoprzedniego = true;
  // Builds 14 name and folder pairs numbered 1..14. Each lambda captures its own i, so each pair
  // reaches its own Przyciski element.
  for (int i = 0; i < 14; ++i) {
    const std::string n = std::to_string(i + 1);
    v.push_back(Tekstowe("KatalogNazwa" + n, t, "Katalogi przyciskowe", n, RodzajPola::Tekst, 8,
                         [i](StanNastaw& s) -> std::string& { return s.U.Katalogi.Przyciski[i].Opis; }));
    PoleNastaw adres = Folder("KatalogAdres" + n, t, "Katalogi przyciskowe", "", "",
                              [i](StanNastaw& s) -> std::string& { return s.U.Katalogi.Przyciski[i].Adres; });
    // The folder prompt is built from the current text of the matching name box. KatalogAdres3
    // uses KatalogNazwa3, as MonitFolderu shows.
    adres.MonitZPola = "KatalogNazwa" + n;
    adres.ObokPoprzedniego = true;
    v.push_back(std::move(adres));
  }
  v.push_back(Pole("Czy14KatalogowCheckBox", t, "", "14 przycisków katalogów",
                   Katalogi(&UstawieniaKatalogu::Czy14Katalogow)));
  v.push_back(Pole("CzyDyskiCheckBox", t, "Widoczne ", "Dyski", Katalogi(&UstawieniaKatalogu::CzyDyski)));
  v.push_back(Pole("CzyNadkatalogCheckBox", t, "Widoczne ", "Nadkat.", Katalogi(&UstawieniaKatalogu::CzyNadkatalog)));
  v.back().ObokPoprzedniego = true;
  v.push_back(
      Pole("CzyPodkatalogiCheckBox", t, "Widoczne ", "Podkat.", Katalogi(&UstawieniaKatalogu::CzyPodkatalogi)));
  v.back().ObokPoprzedniego = true;
  PoleNastaw sort = Liczbowe("SortowanieRadioGroup", t, "Sortowanie", "", RodzajPola::Wybor, 1, 4,
                             Katalogi(&UstawieniaKatalogu::Sortowanie));
  sort.Opcje = {"Nazwy", "Typu", "Daty", "Rozmiaru"};
  v.push_back(std::move(sort));
  v.push_back(Pole("CzyKasZmienCheckBox", t, "Dostępne opcje", "Kasuj, Zmień",
                   Katalogi(&UstawieniaKatalogu::CzyKasZmien)));
  v.push_back(Pole("CzyKasZmienSiecCheckBox", t, "Dostępne opcje", "Kas.Zm.sieć",
                   Katalogi(&UstawieniaKatalogu::CzyKasZmienSiec)));
  v.back().ObokPoprzedniego = true;
  v.push_back(
      Pole("CzyGranieSiecCheckBox", t, "Dostępne opcje", "Play sieć", Katalogi(&UstawieniaKatalogu::CzyGranieSiec)));
  v.back().ObokPoprzedniego = true;
  // The three warning rows are built disabled and without a key, so they are only shown.
  const char* const ostrzezenia[3] = {"Wolne miejsce na dysku (MB)", "Liczba zbiorów w katalogu",
                                      "Wiek zbiorów (dni)"};
  for (int i = 0; i < 3; ++i) {
    const std::string n = std::to_string(i + 1);
    v.push_back(BezKlucza("OstrzezenieCheckBox" + n, t, "Ostrzeżenia ", ostrzezenia[i], RodzajPola::Pole, true));
    PoleNastaw liczba = BezKlucza("OstrzezenieEdit" + n, t, "Ostrzeżenia ", "", RodzajPola::Liczba, true);
    liczba.Max = 65535;
    liczba.ObokPoprzedniego = true;
    v.push_back(std::move(liczba));
  }
}

void Playlista_(std::vector<PoleNastaw>& v) {
  const int t = kPlaylista;
  const std::string kop = "Kopiowanie z dysku sieciowego ";
  v.push_back(Pole("CzyKopiowacCheckBox", t, kop, "Kopiowanie nagrań po odczycie playlisty",
                   Emisja(&EmisjaMix::CzyKopiowac)));
  v.push_back(Pole("CzyPytacCheckBox", t, kop, "Pytanie o kopiowanie", Emisja(&EmisjaMix::CzyPytac)));
  v.push_back(
      Pole("CzyPytacKopiaCheckBox", t, kop, "Pytanie gdy różna data lub rozmiar", Emisja(&EmisjaMix::CzyPytacKopia)));
  v.push_back(Pole("PlaylistaZapisCheckBox", t, kop, "Zapis playlisty po odczycie do kat. programu",
                   Emisja(&EmisjaMix::PlaylistaZapisPoOdczycieJest)));
  const std::string lst = "Lista reklamowa ";
  v.push_back(Pole("CzyListaLSTCheckBox", t, lst, "Odczyt pierwszej listy reklamowej", Emisja(&EmisjaMix::CzyListaLST)));
  v.push_back(Folder("KatLista1Edit", t, lst, "Lokalizacja pierwszej listy LST", "Folder pierwszej listy LST",
                     Emisja(&EmisjaMix::KatLista1)));
  v.push_back(
      Pole("CzyLista2LSTCheckBox", t, lst, "Odczyt drugiej listy reklamowej", Emisja(&EmisjaMix::CzyLista2LST)));
  v.push_back(Folder("KatLista2Edit", t, lst, "Lokalizacja drugiej listy LST", "Folder drugiej listy LST",
                     Emisja(&EmisjaMix::KatLista2)));
  const std::string opisy = "Opisy nagrań ";
  v.push_back(Pole("CzyOpisyZListyCheckBox", t, opisy, "Czasy nagrań (intro/outro/mix/z) z playlisty",
                   Emisja(&EmisjaMix::CzyOpisyZListy)));
  v.push_back(Pole("CzyOpisyInneZListyCheckBox", t, opisy, "Opisy innych kategorii  z playlisty",
                   Emisja(&EmisjaMix::CzyOpisyInneZListy)));
  v.push_back(Pole("CzyDomyslneCzasySELCheckBox", t, opisy, "Domyślne czasy FOut, Mix i NKon ",
                   Emisja(&EmisjaMix::CzyDomyslneCzasySEL)));
  v.push_back(Pole("CzyDATZPlayListyCheckBox", t, opisy, "Tworzenie zbiorów DAT na podst. playlisty",
                   Emisja(&EmisjaMix::CzyDATZPlayListy)));
  const std::string szuk = "Szukanie nagrań wg nazwy ";
  v.push_back(Pole("CzySzukacNagranCheckBox", t, szuk, "Szukanie nagrań po odczycie playlisty",
                   Emisja(&EmisjaMix::CzySzukacNagran)));
  v.push_back(Folder("KatMuzyka1Edit", t, szuk, "Lokalizacja nagrań - pierwsza", "Folder szukanych nagrań - albumy",
                     Emisja(&EmisjaMix::KatMuzyka1)));
  v.push_back(Folder("KatMuzyka2Edit", t, szuk, "Lokalizacja nagrań - druga", "Folder szukanych nagrań - single",
                     Emisja(&EmisjaMix::KatMuzyka2)));
  v.push_back(Folder("KatDJEdit", t, szuk, "Lokalizacja nagrań DJa", "Folder szukanych nagrań DJ",
                     Emisja(&EmisjaMix::KatDJ)));
  v.push_back(Folder("KatJingleEdit", t, szuk, "Lokalizacja jingli", "Folder szukanych jingli",
                     Emisja(&EmisjaMix::KatJingle)));
  v.push_back(Folder("KatAudycjeEdit", t, szuk, "Lokalizacja audycji", "Folder szukanych audycji",
                     Emisja(&EmisjaMix::KatAudycje)));
  const std::string godz = "Pełne godziny ";
  v.push_back(
      Pole("CzyListaPelneGodzCheckBox", t, godz, "Lista z pełnymi godzinami", Emisja(&EmisjaMix::CzyListaPelneGodz)));
  v.push_back(Pole("CzyListaPozaGodzUsunCheckBox", t, godz, "Usuwanie pozycji przekraczających godzinę",
                   Emisja(&EmisjaMix::CzyListaPozaGodzUsun)));
  v.push_back(
      BezKlucza("EmisjaMyszkaCheckBox", t, "", "Emisja pozycji wyzwalana myszką", RodzajPola::Pole, false));
}

void Single_(std::vector<PoleNastaw>& v) {
  const int t = kSingle;
  v.push_back(Pole("SingleOdczytKatalogiCheckBox", t, "", "Odczyt zestawów z predefiniowanych katalogów",
                   Emisja(&EmisjaMix::SingleOdczytKatalogiJest)));
  // One prompt per set, indexed by the loop's i.
  static const char* const kMonity[6] = {
      "Folder pierwszego zestawu singli", "Folder drugiego zestawu singli", "Folder trzeciego zestawu singli",
      "Folder czwartego zestawu singli",  "Folder piątego zestawu singli",  "Folder szóstego zestawu singli"};
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i + 1);
    v.push_back(Folder("SingleKatAdres" + n + "Edit", t, "", "Zestaw " + n, kMonity[i],
                       [i](StanNastaw& s) -> std::string& { return s.U.Emisja.SingleKatAdres[i]; }));
    v.push_back(Pole("SingleCzyKopiowanieZestawu" + n + "CheckBox", t, "",
                     i == 0 ? "mozliwe kopiowanie" : "możliwe kopiowanie",
                     [i](StanNastaw& s) -> bool& { return s.U.Emisja.SingleCzyKopiowanieZestawu[i]; }));
    v.back().ObokPoprzedniego = true;
  }
  v.push_back(Pole("SingleZapisPoOdczycieCheckBox", t, "", "Zapis konfiguracji po odczycie do kat. programu",
                   Emisja(&EmisjaMix::SingleZapisPoOdczycieJest)));
  v.push_back(Pole("SinglePamietajTrybCheckBox", t, "", "Pamiętanie trybu (Wstaw, Play)",
                   Emisja(&EmisjaMix::SinglePamietajTrybJest)));
  v.push_back(Pole("SingleCzyPrzypominanieZapisCheckBox", t, "", "Pytanie o zapis przy zmianie zestawów",
                   Emisja(&EmisjaMix::SingleCzyPrzypominanieZapis)));
  v.push_back(Pole("SingleKopiowanieCheckBox", t, "", "Kopiowanie na dysk lokalny",
                   Emisja(&EmisjaMix::SingleKopiowanieJest)));
  v.push_back(Pole("SingleCzyPytanieOKopiowanieCheckBox", t, "", "Pytanie o kopiowanie",
                   Emisja(&EmisjaMix::SingleCzyPytanieOKopiowanie)));
  v.push_back(Pole("SingleKopiowanieStrukturaCheckBox", t, "", "Do struktury lub do jednego katalogu:",
                   Emisja(&EmisjaMix::SingleKopiowanieStrukturaJest)));
  PoleNastaw cel = Folder("Edit20", t, "", "", "Folder, do którego kopiowane są single",
                          Emisja(&EmisjaMix::SingleKatalogKopiowanie));
  // Only the kind changes after Folder builds the field; the binding and prompt stay.
  cel.Rodzaj = RodzajPola::FolderWpisany;
  cel.ObokPoprzedniego = true;
  v.push_back(std::move(cel));
  PoleNastaw dyski = Tekstowe("SingleDyskiKopiowanieEdit", t, "", "Dyski, z których możliwe kopiowanie",
                              RodzajPola::Tekst, 0, Emisja(&EmisjaMix::SingleDyskiKopiowanie));
  dyski.Wielkie = true;
  // Drive letters are upper-cased both ways. A lower-case entry therefore differs from the loaded
  // text, is stored, and is stored upper-cased.
  dyski.Wczytaj = [](StanNastaw& s) { return UpperAscii(s.U.Emisja.SingleDyskiKopiowanie); };
  dyski.Zapisz = [](StanNastaw& s, const std::string& v) { s.U.Emisja.SingleDyskiKopiowanie = UpperAscii(v); };
  v.push_back(std::move(dyski));
}

void Miksy_(std::vector<PoleNastaw>& v) {
  const int t = kMiksy;
  const std::string cross = "Czasy crossfadów  (od 0 do 30000 ms)";
  v.push_back(Suwak("CzasCross", t, cross, "Muzyki", 0, 30000, 10, Emisja(&EmisjaMix::CzasCross)));
  v.push_back(Suwak("CzasJCross", t, cross, "Jingla", 0, 30000, 10, Emisja(&EmisjaMix::CzasJCross)));
  v.push_back(Suwak("CzasSCross", t, cross, "DJa", 0, 30000, 10, Emisja(&EmisjaMix::CzasSCross)));
  v.push_back(Suwak("CzasRCross", t, cross, "Reklamy", 0, 30000, 10, Emisja(&EmisjaMix::CzasRCross)));
  // "Autostop": the bar in dB, the key in hundredths of a dB.
  PoleNastaw stop = Suwak("PoziomStop", t, "", "Autostop (dB)", 0, 60, 1, Emisja(&EmisjaMix::PoziomStop));
  // PoziomStop 2400 shows as 24, and setting the bar to 30 stores 3000. A stored 2450 shows as 24
  // and stays 2450 unless the bar is moved, because only changed texts are written back.
  stop.Wczytaj = [](StanNastaw& s) { return std::to_string(s.U.Emisja.PoziomStop / 100); };
  stop.Zapisz = [](StanNastaw& s, const std::string& v) {
    if (const auto n = ParseInt(v)) s.U.Emisja.PoziomStop = *n * 100;
  };
  v.push_back(std::move(stop));
  // "Muzyka": the bar shows the dB below full level, the key is negative.
  PoleNastaw muzyka = Suwak("Poziom0", t, "", "Muzyka (dB)", 0, 10, 1, Emisja(&EmisjaMix::Poziom0));
  // Poziom0 -6 shows as 6, and setting 4 stores -4.
  muzyka.Wczytaj = [](StanNastaw& s) { return std::to_string(-s.U.Emisja.Poziom0); };
  muzyka.Zapisz = [](StanNastaw& s, const std::string& v) {
    if (const auto n = ParseInt(v)) s.U.Emisja.Poziom0 = -*n;
  };
  v.push_back(std::move(muzyka));
  v.push_back(Suwak("CzasZnacz", t, "", "Zaznaczany koniec nagrania (do 60 s)", 0, 60, 1,
                    Emisja(&EmisjaMix::CzasZnacz)));
  v.push_back(Suwak("CzasStop", t, "", "Czas wyciszania ", 0, 10000, 10, Emisja(&EmisjaMix::CzasStop)));
  const std::string kaczka = "Kaczka wgraj ";
  v.push_back(
      Suwak("KaczkaPoziomdB", t, kaczka, "Kaczka (dB)", 0, 30, 1, Wgrywanie(&UstawieniaWgrywania::KaczkaPoziomdB)));
  v.push_back(
      Suwak("WgrajDJPoziomdB", t, kaczka, "DJ (dB)", 0, 90, 1, Wgrywanie(&UstawieniaWgrywania::WgrajDJPoziomdB)));
  v.push_back(Suwak("KaczkaWejscieMS", t, kaczka, "Atak (od 0 do 2000 ms)", 0, 2000, 10,
                    Wgrywanie(&UstawieniaWgrywania::KaczkaWejscieMS)));
  v.push_back(Suwak("KaczkaWyjscieMS", t, kaczka, "Powrót (od 0 do 2000 ms)", 0, 2000, 10,
                    Wgrywanie(&UstawieniaWgrywania::KaczkaWyjscieMS)));
}

// The Sterowanie and System tabs share this setting, and both their checkboxes use this getter.
Ref<bool> Autouruchomienie() {
  return [](StanNastaw& s) -> bool& { return s.U.System.Autouruchomienie; };
}

void Sterowanie_(std::vector<PoleNastaw>& v) {
  const int t = kSterowanie;
  const std::string ster = "Sterowanie ";
  v.push_back(Pole("StartStolCheckBox", t, ster, "Start ze stołu", Emisja(&EmisjaMix::StartStol)));
  v.push_back(Pole("StopStolCheckBox", t, ster, "Stop ze stołu", Emisja(&EmisjaMix::StopStol)));
  v.back().ObokPoprzedniego = true;
  // Built disabled and without a key.
  v.push_back(BezKlucza("PFLStolCheckBox", t, ster, "PFL ze stołu", RodzajPola::Pole, true));
  v.back().ObokPoprzedniego = true;
  v.push_back(Pole("StopSpacjaCheckBox", t, ster, "Stop spacją", Emisja(&EmisjaMix::StopSpacja)));
  v.push_back(Pole("PListPlayMyszCheckBox", t, ster, "Play myszką", Emisja(&EmisjaMix::PListPlayMysz)));
  v.back().ObokPoprzedniego = true;
  v.push_back(
      Pole("DodatkowaKlawCheckBox", t, ster, "Dodatkowa klaw.", Emisja(&EmisjaMix::CzyDodatkowaKlawiatura)));
  v.back().ObokPoprzedniego = true;
  const std::string hst = "Zbiory HST ";
  v.push_back(Pole("CzyHSTCheckBox", t, hst, "Tworzenie zbioru HST", Emisja(&EmisjaMix::CzyHST)));
  // THST and ProcHST take the ranges their keys accept (at least 1).
  v.push_back(Liczba("THSTSpinEdit", t, hst, "Minimalny czas (s)", 1, 2147483647, Emisja(&EmisjaMix::THST)));
  v.push_back(Liczba("ProcHSTSpinEdit", t, hst, "%", 1, 100, Emisja(&EmisjaMix::ProcHST)));
  v.back().ObokPoprzedniego = true;
  v.push_back(Folder("KatHSTEdit", t, hst, "Lokalizacja zbioru:", "Folder zbiorów dokumentacji emisji",
                     Emisja(&EmisjaMix::KatHST)));
  const char* const zapisy[4] = {"zapis muzyki", "zapis jingli", "zapis reklamy", "zapis DJa"};
  for (int i = 0; i < 4; ++i) {
    v.push_back(BezKlucza("HSTZapis" + std::to_string(i + 1) + "CheckBox", t, hst, zapisy[i], RodzajPola::Pole, true));
    // HSTZapis1 starts a new row and the other three sit beside it.
    v.back().ObokPoprzedniego = i > 0;
  }
  const std::string rds = "Zbiory RDS ";
  v.push_back(Pole("CzyRDSZbiorCheckBox", t, rds, "Tworzenie zbiorow RDS", Emisja(&EmisjaMix::CzyRDSZbior)));
  v.push_back(Folder("KatRDSZbiorEdit", t, rds, "Lokalizacja zbiorów:", "Folder zbiorów RDS",
                     Emisja(&EmisjaMix::KatRDSZbior)));
  const std::string karty = "Karty dźwiękowe";
  v.push_back(Pole("KartaZerujCheckBox", t, karty, "Zerowanie bufora", Emisja(&EmisjaMix::KartaZerujJest)));
  v.push_back(Pole("ZnaczOutroCheckBox", t, karty, "Zaznaczanie outro", Emisja(&EmisjaMix::CzyZnaczOutro)));
  v.back().Ukryte = true;
  const std::string auto_ = "Autouruchomienie";
  v.push_back(Pole("AutouruchomienieCheckBox", t, auto_, "Aktywne", Autouruchomienie()));
  // Lustro names the other control bound to the same setting. If both texts changed, the System
  // tab's entry comes later in the table and is stored last, so its value wins.
  v.back().Lustro = "SystemAutouruchomienieCheckBox";
  PoleNastaw lista = BezKlucza("AutoPlaylistaEdit", t, auto_, "Playlista:", RodzajPola::Folder, true);
  // The box always shows this fixed name, and without a Zapisz it never stores anything.
  lista.Wczytaj = [](StanNastaw&) { return std::string("AWARIA.MIX"); };
  v.push_back(std::move(lista));
  v.push_back(Liczba("AutoOpoznienieSpinEdit", t, auto_, "Opóźnienie:", 0, 30,
                     [](StanNastaw& s) -> int& { return s.M.OpoznienieAutouruchomienia; }));
}

void System_(std::vector<PoleNastaw>& v) {
  const int t = kSystem;
  const std::string dyski = "Dyski: katalogi Linuksa (puste - brak dysku)";
  // Builds 24 drive fields, C to Z, each capturing its own letter.
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const std::string l(1, letter);
    PoleNastaw f = Nowe("Dysk" + l, t, dyski, l + ":", RodzajPola::FolderNatywny);
    f.Monit = "Katalog Linuksa dysku " + l + ":";
    // The folder is kept in UTF-8 and shown in the dialog in CP1250, converted each way. An empty
    // box clears the drive rather than storing an empty folder.
    f.Wczytaj = [letter](StanNastaw& s) { return Utf8ToCp1250(s.U.System.Dyski.Folder(letter)); };
    f.Zapisz = [letter](StanNastaw& s, const std::string& v) {
      if (v.empty())
        s.U.System.Dyski.Clear(letter);
      else
        s.U.System.Dyski.Set(letter, Cp1250ToUtf8(v));
    };
    v.push_back(std::move(f));
  }
  v.push_back(Tekstowe("PortStoluEdit", t, "", "Port równoległy stołu (PortStolu)", RodzajPola::Tekst, 0,
                       [](StanNastaw& s) -> std::string& { return s.U.System.PortStolu; }));
  v.push_back(Pole("SystemAutouruchomienieCheckBox", t, "",
                   "Autouruchomienie: lista AWARIA.MIX po awarii (przy PelorixAwaria.FLG)", Autouruchomienie()));
  v.back().Lustro = "AutouruchomienieCheckBox";
  const std::string glosnosc = "Głośność nagrań (EBU R128)";
  v.push_back(Pole("GlosnoscJestCheckBox", t, glosnosc, "Wyrównanie głośności do poziomu docelowego",
                   [](StanNastaw& s) -> bool& { return s.U.System.GlosnoscJest; }));
  v.push_back(Liczba("GlosnoscCelLUFSSpinEdit", t, glosnosc, "Poziom docelowy (LUFS)", -70, -5,
                     [](StanNastaw& s) -> int& { return s.U.System.GlosnoscCelLUFS; }));
  const std::string cisza = "Cisza na antenie";
  v.push_back(Liczba("CiszaSekundSpinEdit", t, cisza, "Następna pozycja po (s, 0 - nigdy)", 0, 3600,
                     [](StanNastaw& s) -> int& { return s.U.System.CiszaSekund; }));
  v.push_back(Liczba("CiszaPoziomdBSpinEdit", t, cisza, "Poziom ciszy (dBFS)", -90, -10,
                     [](StanNastaw& s) -> int& { return s.U.System.CiszaPoziomdB; }));
  v.back().ObokPoprzedniego = true;
  const std::string strumien = "Strumień Icecast (działa od następnego uruchomienia)";
  v.push_back(Tekstowe("StrumienSerwerEdit", t, strumien, "Serwer (puste - bez strumienia)", RodzajPola::Tekst, 0,
                       [](StanNastaw& s) -> std::string& { return s.U.System.StrumienSerwer; }));
  v.push_back(Liczba("StrumienPortSpinEdit", t, strumien, "Port", 1, 65535,
                     [](StanNastaw& s) -> int& { return s.U.System.StrumienPort; }));
  v.back().ObokPoprzedniego = true;
  v.push_back(Tekstowe("StrumienPunktEdit", t, strumien, "Punkt montowania", RodzajPola::Tekst, 0,
                       [](StanNastaw& s) -> std::string& { return s.U.System.StrumienPunkt; }));
  v.push_back(Tekstowe("StrumienFormatEdit", t, strumien, "Format", RodzajPola::Tekst, 8,
                       [](StanNastaw& s) -> std::string& { return s.U.System.StrumienFormat; }));
  v.back().ObokPoprzedniego = true;
  v.push_back(Liczba("StrumienKbpsSpinEdit", t, strumien, "kbit/s", 32, 320,
                     [](StanNastaw& s) -> int& { return s.U.System.StrumienKbps; }));
  v.back().ObokPoprzedniego = true;
  v.push_back(Tekstowe("StrumienUzytkownikEdit", t, strumien, "Użytkownik", RodzajPola::Tekst, 0,
                       [](StanNastaw& s) -> std::string& { return s.U.System.StrumienUzytkownik; }));
  v.push_back(Tekstowe("StrumienHasloEdit", t, strumien, "Hasło", RodzajPola::Haslo, 0,
                       [](StanNastaw& s) -> std::string& { return s.U.System.StrumienHaslo; }));
  v.back().ObokPoprzedniego = true;
}

// The call order sets each field's index, and the tab builders emit their fields in this order.
std::vector<PoleNastaw> Zbuduj() {
  std::vector<PoleNastaw> v;
  Program_(v);
  Katalog_(v);
  Playlista_(v);
  Single_(v);
  Miksy_(v);
  Sterowanie_(v);
  System_(v);
  return v;
}

// Linear search by name. When the name is absent the result is the table size, which callers test
// with <.
size_t Indeks(const std::string& nazwa) {
  const auto& pola = PolaNastaw();
  for (size_t i = 0; i < pola.size(); ++i)
    if (pola[i].Nazwa == nazwa) return i;
  return pola.size();
}

}  // namespace

const std::vector<Zakladka>& Zakladki() {
  static const std::vector<Zakladka> z = {
      {"Program", false},   {"Katalog", false},       {"Playlista", false},
      {"Single", false},    {"Lista", true},          {"Miksy, kaczka", false},
      {"Baza", true},       {"Sterowanie, HST, RDS", false}, {"Wgrywanie", true},
      {"System", false},
  };
  // A function-local static: built on the first call and shared afterwards.
  return z;
}

const std::vector<PoleNastaw>& PolaNastaw() {
  // Built on the first call. Every later call returns the same vector, so indexes stay fixed for
  // the program's run.
  static const std::vector<PoleNastaw> pola = Zbuduj();
  return pola;
}

const PoleNastaw* PoleONazwie(const std::string& nazwa) {
  const size_t i = Indeks(nazwa);
  // Null for a name that is not in the table.
  return i < PolaNastaw().size() ? &PolaNastaw()[i] : nullptr;
}

std::vector<std::string> WczytajPola(StanNastaw s) {
  std::vector<std::string> wartosci;
  // A field with no Wczytaj contributes an empty string, so the vector holds exactly one entry per
  // field.
  for (const PoleNastaw& f : PolaNastaw()) wartosci.push_back(f.Wczytaj ? f.Wczytaj(s) : std::string());
  return wartosci;
}

void ZapiszZmienionePola(StanNastaw s, const std::vector<std::string>& wczytane,
                         const std::vector<std::string>& obecne) {
  const auto& pola = PolaNastaw();
  // The loop stops at the shortest of the three lengths. Only fields with a Zapisz whose text
  // changed are stored, which keeps lossy loads such as PoziomStop's from rewriting untouched
  // settings.
  for (size_t i = 0; i < pola.size() && i < wczytane.size() && i < obecne.size(); ++i)
    if (pola[i].Zapisz && obecne[i] != wczytane[i]) pola[i].Zapisz(s, obecne[i]);
}

int PozycjaSuwaka(const PoleNastaw& pole, int pozycja) {
  if (pozycja < pole.Min) pozycja = pole.Min;
  if (pozycja > pole.Max) pozycja = pole.Max;
  // Clamped first, then snapped down to a multiple of Krok. With 0..30000 and step 10, 12345 gives
  // 12340 and 40000 gives 30000.
  if (pole.Krok > 1) pozycja -= pozycja % pole.Krok;
  return pozycja;
}

std::optional<int> PozycjaZTekstu(const PoleNastaw& pole, const std::string& tekst) {
  const auto n = ParseInt(tekst);
  // Unparsable or out-of-range text gives nothing; for ProcHST, "0" and "101" are both refused.
  if (!n || *n < pole.Min || *n > pole.Max) return std::nullopt;
  return *n;
}

std::string MonitFolderu(const PoleNastaw& pole, const std::function<std::string(const std::string&)>& tekstPola) {
  // For a button folder whose name box reads "Jingle", the prompt ends in "[Jingle]".
  if (!pole.MonitZPola.empty()) return T("Folder wybierany przyciskiem [") + tekstPola(pole.MonitZPola) + "]";
  return T(pole.Monit);
}

// A password is demanded only while the active checkbox is on.
bool HasloDoPrzyjecia(bool aktywne, const std::string& haslo) { return !aktywne || !haslo.empty(); }

bool AkceptujNastawy(Program& p, PamiecNastaw& m, const std::vector<std::string>& wczytane,
                     const std::vector<std::string>& obecne, bool zapisPliku) {
  const size_t aktywne = Indeks("HasloAktywneCheckBox");
  const size_t haslo = Indeks("MaskEdit1");
  // The password is checked before anything is stored, so a refused dialog leaves the settings
  // unchanged. The size tests guard against vectors shorter than the table.
  if (aktywne < obecne.size() && haslo < obecne.size() && !HasloDoPrzyjecia(obecne[aktywne] == "1", obecne[haslo])) {
    p.Dlg.PokazBlad(T("Hasło jest aktywne - należy je podać"), "");
    return false;
  }
  p.Dlg.StanStart(T("Zapis konfiguracji programu do zbioru PELORIX.INI"), "", false);
  ZapiszZmienionePola(StanNastaw{p.Konfiguracja, m}, wczytane, obecne);
  std::error_code ec;
  // With zapisPliku false the changes go only into the in-memory configuration, and ec stays
  // clear.
  if (zapisPliku) ec = p.Konfiguracja.Rewrite(p.PlikKonfiguracjiNatywny, p.Foldery());
  // The status is closed whether or not the write failed, since failure comes back as an error
  // code and not as an exception.
  p.Dlg.StanKoniec();
  // A configuration file that could not be written stays as it was; the
  // operator is told, since the settings would be lost at the end.
  if (ec) p.Dlg.PokazBladKod(KodBleduZbioru(ec, true), "", p.PlikKonfiguracji);
  // The accept command is sent even after a failed write, and true is returned in that case too.
  p.Zdarz.Komenda(kKodAkceptuj);
  return true;
}

}  // namespace pelorix

/*
 * Hands the program settings and the mixing and emission settings to a key visitor. Each Visit
 * call gives the visitor a key, its description and the field it stands for, in the fixed order
 * written here. Custom keys also bring one function that turns text into the field and one that
 * turns the field back into text. SetDefaults resets each structure before use; EmisjaMix needs
 * the program folder for it. The settings lock asks for the password through the shared input box
 * and checks it against the stored text.
 */
#include "core/ProgramSettings.h"

#include "core/CodePages.h"
#include "core/Dialogs.h"
#include "core/Text.h"

namespace pelorix {
namespace {

// RDSPS and RDSRT: a file name in upper case; one character or less gives
// the default name.
std::function<void(const std::string&)> ReadRdsName(std::string& value, const char* fallback) {
  // The lambda holds a reference to the field, so the structure that owns value must outlive the
  // visit. "" or "X" gives the fallback, and "ps2" gives "PS2".
  return [&value, fallback](const std::string& text) {
    value = text.size() <= 1 ? std::string(fallback) : UpperAscii(text);
  };
}

}  // namespace

// Every field goes back to its initializer, and then Id gets its placeholder user name.
void NastawyProgramu::SetDefaults() {
  *this = NastawyProgramu{};
  Id = T("Użytkownik ?");
}

void NastawyProgramu::Visit(KeyVisitor& v) {
  v.Int("Numer", "Numer stanowiska", Numer, 0, 9, 0);
  // Id is read through CutTo with 15, so a longer identifier is cut. It is returned as stored.
  v.Custom("Id", "Identyfikator użytkownika (do 12 znaków, np. imię)",
           [this](const std::string& text) { Id = CutTo(text, 15); }, [this] { return Id; });
  v.Folder("Katalog", "Katalog informacyjny (PROGRAM - katalog programu):", Katalog);
  v.YesNo("CzyGlosnik", "Czy sygnalizacja dzwiekowa przez glosnik PC (0 - nie, 1 - tak) ?", CzyGlosnik);
  v.Int("ModulStart", "Modul uruchamiany po starcie (0 - Single, 1 - Dluga playlista, 2 - Info, 3 - Wieloslad)",
        ModulStart, 0, 9, 0);
  v.YesNo("ZgodnoscDOS", "Czy zgodność z wersja DOS (0 - nie, 1 - tak)", ZgodnoscDOS);
  v.YesNo("HasloINIJest", "Czy konfiguracja zabezpieczona haslem (0 - nie, 1 - tak)", HasloINIJest);
  v.Secret("HasloINITekst", "Tekst hasla konfiguracji", HasloINITekst);
}

// With no password set any text passes, the empty one included. Otherwise the match must be exact,
// byte for byte, so letter case counts.
bool HasloPoprawne(const NastawyProgramu& nastawy, const std::string& typed) {
  return !nastawy.HasloINIJest || typed == nastawy.HasloINITekst;
}

// Returns true at once when no password is set. Otherwise the input box is shown, and anything but
// the accept code (20) returns false without any check.
bool ZamekNastaw(Dialogi& dialogi, const NastawyProgramu& nastawy) {
  if (!nastawy.HasloINIJest) return true;
  // Cleared first so that the box does not open with an earlier entry in it.
  dialogi.TekstPodaj.clear();
  if (dialogi.PokazPodaj(T("Podaj hasło dostępu"), true) != kKodAkceptuj) return false;
  // The typed password does not stay in the shared text of the input box.
  const bool ok = HasloPoprawne(nastawy, dialogi.TekstPodaj);
  dialogi.TekstPodaj.clear();
  return ok;
}

// Every field goes back to its initializer. Then each folder key that Visit declares points at the
// program folder.
void EmisjaMix::SetDefaults(const std::string& katalogProgramu) {
  *this = EmisjaMix{};
  for (std::string* folder :
       {&KatHST, &KatRDSZbior, &KatAutomat, &KatLista1, &KatLista2, &KatZapisLista2Komp, &KatSingleZapis,
        &SingleKatalogKopiowanie, &KatKopiaProgram, &KatKopiaLista, &KatTestRaport, &KatTrybEmisjaPlayLista,
        &KatTrybEmisjaNewsLista, &KatTrybEmisjaSynchLista, &KatJingle, &KatMuzyka1, &KatMuzyka2, &KatDJ,
        &KatAudycje})
    *folder = katalogProgramu;
  // The six single-set folders start at the program folder as well.
  for (auto& folder : SingleKatAdres) folder = katalogProgramu;
}

void EmisjaMix::Visit(KeyVisitor& v) {
  // Kanal1 to Kanal4 are stored at indexes 0 to 3 of Kanal.
  v.Int("Kanal1", "Wyjście pierwszego odtwarzacza", Kanal[0], 0, 8, 1);
  v.Int("Kanal2", "Wyjście drugiego odtwarzacza", Kanal[1], 0, 8, 1);
  v.Int("Kanal3", "Wyjście odtwarzacza DJa, Whispera w trybie Automat", Kanal[2], 0, 8, 1);
  v.Int("Kanal4", "Wyjście odtwarzacza singli", Kanal[3], 0, 8, 1);
  v.Int("KanalPFL", "Wyjście PFL (odsłuch w okienku Katalog, Baza itp.)", KanalPFL, 0, 8, 1);
  v.YesNo("KartaZerujJest", "Czy zerowanie buforów karty (0 - nie, 1 - tak) ?", KartaZerujJest);
  v.Int("Poziom0", "Poziom (maksymalny) muzyki w dB (od -10 do 0)", Poziom0, -10, 0, 0);
  v.YesNo("AutoStop", "Czy tryb AutoStop (0 - nie, 1 - tak) ?", AutoStop);
  v.Custom(
      "PoziomStop", "Minimalny poziom AutoStopu (w dB od 0 do 100)",
      [this](const std::string& text) {
        const auto db = ParseInt(text);
        // PoziomStop holds the dB figure times 100. "45" gives 4500, and text outside 0 to 60 or
        // not a number gives 6000.
        PoziomStop = (db && *db >= 0 && *db <= 60 ? *db : 60) * 100;
      },
      [this] { return std::to_string(PoziomStop / 100); });
  v.Int("CzasStop", "Czas sciszania w ms (od 0 do 30000)", CzasStop, 0, 10000, 2000);
  v.Int("CzasCross", "Czas crossfadu w trybie Automat w ms (od 1 do 30000)", CzasCross, 0, 30000, 3000);
  v.Int("CzasJCross", "Czas crossfadu jingla w trybie Automat w ms (od 1 do 30000)", CzasJCross, 0, 30000, 3000);
  v.Int("CzasSCross", "Czas crossfadu spikera w trybie Automat w ms (od 1 do 30000)", CzasSCross, 0, 30000, 2000);
  v.Int("CzasRCross", "Czas crossfadu reklamy w trybie Automat w ms (od 1 do 30000)", CzasRCross, 0, 30000, 0);
  v.YesNo("CzyZnaczOutro", "Czy znaczyc outro (0 - nie, 1 - tak) ?", CzyZnaczOutro);
  v.Int("CzasZnacz", "Czas do końca utworu znaczony innym kolorem w sekundach (od 1 do 60)", CzasZnacz, 0, 60, 20);
  v.Int("TOfset", "Współczynnik korekcji czasu trwania pozycji (w ms: 0 - 10000)", TOfset, -10000, 10000, 0);
  v.YesNo("CzyHST", "Czy tworzenie zbiorów *.HST (0 - nie, 1 - tak) ?", CzyHST);
  v.Folder("KatHST", "Katalog zbiorów *.HST (PROGRAM - katalog programu)", KatHST);
  v.Int("THST", "Kryterium czasu odtworzenia sygnału, po którym zapis do *.HST (w sekundach)", THST, 1,
        2147483647, 5);
  v.Int("ProcHST", "Kryterium % odtworzenia sygnału, po którym zapis do *.HST", ProcHST, 1, 100, 90);
  v.YesNo("CzyRDSZbior", "Czy tworzenie zbiorów dla RDS (0 - nie, 1 - tak) ?", CzyRDSZbior);
  v.Folder("KatRDSZbior", "Katalog zbiorów RDS (PROGRAM - katalog programu)", KatRDSZbior);
  // Both RDS names go through ReadRdsName, each with its own fallback, PS1 or RT1.
  v.Custom("RDSPS", "Nazwa zbioru PS", ReadRdsName(RDSPS, "PS1"), [this] { return RDSPS; });
  v.Custom("RDSRT", "Nazwa zbioru RT", ReadRdsName(RDSRT, "RT1"), [this] { return RDSRT; });
  v.YesNo("CzyGracBreak", "Czy granie pozycji BREAK z playlisty (0 - nie, 1 - tak) ?", CzyGracBreak);
  v.YesNo("CzyListaPelneGodz", "Czy lista z pełnymi godzinami (0 - nie, 1 - tak) ?", CzyListaPelneGodz);
  v.YesNo("CzyListaPozaGodzUsun", "Czy usuwanie pozycji wykraczających poza godzinę (0 - nie, 1 - tak) ?",
          CzyListaPozaGodzUsun);
  v.YesNo("CzyDodatkowaKlawiatura", "Czy dodatkowa klawiatura sterujaca (0 - nie, 1 - tak) ?",
          CzyDodatkowaKlawiatura);
  v.YesNo("StartStol", "Czy start wyzwalany zewnętrznym sygnałem (0 - nie, 1 - tak) ?", StartStol);
  v.YesNo("StopStol", "Czy stop wyzwalany zewnętrznym sygnałem (0 - nie, 1 - tak) ?", StopStol);
  v.YesNo("StopSpacja", "Czy stop przy pomocy klawisza spacji (0 - nie, 1 - tak) ?", StopSpacja);
  v.YesNo("NastPoPlay", "Czy zaznaczenie następnej pozycji playlisty po Play (0 - nie, 1 - tak) ?", NastPoPlay);
  v.YesNo("PListPlayMysz", "Czy emisja pozycji playlisty wyzwalana myszką (0 - nie, 1 - tak) ?", PListPlayMysz);
  v.YesNo("CzyListaLST", "Czy automatyczny odczyt listy reklamowej (0 - nie, 1 - tak) ?", CzyListaLST);
  v.YesNo("CzyLista2LST", "Czy automatyczny odczyt drugiej listy reklamowej (0 - nie, 1 - tak) ?", CzyLista2LST);
  v.Folder("KatAutomat", "Katalog konfiguracji programu (PROGRAM - katalog programu)", KatAutomat);
  v.Folder("KatLista1", "Katalog konfiguracji pierwszej listy LST (PROGRAM - katalog programu)", KatLista1);
  v.Folder("KatLista2", "Katalog konfiguracji drugiej listy LST (PROGRAM - katalog programu)", KatLista2);
  v.YesNo("PlaylistaZapisPoOdczycieJest", "Czy po odczycie playlisty zapis do kat. programu (0 - nie, 1 - tak) ?",
          PlaylistaZapisPoOdczycieJest);
  v.YesNo("CzyZapisLista2Komp", "Czy zapis playlisty do drugiego komputera (0 - nie, 1 - tak) ?",
          CzyZapisLista2Komp);
  v.Folder("KatZapisLista2Komp", "Katalog playlisty w drugim komputerze", KatZapisLista2Komp);
  v.YesNo("SingleInitAutostopJest", "Czy po uruchomieniu tryb Autostop singli (0 - nie, 1 - tak) ?",
          SingleInitAutostopJest);
  v.YesNo("SingleInitKaczkaJest", "Czy po uruchomieniu tryb kaczka singli (0 - nie, 1 - tak) ?",
          SingleInitKaczkaJest);
  v.YesNo("SingleInitZapytajJest", "Czy po uruchomieniu tryb zapytaj singli (0 - nie, 1 - tak) ?",
          SingleInitZapytajJest);
  v.YesNo("SingleInitKolejnoJest", "Czy po uruchomieniu tryb kolejno singli (0 - nie, 1 - tak) ?",
          SingleInitKolejnoJest);
  v.YesNo("SingleOdczytKatalogiJest", "Czy odczyt zestawów singli z katalogów (0 - nie, 1 - tak) ?",
          SingleOdczytKatalogiJest);
  // The key and description tables are indexed alike. Entry i binds SingleKatAdres[i] under the
  // key ending in i + 1.
  static const char* const kAdres[6] = {"SingleKatAdres1", "SingleKatAdres2", "SingleKatAdres3",
                                        "SingleKatAdres4", "SingleKatAdres5", "SingleKatAdres6"};
  static const char* const kAdresOpis[6] = {"Katalog zestawu singli nr1", "Katalog zestawu singli nr2",
                                            "Katalog zestawu singli nr3", "Katalog zestawu singli nr4",
                                            "Katalog zestawu singli nr5", "Katalog zestawu singli nr6"};
  for (int i = 0; i < 6; ++i) v.Folder(kAdres[i], kAdresOpis[i], SingleKatAdres[i]);
  v.YesNo("SingleZapisPoOdczycieJest", "Czy po odczycie konfiguracji zapis do kat. programu (0 - nie, 1 - tak) ?",
          SingleZapisPoOdczycieJest);
  v.Folder("KatSingleZapis", "Katalog zapisu konfiguracji singli (PROGRAM - katalog programu)", KatSingleZapis);
  v.YesNo("SingleCzyPrzypominanieZapis",
          "Czy przypominanie o zapisie zmienionego zestawu singli (0 - nie, 1 - tak) ?", SingleCzyPrzypominanieZapis);
  v.YesNo("SinglePamietajTrybJest", "Czy pamiętanie trybu operacji na singlach (0 - nie, 1 - tak) ?",
          SinglePamietajTrybJest);
  v.YesNo("SingleKopiowanieJest", "Czy kopiowanie singli na dysk lokalny (0 - nie, 1 - tak) ?",
          SingleKopiowanieJest);
  v.YesNo("SingleCzyPytanieOKopiowanie", "Czy pytanie o kopiowanie singli (0 - nie, 1 - tak) ?",
          SingleCzyPytanieOKopiowanie);
  v.YesNo("SingleKopiowanieStrukturaJest", "Czy kopiowanie singli do struktury katalogow (0 - nie, 1 - tak) ?",
          SingleKopiowanieStrukturaJest);
  static const char* const kZestaw[6] = {"SingleCzyKopiowanieZestawu1", "SingleCzyKopiowanieZestawu2",
                                         "SingleCzyKopiowanieZestawu3", "SingleCzyKopiowanieZestawu4",
                                         "SingleCzyKopiowanieZestawu5", "SingleCzyKopiowanieZestawu6"};
  static const char* const kZestawOpis[6] = {
      "Czy możliwe kopiowanie zestawu singli nr1", "Czy możliwe kopiowanie zestawu singli nr2",
      "Czy możliwe kopiowanie zestawu singli nr3", "Czy możliwe kopiowanie zestawu singli nr4",
      "Czy możliwe kopiowanie zestawu singli nr5", "Czy możliwe kopiowanie zestawu singli nr6"};
  for (int i = 0; i < 6; ++i) {
    // YesNo is given a plain bool copied from the element, and its answer is stored back after the
    // call. The element itself is never handed to the visitor.
    bool value = SingleCzyKopiowanieZestawu[i];
    v.YesNo(kZestaw[i], kZestawOpis[i], value);
    SingleCzyKopiowanieZestawu[i] = value;
  }
  // The drive list is kept in ASCII upper case, commas included; it is not split here.
  v.Custom(
      "SingleDyskiKopiowanie", " Dyski, z których możliwe kopiowanie (wymienione, oddzielone ',')",
      [this](const std::string& text) { SingleDyskiKopiowanie = UpperAscii(text); },
      [this] { return SingleDyskiKopiowanie; });
  v.Folder("SingleKatalogKopiowanie", " Katalog docelowy kopiowanych zbiorów singli (PROGRAM - katalog programu)",
           SingleKatalogKopiowanie);
  v.YesNo("CzyKopiowac", "Czy kopiowanie sygnałów z dysku sieciowego na lokalny (0 - nie, 1 - tak) ?", CzyKopiowac);
  v.YesNo("CzyPytac", "Czy pytanie o kopiowanie z dysku sieciowego na lokalny (0 - nie, 1 - tak) ?", CzyPytac);
  v.YesNo("CzyPytacKopia", "Czy pytanie o kopiowanie gdy ta sama nazwa zbioru ale różna data, rozmiar ?",
          CzyPytacKopia);
  v.Folder("KatKopiaProgram", " Katalog docelowy kopiowanych zbiorów programu (PROGRAM - katalog programu)",
           KatKopiaProgram);
  v.Folder("KatKopiaLista", "Katalog docelowy kopiowanych zbiorów listy (PROGRAM - katalog programu)",
           KatKopiaLista);
  v.YesNo("CzyTestPRG", "Czy test listy *.PRG po odczycie (0 - nie, 1 - tak) ?", CzyTestPRG);
  v.YesNo("CzyTestRaport", "Czy tworzony raport z testu (0 - nie, 1 - tak) ?", CzyTestRaport);
  v.Folder("KatTestRaport", "Katalog zbioru raportu z testu (PROGRAM - katalog programu)", KatTestRaport);
  v.YesNo("CzyZapisKonfiguracji", "Czy możliwy zapis konfiguracji (0 - nie, 1 - tak) ?", CzyZapisKonfiguracji);
  v.YesNo("CzyOpisyZListy", "Czy opisy nagrań czytane z listy .SEL lub .PRG (0 - nie, 1 - tak) ?", CzyOpisyZListy);
  v.YesNo("CzyOpisyInneZListy", "Czy opisy innych kategorii czytane z listy .SEL lub .PRG (0 - nie, 1 - tak) ?",
          CzyOpisyInneZListy);
  v.YesNo("CzyDATZPlayListy", "Czy tworzenie zbiorow DAT na podst. inf. z playlisty (0 - nie, 1 - tak) ?",
          CzyDATZPlayListy);
  v.YesNo("CzyDomyslneCzasySEL",
          "Czy domyślne czasy FOut, NKon po odczycie listy .SEL lub .PRG (0 - nie, 1 - tak) ?", CzyDomyslneCzasySEL);
  v.YesNo("CzyTrybEmisja", "Czy praca w trybie Emisja (0 - nie, 1 - tak) ?", CzyTrybEmisja);
  v.Folder("KatTrybEmisjaPlayLista", "Katalog odczytu playlisty w trybie Emisja (PROGRAM - katalog programu)",
           KatTrybEmisjaPlayLista);
  v.Folder("KatTrybEmisjaNewsLista", "Katalog odczytu listy newsów w trybie Emisja (PROGRAM - katalog programu)",
           KatTrybEmisjaNewsLista);
  v.Folder("KatTrybEmisjaSynchLista", "Katalog odczytu listy reklam w trybie Emisja (PROGRAM - katalog programu)",
           KatTrybEmisjaSynchLista);
  v.Int("PlaylistaFormat", "Format zbioru playlisty (1 - Brenhall, 2 - Selector)", PlaylistaFormat, 1, 3, 1);
  v.Folder("KatJingle", "Katalog jingli (PROGRAM - katalog programu)", KatJingle);
  v.YesNo("CzySzukacNagran", "Czy szukanie nagrań wg nazwy w definiowanych katalogach (0 - nie, 1 - tak) ?",
          CzySzukacNagran);
  // Like KatJingle, these music, DJ and programme folders start at the program folder after
  // EmisjaMix::SetDefaults.
  v.Folder("KatMuzyka1", "Katalog muzyki - pierwszy (PROGRAM - katalog programu)", KatMuzyka1);
  v.Folder("KatMuzyka2", "Katalog muzyki - drugi (PROGRAM - katalog programu)", KatMuzyka2);
  v.Folder("KatDJ", "Katalog DJ (PROGRAM - katalog programu)", KatDJ);
  v.Folder("KatAudycje", "Katalog audycji - programów (PROGRAM - katalog programu)", KatAudycje);
}

}  // namespace pelorix

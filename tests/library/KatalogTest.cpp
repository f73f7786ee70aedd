/*
 * Tests for the file browser Katalog, run in a ProgramFixture whose drive C is the test folder.
 * The fixture gives Katalog a copy function that records each copy and performs it on the real
 * files. Messages are read back from f.Operator.Shown, and the answers to questions are queued in
 * advance with f.Operator.Say. The tests cover size texts, listing and sorting, drive roots,
 * paging, keys and marks, delete guards, renaming, updating from a network drive, the mode cycle
 * and the folder warnings.
 */
#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <filesystem>

#include "core/CodePages.h"
#include "library/Katalog.h"
#include "support/ProgramFixture.h"

namespace pelorix {
namespace {

using test::WriteBytes;

// Members are built in declaration order, so f and copies exist before kat's callback is stored
// and f.Prog is passed to kat.
struct KatalogFixture : ::testing::Test {
  test::ProgramFixture f;
  std::vector<std::pair<std::string, std::string>> copies;
  Katalog kat{f.Prog, [this](const std::string& s, const std::string& t) {
                copies.emplace_back(s, t);
                // Resolve turns a drive-letter path into a host path through the configured
                // drives; the results are used without a check.
                const auto from = f.Prog.Dyski().Resolve(s), to = f.Prog.Dyski().Resolve(t);
                std::filesystem::copy_file(*from, *to);
                return WynikKopii{};
              }};
  // Drive C is the test folder, so paths are short.
  void SetUp() override {
    f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
  }
  // The default mask names three extensions separated by colons. MozeKasowac allows the delete
  // command.
  KatStan Request(const std::string& folder, const std::string& mask = ".WAV:.MP2:.MP3") {
    KatStan r;
    r.Tytul = " Nagrania ";
    r.Folder = folder;
    r.Maska = mask;
    r.MozeKasowac = true;
    return r;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : kat.Wpisy()) out.push_back(e.NazwaPelna());
    return out;
  }
};

// Under 1024 bytes the size is shown in B. Larger sizes use the largest unit reached, with three
// decimals after a comma: 1536 is 1.5 KB, shown as "1,500 KB".
TEST(KatalogTexts, SizesWithUnitsAndGroupedDigits) {
  EXPECT_EQ(Katalog::TekstRozmiaru(0), "       0 B");
  EXPECT_EQ(Katalog::TekstRozmiaru(1023), "    1023 B");
  EXPECT_EQ(Katalog::TekstRozmiaru(1024), "       1 KB");
  EXPECT_EQ(Katalog::TekstRozmiaru(1536), "   1,500 KB");
  EXPECT_EQ(Katalog::TekstRozmiaru(1048576), "       1 MB");
  EXPECT_EQ(Katalog::TekstRozmiaru(1048576 + 524288), "   1,500 MB");
  EXPECT_EQ(Katalog::TekstRozmiaru(1048576 + 1024), "       1 MB");  // under a thousandth
  EXPECT_EQ(Katalog::TekstRozmiaru(3221225472ull), "       3 GB");
  // The column groups digits by threes with dots and is right-aligned to 11 characters.
  EXPECT_EQ(Katalog::KolumnaRozmiaru(123456789), "123.456.789");
  EXPECT_EQ(Katalog::KolumnaRozmiaru(999), "        999");
  EXPECT_EQ(Katalog::KolumnaRozmiaru(1000), "      1.000");
}

// Folders come first with ".." at the head, then the files matching the mask in any case; c.txt is
// left out.
TEST_F(KatalogFixture, ListsFoldersFirstThenFilesOfTheMask) {
  std::filesystem::create_directories(f.Dir / "muzyka" / "stare");
  std::filesystem::create_directories(f.Dir / "muzyka" / "Nowe");
  WriteBytes(f.Dir / "muzyka" / "b.wav", "12345");
  WriteBytes(f.Dir / "muzyka" / "A.MP3", "1");
  WriteBytes(f.Dir / "muzyka" / "c.txt", "1");
  WriteBytes(f.Dir / "muzyka" / "d.mp2", "123");
  kat.Otworz(Request("C:\\MUZYKA"));
  // Names are ordered without regard to case, so "Nowe" precedes "stare" and "A.MP3" precedes
  // "b.wav".
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "Nowe", "stare", "A.MP3", "b.wav", "d.mp2"}));
  // The folder count includes "..".
  EXPECT_EQ(kat.LiczbaKatalogow(), 3);
  EXPECT_EQ(kat.LiczbaZbiorow(), 3);
  // By size, A.MP3 (1 byte), d.mp2 (3) and b.wav (5); folders keep their places.
  kat.Wykonaj(kKatSortRozmiar);
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "Nowe", "stare", "A.MP3", "d.mp2", "b.wav"}));
  // By type, .MP2, .MP3 and .WAV in that order.
  kat.Wykonaj(kKatSortTyp);
  EXPECT_EQ(Names(), (std::vector<std::string>{"..", "Nowe", "stare", "d.mp2", "A.MP3", "b.wav"}));
  // The mask ".SIN" of the singles request: no files here.
  kat.Otworz(Request("C:\\MUZYKA", ".SIN"));
  EXPECT_EQ(kat.LiczbaZbiorow(), 0);
}

TEST_F(KatalogFixture, DriveRootListsTheOtherDrives) {
  std::filesystem::create_directories(f.Dir / "d");
  f.Prog.Konfiguracja.System.Dyski.Set('D', (f.Dir / "d").string());
  // The root of C lists the other configured drives; D is the only one mapped here.
  kat.Otworz(Request("C:"));
  ASSERT_GE(kat.Liczba(), 1);
  EXPECT_EQ(kat.Wpisy()[0].Nazwa, "D:");
  EXPECT_EQ(kat.LiczbaDyskow(), 1);
  Kolor c;
  // The status line is returned in code page 1250 and converted here for comparison.
  EXPECT_EQ(Cp1250ToUtf8(kat.LiniaStatusu(c)), "napęd dyskowy lokalny");
  EXPECT_EQ(c, kZolty);
  // Accepting a drive changes into it.
  EXPECT_EQ(kat.Wykonaj(kKatAkceptuj), Katalog::Wynik::Dalej);
  EXPECT_EQ(kat.Folder(), "D:");
  // No way out of a drive root.
  kat.Wykonaj(kKatNadkatalog);
  // At a drive root, the parent-folder command only shows an error.
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Nie można wyjść z katalogu. |  (katalog główny dysku)");
}

TEST_F(KatalogFixture, PagingOverTenAndTwentyFiveFiles) {
  std::filesystem::create_directories(f.Dir / "dziesiec");
  for (int i = 0; i < 10; ++i) WriteBytes(f.Dir / "dziesiec" / ("f" + std::to_string(i) + ".wav"), "x");
  KatStan r = Request("C:\\DZIESIEC");
  // Without the ".." entry, the ten files fill exactly one page.
  f.Prog.Konfiguracja.Katalogi.CzyNadkatalog = false;
  kat.Otworz(r);
  ASSERT_EQ(kat.Liczba(), 10);
  // On a single page, the last entry is row 10 and the page does not move.
  kat.Wykonaj(kKatOstatnia);
  EXPECT_EQ(kat.Pierwszy(), 1);
  EXPECT_EQ(kat.WierszKursora(), 10);
  kat.Wykonaj(kKatStronaWDol);
  EXPECT_EQ(kat.Pierwszy(), 1);
  EXPECT_EQ(kat.WierszKursora(), 10);
  kat.Wykonaj(kKatNastepny);  // past the last entry: stays on it
  EXPECT_EQ(kat.IndeksKursora(), 10);

  std::filesystem::create_directories(f.Dir / "duzo");
  // Twenty-five files make the last page start at entry 16 (25 - 10 + 1).
  for (int i = 10; i < 35; ++i) WriteBytes(f.Dir / "duzo" / ("f" + std::to_string(i) + ".wav"), "x");
  kat.Otworz(Request("C:\\DUZO"));
  ASSERT_EQ(kat.Liczba(), 25);
  kat.Wykonaj(kKatOstatnia);
  EXPECT_EQ(kat.Pierwszy(), 16);
  EXPECT_EQ(kat.WierszKursora(), 10);
  kat.Wykonaj(kKatPierwsza);
  for (int i = 0; i < 10; ++i) kat.Wykonaj(kKatWierszWDol);  // row 11 moves to the next page
  EXPECT_EQ(kat.Pierwszy(), 11);
  EXPECT_EQ(kat.WierszKursora(), 1);
  kat.Wykonaj(kKatPoprzedni);  // back before the page: previous page, last row
  EXPECT_EQ(kat.Pierwszy(), 1);
  EXPECT_EQ(kat.WierszKursora(), 10);
  // Page down steps by ten rows from 1 to 21, past the 16 that the last-entry command gives.
  kat.Wykonaj(kKatStronaWDol);
  kat.Wykonaj(kKatStronaWDol);
  EXPECT_EQ(kat.Pierwszy(), 21);
  kat.Wykonaj(kKatStronaWDol);  // would pass the end: nothing
  EXPECT_EQ(kat.Pierwszy(), 21);
  kat.Wykonaj(kKatStronaWGore);
  EXPECT_EQ(kat.Pierwszy(), 11);
  kat.KliknijPasek(50, 0, 100);  // half-way: entry round(12.5) = 12
  EXPECT_EQ(kat.IndeksKursora(), 12);
}

TEST_F(KatalogFixture, KeysMarksAndTheStatusLine) {
  std::filesystem::create_directories(f.Dir / "m" / "Katalog");
  WriteBytes(f.Dir / "m" / "alfa.wav", std::string(1024, 'x'));
  WriteBytes(f.Dir / "m" / "kappa.wav", std::string(512, 'x'));
  WriteBytes(f.Dir / "m" / "Kilo.wav", std::string(100, 'x'));
  kat.Otworz(Request("C:\\M"));
  // 0x011B (Escape) maps to leaving the browser.
  EXPECT_EQ(kat.KomendaKlawisza(0x011B), kKatOpusc);
  EXPECT_EQ(kat.KomendaKlawisza(0x3D00), kKatFolder1 + 2);  // F3
  // "KAPPA" sorts before "KILO", so kappa.wav is the first file starting with K; the folder
  // "Katalog" is skipped.
  EXPECT_EQ(kat.KomendaKlawisza(0x256B), 0);                // "k": jumps to the first file with K
  EXPECT_EQ(kat.Kursor()->NazwaPelna(), "kappa.wav");        // folders are not searched
  Kolor c;
  EXPECT_EQ(Cp1250ToUtf8(kat.LiniaStatusu(c)), "zbiór do odczytu i zapisu");
  // Marks kappa.wav (512 bytes).
  kat.Wykonaj(kKatZaznacz);
  kat.Wykonaj(kKatPierwsza);
  kat.Wykonaj(kKatZaznacz);  // "..": not a file, not marked
  kat.KliknijWiersz(3, 2);   // right press on alfa.wav marks it
  // Two files are marked: kappa.wav and alfa.wav, 512 + 1024 = 1536 bytes, shown as 1.5 KB in red.
  EXPECT_EQ(Cp1250ToUtf8(kat.LiniaStatusu(c)), "zaznaczonych:   2;    1,500 KB");
  EXPECT_EQ(c, kCzerwony);
  // After unmarking, the status line shows the file under the cursor again.
  kat.Wykonaj(kKatOdznacz);
  EXPECT_EQ(kat.LiniaStatusu(c), T("zbiór do odczytu i zapisu"));  // the cursor is on alfa.wav
  // Row 2 is the folder "Katalog" (row 1 is "..").
  kat.KliknijWiersz(2, 1);
  EXPECT_EQ(kat.LiniaStatusu(c), "podkatalog");
  // A second left press on the cursor's row accepts.
  kat.KliknijWiersz(4, 1);
  // The name given back leaves out the extension.
  EXPECT_EQ(kat.KliknijWiersz(4, 1), Katalog::Wynik::Wybrano);
  EXPECT_EQ(kat.Zadanie().WybranaSciezka, "C:\\M\\kappa.wav");
  EXPECT_EQ(kat.Zadanie().WybranaNazwa, "kappa");
}

TEST_F(KatalogFixture, DeleteGuardsAndTheArchiveTest) {
  std::filesystem::create_directories(f.Dir / "k" / "pod");
  for (const char* n : {"archiw.wav", "stary.wav", "nowy.wav", "uzywany.wav"}) WriteBytes(f.Dir / "k" / n, "x");
  KatStan r = Request("C:\\K");
  // The chosen file is the one in use, and the cursor starts on it.
  r.WybranaSciezka = "C:\\K\\uzywany.wav";
  r.WybranyZbior = "uzywany.wav";
  r.TrybOpisu = "opis";
  // The description's first character selects the guard: ")" protects the file for the archive,
  // "|" marks it expired, and anything else means still valid.
  r.Opis = [](const std::string& path) -> std::string {
    if (path.find("archiw") != std::string::npos) return ")Do archiwum";
    if (path.find("stary") != std::string::npos) return "|Przeterminowany";
    return "Nowy";
  };
  kat.Otworz(r);
  EXPECT_EQ(kat.Kursor()->NazwaPelna(), "uzywany.wav");  // the cursor starts on the chosen file
  kat.Wykonaj(kKatKasuj);
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Nie można skasować - zbiór używany");
  kat.Wykonaj(kKatPierwsza);
  kat.Wykonaj(kKatNastepny);  // "pod"
  kat.Wykonaj(kKatKasuj);
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Nie można skasować katalogu");

  // Walks from the first entry until the cursor reaches the named file.
  auto select = [&](const std::string& name) {
    kat.Wykonaj(kKatPierwsza);
    while (kat.Kursor()->NazwaPelna() != name) kat.Wykonaj(kKatNastepny);
  };
  select("archiw.wav");
  kat.Wykonaj(kKatKasuj);  // asked, then protected
  EXPECT_EQ(f.Operator.Shown.back(), "Informacja: Nie można skasować - nagranie do archiwum");
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "k" / "archiw.wav"));
  select("stary.wav");
  const size_t before = f.Operator.Shown.size();
  kat.Wykonaj(kKatKasuj);  // expired: one question
  EXPECT_EQ(f.Operator.Shown.size(), before + 1);
  EXPECT_FALSE(std::filesystem::exists(f.Dir / "k" / "stary.wav"));
  select("nowy.wav");
  // Queues yes for the first question and no for the second.
  f.Operator.Say(kKodTak);
  f.Operator.Say(kKodNie);
  kat.Wykonaj(kKatKasuj);  // within validity: the second question says no
  EXPECT_EQ(f.Operator.Shown.back(), "Decyzja2: Czy na pewno skasować ? | (Nie upłynął termin ważności)");
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "k" / "nowy.wav"));
  // Network drives are protected unless the setting allows.
  f.Prog.Konfiguracja.Katalogi.DyskOstatni = 'B';
  // Drives after DyskOstatni count as network drives, so with 'B' the file on C cannot be deleted.
  kat.Wykonaj(kKatKasuj);
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Można kasować zbiory tylko z dysku lokalnego");
}

TEST_F(KatalogFixture, RenameKeepsTheExtensionWithinTwelveCharacters) {
  std::filesystem::create_directories(f.Dir / "r");
  WriteBytes(f.Dir / "r" / "a.wav", "x");
  WriteBytes(f.Dir / "r" / "b.wav", "x");
  kat.Otworz(Request("C:\\R"));
  kat.Wykonaj(kKatNastepny);  // a.wav (after "..")
  ASSERT_EQ(kat.Kursor()->NazwaPelna(), "a.wav");
  // The typed name gets the old extension, so "b" becomes b.wav, which exists. The prompt showed
  // the old name without its extension.
  f.Operator.Say(kKodAkceptuj, "b");
  kat.Wykonaj(kKatZmien);
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Zbiór o tej nazwie już istnieje |  (b.wav)");
  EXPECT_EQ(f.Operator.Shown[f.Operator.Shown.size() - 2], "Podaj: Nową nazwę zbioru | a");
  // Names that would leave the folder are refused.
  for (const char* away : {"..", "..\\x", "../x", "c:x", "x\\y"}) {
    // Each name would reach the parent folder, a drive or a subfolder; a.wav must stay where it
    // is.
    f.Operator.Say(kKodAkceptuj, away);
    kat.Wykonaj(kKatZmien);
    EXPECT_TRUE(std::filesystem::exists(f.Dir / "r" / "a.wav")) << away;
  }
  EXPECT_FALSE(std::filesystem::exists(f.Dir / "x.wav"));
  // An eleven-letter name (a longer one shortened in the box) keeps only the
  // dot of the extension: the name is cut to twelve characters.
  f.Operator.Say(kKodAkceptuj, "abcdefghijk");
  // Eleven letters plus ".wav" pass twelve characters, so the name is cut to "abcdefghijk.".
  kat.Wykonaj(kKatZmien);
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "r" / "abcdefghijk."));
  EXPECT_FALSE(std::filesystem::exists(f.Dir / "r" / "a.wav"));
}

TEST_F(KatalogFixture, UpdateCopiesWhatTheNetworkFolderHasMore) {
  std::filesystem::create_directories(f.Dir / "siec" / "muzyka");
  std::filesystem::create_directories(f.Dir / "muzyka");
  WriteBytes(f.Dir / "siec" / "muzyka" / "nowy.mp2", "n");
  WriteBytes(f.Dir / "siec" / "muzyka" / "jest.mp2", "n");
  WriteBytes(f.Dir / "siec" / "muzyka" / "inny.txt", "n");
  WriteBytes(f.Dir / "muzyka" / "jest.mp2", "l");
  // H maps to the folder siec, so H:\MUZYKA mirrors the local C:\MUZYKA.
  f.Prog.Konfiguracja.System.Dyski.Set('H', (f.Dir / "siec").string());
  kat.Otworz(Request("C:\\MUZYKA"));
  kat.Aktualizuj();
  // Only nowy.mp2 is copied: jest.mp2 already exists locally, though its bytes differ, and
  // inny.txt is outside the mask.
  EXPECT_EQ(copies, (std::vector<std::pair<std::string, std::string>>{{"H:\\MUZYKA\\nowy.mp2", "C:\\MUZYKA\\nowy.mp2"}}));
  // The listing is refreshed after the copy and shows both files.
  EXPECT_EQ(kat.LiczbaZbiorow(), 2);
  // With H unmapped, the update only reports the missing folder.
  f.Prog.Konfiguracja.System.Dyski.Clear('H');
  kat.Aktualizuj();
  EXPECT_EQ(f.Operator.Shown.back(), "Informacja: Nie ma katalogu sieciowego: | H:\\MUZYKA");
}

TEST_F(KatalogFixture, ModeCycleSkipsModesWithoutProviders) {
  kat.Otworz(Request("C:"));
  EXPECT_EQ(kat.Tryb(), 1);
  // Without mode providers, the mode cycles 1, 2, 1.
  kat.Wykonaj(kKatTryb);
  EXPECT_EQ(kat.Tryb(), 2);
  kat.Wykonaj(kKatTryb);
  EXPECT_EQ(kat.Tryb(), 1);
  KatStan r = Request("C:");
  r.TrybInformacji = "inf";
  kat.Otworz(r);
  // With TrybInformacji set, two presses from mode 1 reach mode 4.
  kat.Wykonaj(kKatTryb);
  kat.Wykonaj(kKatTryb);
  EXPECT_EQ(kat.Tryb(), 4);
  // Closing stores the current mode in the configuration.
  kat.Zamknij();
  EXPECT_EQ(f.Prog.Konfiguracja.Katalogi.Tryb, 4);
}

// A file's modification time set to noon of a local date.
void SetDate(const std::filesystem::path& file, int year, int month, int day) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = 12;
  // Letting mktime decide daylight saving and using noon keeps the local date intact when the
  // clock shifts by an hour.
  tm.tm_isdst = -1;
  const utimbuf times{std::mktime(&tm), std::mktime(&tm)};
  ASSERT_EQ(::utime(file.c_str(), &times), 0);
}

TEST_F(KatalogFixture, WarningsOnALocalDriveOnly) {
  std::filesystem::create_directories(f.Dir / "stare");
  const char* names[] = {"a.wav", "b.wav", "c.wav"};
  for (const char* n : names) WriteBytes(f.Dir / "stare" / n, "x");
  // b.wav's age in days, 73, is counted to the program's current day.
  SetDate(f.Dir / "stare" / "b.wav", 2026, 10, 1);  // 73 days before the test's 13 December 2026
  SetDate(f.Dir / "stare" / "c.wav", 2026, 12, 1);
  auto& k = f.Prog.Konfiguracja.Katalogi;
  k.MaxNum = 2;
  k.MaxDni = 60;
  kat.Otworz(Request("C:\\STARE"));
  // Three files exceed MaxNum 2 and 73 days exceed MaxDni 60, giving two messages in that order.
  ASSERT_EQ(f.Operator.Shown.size(), 2u);
  EXPECT_EQ(f.Operator.Shown[0],
            "Informacja: Liczba zbiorów w katalogu (3) większa od założonej (2) | Proszę uporządkować katalog");
  EXPECT_EQ(f.Operator.Shown[1],
            "Informacja: Najstarszy zbiór jest sprzed 73 dni (dopuszczalne 60 dni) | Proszę uporządkować katalog");
  // Within the limits nothing is said.
  f.Operator.Shown.clear();
  // A limit equal to the count or the age raises no warning.
  k.MaxNum = 3;
  k.MaxDni = 73;
  kat.Otworz(Request("C:\\STARE"));
  EXPECT_TRUE(f.Operator.Shown.empty());
  // A very old file: the days are shown in at most four digits.
  SetDate(f.Dir / "stare" / "a.wav", 1990, 1, 1);
  // The file from 1990 is older than 9999 days, and the message caps the number there.
  kat.Otworz(Request("C:\\STARE"));
  ASSERT_EQ(f.Operator.Shown.size(), 1u);
  EXPECT_EQ(f.Operator.Shown[0], "Informacja: Najstarszy zbiór jest sprzed 9999 dni (dopuszczalne 73 dni) | "
                                 "Proszę uporządkować katalog");
  // On a network drive the folder is not checked.
  f.Operator.Shown.clear();
  // With DyskOstatni 'C', H is a network drive: its folder is listed without the count or age
  // checks.
  k.DyskOstatni = 'C';
  f.Prog.Konfiguracja.System.Dyski.Set('H', (f.Dir / "stare").string());
  kat.Otworz(Request("H:"));
  EXPECT_EQ(kat.LiczbaZbiorow(), 3);
  EXPECT_TRUE(f.Operator.Shown.empty());
}

}  // namespace
}  // namespace pelorix

/*
 * Tests the build of the recordings database BAZA.BAZ from a scan of mapped drives. The fixture
 * maps C: to the test folder and D: to a subfolder inside it, fills D: with wav and mp3
 * recordings, hidden files, links, a text file and a too-long path, then writes descriptions for
 * two recordings. Each test runs UtworzBaze, ZapiszBaze, CzytajBaze or DatabaseCommand and checks
 * the file's bytes, the table in Prog.Baza, the operator's messages and the event log. Between
 * them the tests cover repeat builds, the command against the window, interruption, refusal,
 * failed writes, missing drives, bad configurations and the 8000-entry limit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <utility>

#include "app/Commands.h"
#include "core/CodePages.h"
#include "library/BazaOperacje.h"
#include "library/BazaSkan.h"
#include "recordings/Descriptions.h"
#include "recordings/RecordingFixture.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"

namespace pelorix {
namespace {

namespace fs = std::filesystem;
using test::WriteBytes;

// A station whose drive D: lies inside drive C: (the test folder), with
// recordings of every kind a scan meets.
struct BazaBudowa : ::testing::Test {
  // The fixture's program is started only at the end of SetUp, after the tree exists, so the
  // configuration given to StartWith can map D: to it.
  test::ProgramFixture f;
  fs::path d;

  void SetUp() override {
    // D: lies inside C:, yet every expected address is a D: form, so the files reachable through
    // C: must not appear a second time.
    d = f.Dir / "d";
    fs::create_directories(d / "Muzyka" / "Rock");
    fs::create_directories(d / ".ukryty");
    // The 529200 given to Audio comes back as a duration of " 0:03" in the table.
    const std::string wav = test::CanonicalWav(test::Audio(44100 * 4 * 3));  // 3 s
    WriteBytes(d / "Muzyka" / "a.wav", wav);
    WriteBytes(d / "Muzyka" / "B.Wav", wav);
    // Neither the hidden file nor anything in the hidden folder is in the expected set of
    // addresses.
    WriteBytes(d / "Muzyka" / ".cichy.wav", wav);
    WriteBytes(d / ".ukryty" / "h.wav", wav);
    std::string mp3;
    // 200 frames of 1152 samples give 230400 samples, and at 44.1 kHz that is about 5.2 s, shown
    // as " 0:05".
    for (int i = 0; i < 200; ++i) mp3 += test::Mp3Frame128();
    WriteBytes(d / "Muzyka" / "Rock" / "c.MP3", mp3);
    WriteBytes(d / "Muzyka" / "notatka.txt", "tekst");
    // This link points back to d, so following it would scan the same tree forever; the expected
    // set shows it is not followed.
    fs::create_directory_symlink("..", d / "Muzyka" / "petla");
    // link.wav is missing from the expected addresses, so a link to a file is not listed either.
    fs::create_symlink(d / "Muzyka" / "a.wav", d / "Muzyka" / "link.wav");
    // "D:\" plus 70 characters plus "\dlugi.wav" makes 83 characters, past the 79 the file allows,
    // so this recording is skipped and counted.
    const std::string deep(70, 'x');
    fs::create_directories(d / deep);
    WriteBytes(d / deep / "dlugi.wav", wav);
    f.StartWith("[Baza nagran]\r\nBazaDyski=C,D\r\n[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\nDyskD=" +
                d.string() + "\r\n");
    // Performers order the table: B.Wav has none and comes first, then a.wav (Abba), then c.MP3
    // (Budka, with nationality POL).
    Opisz("D:\\Muzyka\\a.wav", "Zażółć gęślą", "Abba", "");
    Opisz("D:\\Muzyka\\Rock\\c.MP3", "Rockowy", "Budka", "POL");
  }
  // Reads any existing description first, so only title, performer and nationality change. Texts
  // are stored in the Mazovia code page. The ASSERT ends only this helper, not the calling test.
  void Opisz(const std::string& path, const char* tyt, const char* wyk, const char* nar) {
    SygnalType s;
    s.Adres = path;
    ReadDescription(f.Prog, s, true);
    f.Prog.SygnalOpis.Tyt = Utf8ToMazovia(tyt);
    f.Prog.SygnalOpis.Wyk = Utf8ToMazovia(wyk);
    f.Prog.SygnalOpis.Nar = nar;
    WriteDescription(f.Prog, s);
    ASSERT_EQ(f.Prog.LastIoResult, 0) << path;
  }
  // BAZA.BAZ in the program folder is the file UtworzBaze writes.
  std::string Plik() const { return test::ReadBytes(f.Dir / "BAZA.BAZ"); }
  // A set, so the check ignores table order and any duplicate address collapses.
  std::set<std::string> Adresy() const {
    std::set<std::string> out;
    for (const auto& p : f.Prog.Baza.Pozycje) out.insert(p.Adres);
    return out;
  }
  // True if any shown message contains the text as a substring.
  bool Shown(const std::string& text) const {
    for (const auto& s : f.Operator.Shown)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(BazaBudowa, TwoBuildsOfTheSameTreeWriteTheSameFileWithExactlyTheRecordings) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  const std::string first = Plik();
  EXPECT_EQ(Adresy(), (std::set<std::string>{"D:\\Muzyka\\a.wav", "D:\\Muzyka\\B.Wav", "D:\\Muzyka\\Rock\\c.MP3"}));
  // The path too long for the file is skipped and reported once.
  EXPECT_TRUE(Shown("Pominięto nagrania o ścieżce dłuższej niż 79 znaków: 1"));
  // Performer order: no performer, Abba, Budka.
  EXPECT_EQ(f.Prog.Baza[1].Adres, "D:\\Muzyka\\B.Wav");
  const PozycjaBazy& a = f.Prog.Baza[2];
  EXPECT_EQ(a.Adres, "D:\\Muzyka\\a.wav");
  EXPECT_EQ(a.Tytul, Utf8ToMazovia("Zażółć gęślą"));
  EXPECT_EQ(a.Czas, " 0:03");
  EXPECT_EQ(f.Prog.Baza[3].Narodowosc, "POL");
  EXPECT_EQ(f.Prog.Baza[3].Czas, " 0:05");  // 200 frames of 1152 samples at 44.1 kHz
  EXPECT_TRUE(Shown("Decyzja2: Czy utworzyć bazę nagrań ?"));
  EXPECT_TRUE(Shown("Stan: Szukanie nagrań w: D:\\Muzyka\\Rock"));

  f.Operator.Shown.clear();
  ASSERT_TRUE(UtworzBaze(f.Prog));
  // A second build of the unchanged tree gives the same bytes, so the output does not depend on
  // scan order.
  EXPECT_EQ(Plik(), first);

  // Read back and written again, the file stays byte for byte.
  std::ostringstream out, err;
  const std::string copy = (f.Dir / "KOPIA.BAZ").string();
  // rewrite reads the database and writes it to another file; the copy must match byte for byte.
  ASSERT_EQ(DatabaseCommand({"rewrite", (f.Dir / "BAZA.BAZ").string(), "-o", copy}, out, err), 0) << err.str();
  EXPECT_EQ(test::ReadBytes(copy), first);
}

TEST_F(BazaBudowa, BuildCommandWritesWhatTheWindowBuilds) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  test::KeepCurrentPath keep;
  // build reads its configuration from the current folder; a later test shows that an empty folder
  // gives "no PELORIX.INI".
  fs::current_path(f.Dir.Path());
  std::ostringstream out, err;
  const std::string target = (f.Dir / "CMD.BAZ").string();
  ASSERT_EQ(DatabaseCommand({"build", "--out", target}, out, err), 0) << err.str();
  EXPECT_EQ(test::ReadBytes(target), Plik());
  EXPECT_NE(err.str().find("longer than 79 characters"), std::string::npos);

  std::ostringstream found, none, noneErr;
  // The lower-case "zaż" finds "Zażółć", and a TSV line holds title, time and address in that
  // order.
  ASSERT_EQ(DatabaseCommand({"search", target, "--title", "zaż", "--tsv"}, found, err), 0);
  EXPECT_NE(found.str().find("Zażółć gęślą\t 0:03\tD:\\Muzyka\\a.wav"), std::string::npos) << found.str();
  EXPECT_EQ(found.str().find("Budka"), std::string::npos);
  std::ostringstream pol;
  ASSERT_EQ(DatabaseCommand({"search", target, "--nationality", "POL - polski"}, pol, err), 0);
  EXPECT_NE(pol.str().find("c.MP3"), std::string::npos);
  EXPECT_EQ(pol.str().find("a.wav"), std::string::npos);
  // A search with no match exits 1 and reports on the error stream.
  EXPECT_EQ(DatabaseCommand({"search", target, "--performer", "nikt"}, none, noneErr), 1);
  EXPECT_NE(noneErr.str().find("Nie znaleziono nagrań"), std::string::npos);

  std::ostringstream byTime;
  ASSERT_EQ(DatabaseCommand({"show", target, "--order", "time"}, byTime, err), 0);
  // Ordered by time, the 3 s a.wav comes before the 5 s c.MP3.
  EXPECT_LT(byTime.str().find("a.wav"), byTime.str().find("c.MP3"));
}

TEST_F(BazaBudowa, InterruptedBuildLeavesTableAndFileAsTheyWere) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  const std::string before = Plik();
  const auto entries = f.Prog.Baza.Pozycje;
  fs::remove(d / "Muzyka" / "B.Wav");
  // The operator interrupts at the first chance, so the rescan without B.Wav is dropped: the table
  // keeps its old entries and the changed flag stays clear.
  f.Operator.InterruptAfter = 0;
  EXPECT_FALSE(UtworzBaze(f.Prog));
  EXPECT_TRUE(Shown("Informacja: Przerwano tworzenie bazy nagrań"));
  EXPECT_EQ(f.Prog.Baza.Pozycje, entries);
  EXPECT_FALSE(f.Prog.Baza.BazaZmieniona);
  // A later write (as after a delete in the window) still writes the good table.
  f.Prog.Baza.BazaZmieniona = true;
  ASSERT_TRUE(ZapiszBaze(f.Prog));
  EXPECT_EQ(Plik(), before);
}

TEST_F(BazaBudowa, NoBuildWhileOnAirOrWhenRefused) {
  // While a player is on air the build is refused before any question is shown.
  f.Prog.Lista.NaAntenie[2] = true;
  EXPECT_FALSE(UtworzBaze(f.Prog));
  EXPECT_TRUE(f.Operator.Shown.empty());
  f.Prog.Lista.NaAntenie[2] = false;
  // Answering no to the confirmation question leaves no file behind.
  f.Operator.Say(kKodNie);
  EXPECT_FALSE(UtworzBaze(f.Prog));
  EXPECT_FALSE(fs::exists(f.Dir / "BAZA.BAZ"));
}

TEST_F(BazaBudowa, FailedWriteKeepsTheOldFileAndSaysSo) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  const std::string before = Plik();
  // The target's folder turned into a file: the temporary file cannot be made.
  f.Prog.Konfiguracja.Baza.BazaZbior = f.Prog.KatalogProgramu + "\\BAZA.BAZ\\X.BAZ";
  f.Prog.Baza.BazaZmieniona = true;
  f.Operator.Shown.clear();
  EXPECT_FALSE(ZapiszBaze(f.Prog));
  EXPECT_TRUE(f.Prog.Baza.BazaZmieniona);
  ASSERT_FALSE(f.Operator.Shown.empty());
  EXPECT_EQ(f.Operator.Shown.back().rfind("Błąd: ", 0), 0u) << f.Operator.Shown.back();
  EXPECT_EQ(Plik(), before);
}

TEST_F(BazaBudowa, MissingFileIsReportedAndNoSecondBuildRunsInsideOne) {
  EXPECT_FALSE(CzytajBaze(f.Prog));
  EXPECT_TRUE(Shown("Informacja: Nie znaleziono bazy nagrań | " + Cp1250ToUtf8(f.Prog.KatalogProgramu) + "\\BAZA.BAZ"));
  EXPECT_FALSE(f.Prog.Baza.BazaWczytana);
  bool inner = true;
  // The progress hook starts a second build inside the running one. That build must return false,
  // and BudowaTrwa must be clear once the outer build ends.
  f.Operator.WhileProgress = [&] {
    if (inner) inner = UtworzBaze(f.Prog);
  };
  ASSERT_TRUE(UtworzBaze(f.Prog));
  f.Operator.WhileProgress = nullptr;
  EXPECT_FALSE(inner);
  EXPECT_FALSE(f.Prog.Baza.BudowaTrwa);
  EXPECT_EQ(f.Prog.Baza.Liczba(), 3);
}

// A drive that is missing, not mounted or unreadable is reported, and the
// database that has its recordings is not replaced by one without them.
TEST_F(BazaBudowa, AMissingDriveIsReportedAndNeverEmptiesTheDatabase) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  const std::string before = Plik();
  const auto entries = f.Prog.Baza.Pozycje;
  test::TempDir elsewhere;
  const fs::path away = elsewhere / "odmontowany";
  // After the move, D: maps to a path that no longer exists.
  fs::rename(d, away);
  f.Operator.Shown.clear();
  EXPECT_FALSE(UtworzBaze(f.Prog));
  // The message carries the mapped path and the system's error text.
  EXPECT_TRUE(Shown("Błąd: Nie można odczytać dysku D: |  (" + d.string() + ": No such file or directory)"));
  EXPECT_TRUE(Shown("Na dysku D: nie znaleziono nagrań, a w bazie jest ich 3"));
  EXPECT_EQ(Plik(), before);
  EXPECT_EQ(f.Prog.Baza.Pozycje, entries);
  const std::string log = test::ReadBytes(f.Prog.Log.File());
  EXPECT_NE(log.find(T("Nie można odczytać dysku D:")), std::string::npos) << log;
  EXPECT_NE(log.find(T("Baza nagrań nie została zastąpiona")), std::string::npos);

  // The command says so on its error output, exits 1 and keeps the file.
  test::KeepCurrentPath keep;
  fs::current_path(f.Dir.Path());
  std::ostringstream out, err;
  EXPECT_EQ(DatabaseCommand({"build", "--out", (f.Dir / "BAZA.BAZ").string()}, out, err), 1);
  EXPECT_NE(err.str().find("Nie można odczytać dysku D:"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("is kept as it was"), std::string::npos) << err.str();
  EXPECT_EQ(Plik(), before);

  // A drive there but emptied (an empty mount point) keeps it too.
  fs::create_directory(d);
  f.Operator.Shown.clear();
  EXPECT_FALSE(UtworzBaze(f.Prog));
  EXPECT_FALSE(Shown("Nie można odczytać dysku"));
  EXPECT_TRUE(Shown("Na dysku D: nie znaleziono nagrań, a w bazie jest ich 3"));
  EXPECT_EQ(Plik(), before);

  // Back in place, the build replaces the file again.
  fs::remove(d);
  fs::rename(away, d);
  EXPECT_TRUE(UtworzBaze(f.Prog));
  EXPECT_EQ(Plik(), before);
}

TEST_F(BazaBudowa, BuildCommandRefusesWithoutAConfigurationOrMappedDrives) {
  test::KeepCurrentPath keep;
  const fs::path empty = f.Dir / "pusty";
  fs::create_directory(empty);
  fs::current_path(empty);
  std::ostringstream out, err;
  // Each refusal here exits 2 and writes no file.
  EXPECT_EQ(DatabaseCommand({"build"}, out, err), 2);
  EXPECT_NE(err.str().find("no PELORIX.INI"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(empty / "BAZA.BAZ"));
  WriteBytes(empty / "inny.ini", "[Baza nagran]\r\nBazaDyski=C\r\n");
  std::ostringstream err2;
  EXPECT_EQ(DatabaseCommand({"build", "--config", (empty / "inny.ini").string()}, out, err2), 2);
  EXPECT_NE(err2.str().find("is not the program's configuration file"), std::string::npos) << err2.str();
  // An accepted configuration without a drive map would scan "/" as C:.
  WriteBytes(empty / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Baza nagran]\r\nBazaDyski=C\r\n");
  std::ostringstream err3;
  EXPECT_EQ(DatabaseCommand({"build"}, out, err3), 2);
  EXPECT_NE(err3.str().find("maps none of the drives to scan"), std::string::npos) << err3.str();
  EXPECT_FALSE(fs::exists(empty / "BAZA.BAZ"));
  EXPECT_TRUE(out.str().empty());
}

// More recordings than a database holds: the first 8000 are kept and the
// rest counted, with the folders they are in.
TEST_F(BazaBudowa, RecordingsBeyond8000AreCountedAndTheirFoldersNamed) {
  const fs::path many = f.Dir / "many";
  fs::create_directories(many / "A");
  fs::create_directories(many / "B");
  const fs::path first = many / "A" / "00000.wav";
  WriteBytes(first, test::CanonicalWav(test::Audio(400)));
  // That makes 8004 files: 00000 plus 8003 hard links, which keep disk use at one file. A holds
  // 00000 to 07997 (7998 files) and B holds 07998 to 08003 (6 files). The first 8000 take all of A
  // and 2 of B, so the 4 skipped are all in E:\B.
  for (int i = 1; i < 8004; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.wav", i);
    fs::create_hard_link(first, many / (i < 7998 ? "A" : "B") / name);
  }
  f.StartWith("[Baza nagran]\r\nBazaDyski=E\r\n[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\nDyskE=" +
              many.string() + "\r\n");
  f.Operator.Shown.clear();
  ASSERT_TRUE(UtworzBaze(f.Prog, false));
  EXPECT_EQ(f.Prog.Baza.Liczba(), 8000);
  EXPECT_TRUE(Shown("Znaleziono nagrań: 8004, w bazie mieści się 8000, pominięto: 4 | Pominięte są w: E:\\B"));
  const std::string log = test::ReadBytes(f.Prog.Log.File());
  EXPECT_NE(log.find(T("pominięto: 4")), std::string::npos);

  test::KeepCurrentPath keep;
  fs::current_path(f.Dir.Path());
  std::ostringstream out, err;
  EXPECT_EQ(DatabaseCommand({"build", "--out", (f.Dir / "CMD.BAZ").string()}, out, err), 0) << err.str();
  EXPECT_NE(err.str().find("Znaleziono nagrań: 8004, w bazie mieści się 8000, pominięto: 4: Pominięte są w: E:\\B"),
            std::string::npos)
      << err.str();
}

TEST(BazaSkan, DrivesAndTypesOfTheSettings) {
  // "C-Z" marks only C and Z (indices 2 and 25), not the letters between them.
  const auto marked = DyskiBazy("C-Z");
  for (int i = 0; i < 26; ++i) EXPECT_EQ(marked[static_cast<size_t>(i)], i == 2 || i == 25) << char('A' + i);
  // Index 8 is I; lower-case letters are accepted.
  EXPECT_EQ(DyskiBazy("c,d,i,m")[8], true);
  // The empty entry is dropped and ".mp3" is upper-cased.
  EXPECT_EQ(TypyBazy(".WAV:.MP2::.mp3"), (std::vector<std::string>{".WAV", ".MP2", ".MP3"}));
  // Seven types are given but only six are returned.
  EXPECT_EQ(TypyBazy(".A:.B:.C:.D:.E:.F:.G").size(), 6u);
}

}  // namespace
}  // namespace pelorix

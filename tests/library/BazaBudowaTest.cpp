#include <gtest/gtest.h>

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
  test::ProgramFixture f;
  fs::path d;

  void SetUp() override {
    d = f.Dir / "d";
    fs::create_directories(d / "Muzyka" / "Rock");
    fs::create_directories(d / ".ukryty");
    const std::string wav = test::CanonicalWav(test::Audio(44100 * 4 * 3));  // 3 s
    WriteBytes(d / "Muzyka" / "a.wav", wav);
    WriteBytes(d / "Muzyka" / "B.Wav", wav);
    WriteBytes(d / "Muzyka" / ".cichy.wav", wav);
    WriteBytes(d / ".ukryty" / "h.wav", wav);
    std::string mp3;
    for (int i = 0; i < 200; ++i) mp3 += test::Mp3Frame128();
    WriteBytes(d / "Muzyka" / "Rock" / "c.MP3", mp3);
    WriteBytes(d / "Muzyka" / "notatka.txt", "tekst");
    fs::create_directory_symlink("..", d / "Muzyka" / "petla");
    fs::create_symlink(d / "Muzyka" / "a.wav", d / "Muzyka" / "link.wav");
    const std::string deep(70, 'x');
    fs::create_directories(d / deep);
    WriteBytes(d / deep / "dlugi.wav", wav);
    f.StartWith("[Baza nagran]\r\nBazaDyski=C,D\r\n[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\nDyskD=" +
                d.string() + "\r\n");
    Opisz("D:\\Muzyka\\a.wav", "Zażółć gęślą", "Abba", "");
    Opisz("D:\\Muzyka\\Rock\\c.MP3", "Rockowy", "Budka", "POL");
  }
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
  std::string Plik() const { return test::ReadBytes(f.Dir / "BAZA.BAZ"); }
  std::set<std::string> Adresy() const {
    std::set<std::string> out;
    for (const auto& p : f.Prog.Baza.Pozycje) out.insert(p.Adres);
    return out;
  }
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
  EXPECT_EQ(Plik(), first);

  // Read back and written again, the file stays byte for byte.
  std::ostringstream out, err;
  const std::string copy = (f.Dir / "KOPIA.BAZ").string();
  ASSERT_EQ(DatabaseCommand({"rewrite", (f.Dir / "BAZA.BAZ").string(), "-o", copy}, out, err), 0) << err.str();
  EXPECT_EQ(test::ReadBytes(copy), first);
}

TEST_F(BazaBudowa, BuildCommandWritesWhatTheWindowBuilds) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  test::KeepCurrentPath keep;
  fs::current_path(f.Dir.Path());
  std::ostringstream out, err;
  const std::string target = (f.Dir / "CMD.BAZ").string();
  ASSERT_EQ(DatabaseCommand({"build", "--out", target}, out, err), 0) << err.str();
  EXPECT_EQ(test::ReadBytes(target), Plik());
  EXPECT_NE(err.str().find("longer than 79 characters"), std::string::npos);

  std::ostringstream found, none, noneErr;
  ASSERT_EQ(DatabaseCommand({"search", target, "--title", "zaż", "--tsv"}, found, err), 0);
  EXPECT_NE(found.str().find("Zażółć gęślą\t 0:03\tD:\\Muzyka\\a.wav"), std::string::npos) << found.str();
  EXPECT_EQ(found.str().find("Budka"), std::string::npos);
  std::ostringstream pol;
  ASSERT_EQ(DatabaseCommand({"search", target, "--nationality", "POL - polski"}, pol, err), 0);
  EXPECT_NE(pol.str().find("c.MP3"), std::string::npos);
  EXPECT_EQ(pol.str().find("a.wav"), std::string::npos);
  EXPECT_EQ(DatabaseCommand({"search", target, "--performer", "nikt"}, none, noneErr), 1);
  EXPECT_NE(noneErr.str().find("Nie znaleziono nagrań"), std::string::npos);

  std::ostringstream byTime;
  ASSERT_EQ(DatabaseCommand({"show", target, "--order", "time"}, byTime, err), 0);
  EXPECT_LT(byTime.str().find("a.wav"), byTime.str().find("c.MP3"));
}

TEST_F(BazaBudowa, InterruptedBuildLeavesTableAndFileAsTheyWere) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  const std::string before = Plik();
  const auto entries = f.Prog.Baza.Pozycje;
  fs::remove(d / "Muzyka" / "B.Wav");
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
  f.Prog.Lista.NaAntenie[2] = true;
  EXPECT_FALSE(UtworzBaze(f.Prog));
  EXPECT_TRUE(f.Operator.Shown.empty());
  f.Prog.Lista.NaAntenie[2] = false;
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

TEST_F(BazaBudowa, MissingFileIsReportedAndEmissionsAreCountedInTheFile) {
  EXPECT_FALSE(CzytajBaze(f.Prog));
  EXPECT_TRUE(Shown("Informacja: Nie znaleziono bazy nagrań | " + Cp1250ToUtf8(f.Prog.KatalogProgramu) + "\\BAZA.BAZ"));
  EXPECT_FALSE(f.Prog.Baza.BazaWczytana);
  ZliczEmisje(f.Prog, "D:\\MUZYKA\\A.WAV");  // no database: nothing happens
  EXPECT_FALSE(fs::exists(f.Dir / "BAZA.BAZ"));

  ASSERT_TRUE(UtworzBaze(f.Prog));
  f.Prog.Baza = BazaNagran{};  // not read yet: the count reads the file first
  ZliczEmisje(f.Prog, "D:\\MUZYKA\\A.WAV");
  ZliczEmisje(f.Prog, "D:\\MUZYKA\\A.WAV");
  ZliczEmisje(f.Prog, "D:\\INNY.WAV");
  BazaNagran b;
  b.Czytaj(Plik());
  for (const auto& p : b.Pozycje) EXPECT_EQ(p.Emisji, p.Adres == "D:\\Muzyka\\a.wav" ? 2 : 0) << p.Adres;
}

TEST_F(BazaBudowa, EmissionCountedWhileABuildRunsIsKeptByTheBuiltTable) {
  ASSERT_TRUE(UtworzBaze(f.Prog));
  // The engine counts one emission while the drives are scanned, and one
  // while the found entries are sorted.
  bool scan = false, sort = false;
  f.Operator.WhileProgress = [&] {
    bool& once = f.Operator.Shown.back().find("Sortowanie wg tytułów") != std::string::npos ? sort : scan;
    if (std::exchange(once, true)) return;
    ZliczEmisje(f.Prog, "D:\\MUZYKA\\A.WAV");
    EXPECT_FALSE(UtworzBaze(f.Prog));  // no second build inside the running one
  };
  ASSERT_TRUE(UtworzBaze(f.Prog));
  f.Operator.WhileProgress = nullptr;
  const auto emisje = [](const BazaNagran& b) {
    for (const auto& p : b.Pozycje)
      if (p.Adres == "D:\\Muzyka\\a.wav") return static_cast<int>(p.Emisji);
    return -1;
  };
  ASSERT_TRUE(scan && sort);
  EXPECT_EQ(emisje(f.Prog.Baza), 2);
  BazaNagran file;
  file.Czytaj(Plik());
  EXPECT_EQ(emisje(file), 2);
  EXPECT_FALSE(f.Prog.Baza.EmisjeWBudowie);

  // Counted during a build that is interrupted: the old table keeps it.
  bool counted = false;
  f.Operator.WhileProgress = [&] {
    if (!std::exchange(counted, true)) ZliczEmisje(f.Prog, "D:\\MUZYKA\\A.WAV");
  };
  f.Operator.InterruptAfter = 0;
  EXPECT_FALSE(UtworzBaze(f.Prog));
  f.Operator.WhileProgress = nullptr;
  EXPECT_EQ(emisje(f.Prog.Baza), 3);
  file.Czytaj(Plik());
  EXPECT_EQ(emisje(file), 3);
  EXPECT_FALSE(f.Prog.Baza.EmisjeWBudowie);
}

TEST(BazaSkan, DrivesAndTypesOfTheSettings) {
  const auto marked = DyskiBazy("C-Z");
  for (int i = 0; i < 26; ++i) EXPECT_EQ(marked[static_cast<size_t>(i)], i == 2 || i == 25) << char('A' + i);
  EXPECT_EQ(DyskiBazy("c,d,i,m")[8], true);
  EXPECT_EQ(TypyBazy(".WAV:.MP2::.mp3"), (std::vector<std::string>{".WAV", ".MP2", ".MP3"}));
  EXPECT_EQ(TypyBazy(".A:.B:.C:.D:.E:.F:.G").size(), 6u);
}

}  // namespace
}  // namespace pelorix

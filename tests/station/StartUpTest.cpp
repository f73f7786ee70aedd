/*
 * Tests the program's start through ProgramFixture. The event log is emptied and gets its start
 * lines, and the configuration file is accepted only when it names the program. A first argument
 * can name another configuration file, and the program folder gets a drive letter from the drive
 * map. Paths are compared in logical form, a drive letter with backslashes, in code page 1250.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "support/ProgramFixture.h"

namespace pelorix {
namespace {

using test::ProgramFixture;
using test::ReadBytes;
using test::WriteBytes;

TEST(StartUp, EventLogIsEmptiedAndGetsTheStartLines) {
  ProgramFixture f;
  // The stale line from the previous run must not survive the start.
  WriteBytes(f.Dir / "PELORIX.LOG", "old run\r\n");
  f.StartWith("");
  const std::string folder = Utf8ToCp1250(f.Dir.Path().string());
  std::string expected_folder = "C:";
  // Without a drive map, C stands for the root /, so the logical folder is C: followed by the path
  // with each slash turned into a backslash. For example, /tmp/x gives C:\tmp\x.
  for (char c : folder) expected_folder += c == '/' ? '\\' : c;
  EXPECT_EQ(f.Prog.KatalogProgramu, expected_folder);
  EXPECT_EQ(ReadBytes(f.Dir / "PELORIX.LOG"),
            "10:00:00->  Uruchomienie programu Pelorix wersja 1.0\r\n"
            "10:00:00->  Katalog pocz\xB9tkowy: " + expected_folder + "\r\n"
            "10:00:00->  Zbior konfiguracyjny: " + expected_folder + "\\PELORIX.INI\r\n");
  // A later ZapiszLog appends a line with the same time prefix the fixture's clock gives the start
  // lines.
  f.Prog.Log.ZapiszLog("dalej");
  EXPECT_NE(ReadBytes(f.Dir / "PELORIX.LOG").find("10:00:00->  dalej\r\n"), std::string::npos);
}

TEST(StartUp, ForeignOrMissingConfigurationLeavesDefaults) {
  // The program name is matched without regard to letter case. A missing name, another program's
  // name and binary data are all refused, and none of them shows the operator anything.
  const struct {
    const char* name;
    const char* file;
    bool accepted;
  } cases[] = {
      {"name in lower case", "[Nazwa programu]\r\nNazwa=pelorix\r\n[Emisja MIX]\r\nPoziom0=-4\r\n", true},
      {"name missing", "[Nazwa programu]\r\n[Emisja MIX]\r\nPoziom0=-4\r\n", false},
      {"another program", "[Nazwa programu]\r\nNazwa=Selector\r\n[Emisja MIX]\r\nPoziom0=-4\r\n", false},
      {"binary garbage", "\x01\xFF[\x00\x80=\x1A\r\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    WriteBytes(f.Dir / "PELORIX.INI", c.file);
    f.Start();
    EXPECT_EQ(f.Prog.KonfiguracjaPrzyjeta, c.accepted);
    // A refused file leaves every value at its default, so Poziom0 is 0, and the log names the
    // configuration file only when it was accepted.
    EXPECT_EQ(f.Prog.Konfiguracja.Emisja.Poziom0, c.accepted ? -4 : 0);
    EXPECT_EQ(ReadBytes(f.Prog.Log.File()).find("Zbior konfiguracyjny") != std::string::npos, c.accepted);
    EXPECT_TRUE(f.Operator.Shown.empty());
  }
  // With no file at all the defaults apply, for example CzasCross 3000 and SingleDyskiKopiowanie
  // H.
  ProgramFixture none;
  none.Start();
  EXPECT_FALSE(none.Prog.KonfiguracjaPrzyjeta);
  EXPECT_EQ(none.Prog.Konfiguracja.Emisja.CzasCross, 3000);
  EXPECT_EQ(none.Prog.Konfiguracja.Emisja.SingleDyskiKopiowanie, "H");
}

TEST(StartUp, FirstArgumentOfFiveCharactersNamesTheConfiguration) {
  ProgramFixture f;
  WriteBytes(f.Dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nPoziom0=-1\r\n");
  WriteBytes(f.Dir / "inna" / "studio2.ini", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nPoziom0=-2\r\n");
  WriteBytes(f.Dir / "a.in", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nPoziom0=-3\r\n");

  f.Start({"a.in"});  // four characters: ignored
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.Poziom0, -1);
  EXPECT_EQ(f.Prog.PlikKonfiguracji, f.Logical("PELORIX.INI"));

  // A host path is turned into its logical form, so PlikKonfiguracji reads inna\studio2.ini under
  // the program folder.
  f.Start({(f.Dir / "inna" / "studio2.ini").string()});
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.Poziom0, -2);
  EXPECT_EQ(f.Prog.PlikKonfiguracji, f.Logical("inna\\studio2.ini"));

  // A relative argument counts from the working folder; a logical one
  // goes through the drive map.
  f.Start({"inna/studio2.ini"});
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.Poziom0, -2);
  f.Start({f.Logical("INNA\\STUDIO2.INI")});
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.Poziom0, -2);
}

TEST(StartUp, AMissingConfigurationFileNamedIsLogged) {
  ProgramFixture f;
  // A named file that is missing leaves the defaults in place and writes one log line with its
  // logical name.
  f.Start({"BRAK.INI"});
  EXPECT_FALSE(f.Prog.KonfiguracjaPrzyjeta);
  const std::string log = ReadBytes(f.Prog.Log.File());
  EXPECT_NE(log.find("Brak zbioru konfiguracyjnego: " + f.Logical("BRAK.INI") + "\r\n"), std::string::npos) << log;
  // PELORIX.INI missing where nothing was named is the ordinary first start: no line.
  ProgramFixture plain;
  plain.Start();
  EXPECT_EQ(ReadBytes(plain.Prog.Log.File()).find("Brak zbioru"), std::string::npos);
}

TEST(StartUp, DriveRootLosesItsBackslash) {
  ProgramFixture f;
  // DyskC points at the fixture folder itself, so the program folder is the drive root: C: with no
  // trailing backslash, which makes the configuration file C:\PELORIX.INI. The log file is still
  // at its real host path.
  f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\nDyskH=" + (f.Dir / "siec").string() + "\r\n");
  EXPECT_EQ(f.Prog.KatalogProgramu, "C:");
  EXPECT_EQ(f.Prog.PlikKonfiguracji, "C:\\PELORIX.INI");
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.KatHST, "C:");
  EXPECT_EQ(f.Prog.Dyski().Folder('H'), (f.Dir / "siec").string());
  EXPECT_EQ(f.Prog.Log.File(), f.Dir / "Pelorix.LOG");
  EXPECT_NE(ReadBytes(f.Prog.Log.File()).find("Katalog pocz\xB9tkowy: C:\r\n"), std::string::npos);
}

// C points to a folder that does not exist and D points to siec, and neither holds the working
// folder. E, the next free letter, is mapped to / for this run, so the program folder becomes E:
// followed by the full host path.
TEST(StartUp, WorkingFolderOutsideEveryDriveKeepsTheStationsMap) {
  ProgramFixture f;
  const std::string siec = (f.Dir / "siec").string();
  f.StartWith("[System]\r\nDyskC=/nie/ma/takiego/katalogu\r\nDyskD=" + siec +
              "\r\n[Emisja MIX]\r\nPoziom0=-5\r\n");
  // The map stays; the folder gets the first free drive for this run.
  EXPECT_EQ(f.Prog.Dyski().Folder('C'), "/nie/ma/takiego/katalogu");
  EXPECT_EQ(f.Prog.Dyski().Folder('D'), siec);
  EXPECT_EQ(f.Prog.Dyski().Folder('E'), "/");
  EXPECT_EQ(f.Prog.KatalogProgramu.rfind("E:\\", 0), 0u) << f.Prog.KatalogProgramu;
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.Poziom0, -5);
  EXPECT_NE(ReadBytes(f.Prog.Log.File()).find("poza dyskami"), std::string::npos);
  // A rewrite keeps the station's drives and leaves the run's own out.
  ASSERT_FALSE(f.Prog.Konfiguracja.Rewrite(f.Dir / "NOWY.INI", f.Prog.Foldery()));
  const std::string file = ReadBytes(f.Dir / "NOWY.INI");
  // The drives read from the file are written back exactly as they were read.
  EXPECT_NE(file.find("\r\nDyskC=/nie/ma/takiego/katalogu\r\n"), std::string::npos);
  EXPECT_NE(file.find("\r\nDyskD=" + siec + "\r\n"), std::string::npos);
  EXPECT_EQ(file.find("DyskE="), std::string::npos);
}

}  // namespace
}  // namespace pelorix

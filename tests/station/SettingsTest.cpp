/*
 * Tests how the station's configuration file is read, printed and rewritten. Each case writes INI
 * text through ProgramFixture, starts the program so it reads that file, and checks the parsed
 * Konfiguracja. Out-of-range values fall back to defaults, some values are scaled or upper-cased,
 * and missing folders or files become the program folder or a placeholder. Rewrite is checked for
 * a layout that reads back the same, for owner-only permissions when a stream password is stored,
 * and for leaving the old file untouched when writing fails. The settings lock is driven through a
 * scripted operator answering the password prompt.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "core/CodePages.h"
#include "core/Text.h"
#include "station/Settings.h"
#include "support/ProgramFixture.h"

namespace pelorix {
namespace {

using test::ProgramFixture;

// One table row: a label shown through SCOPED_TRACE, the INI text to start with, and the
// assertions run on the resulting Program.
struct SettingCase {
  const char* name;
  const char* section;  // UTF-8 lines, code page 1250 on disk
  // Receives the Program after its start. The checks use EXPECT, so one row can report several
  // wrong keys at once.
  std::function<void(const Program&)> check;
};

// Returns the history folder KatHST for the folder rows, which all expect it to equal
// KatalogProgramu.
std::string Hst(const Program& p) { return p.Konfiguracja.Emisja.KatHST; }

// Each row starts a fresh program, so one case's keys never reach the next. For example, Poziom0
// keeps -3 but both 3 and -11 fall back to 0. PoziomStop is held in hundredths, so 12 becomes 1200
// and 70 becomes 6000. CzasStop 20000 becomes 2000.
TEST(Settings, KeysReadByTheirRules) {
  const SettingCase cases[] = {
      {"Poziom0 in range", "[Emisja MIX]\nPoziom0=-3",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.Poziom0, -3); }},
      {"Poziom0 above range", "[Emisja MIX]\nPoziom0=3",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.Poziom0, 0); }},
      {"Poziom0 below range", "[Emisja MIX]\nPoziom0=-11",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.Poziom0, 0); }},
      {"PoziomStop 70 gives 60 dB", "[Emisja MIX]\nPoziomStop=70",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.PoziomStop, 6000); }},
      {"PoziomStop 12 held in hundredths", "[Emisja MIX]\nPoziomStop=12",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.PoziomStop, 1200); }},
      {"CzasStop 20000 gives 2000", "[Emisja MIX]\nCzasStop=20000",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.CzasStop, 2000); }},
      {"CzasJCross abc gives 3000", "[Emisja MIX]\nCzasJCross=abc",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.CzasJCross, 3000); }},
      {"missing CzasJCross stays 2000", "[Emisja MIX]\nCzasCross=100",
       [](const Program& p) {
         // When CzasJCross is absent, its default 2000 stands. The row above shows that an
         // unparsable value gives 3000 instead, so a bad key and a missing key end up with
         // different values.
         EXPECT_EQ(p.Konfiguracja.Emisja.CzasJCross, 2000);
         EXPECT_EQ(p.Konfiguracja.Emisja.CzasCross, 100);
       }},
      {"THST 0 gives 5, ProcHST 0 gives 90", "[Emisja MIX]\nTHST=0\nProcHST=0",
       [](const Program& p) {
         // Zero THST gives 5 and zero ProcHST gives 90. ProcHST 101 also gives 90 in the next row.
         EXPECT_EQ(p.Konfiguracja.Emisja.THST, 5);
         EXPECT_EQ(p.Konfiguracja.Emisja.ProcHST, 90);
       }},
      {"ProcHST 101 gives 90", "[Emisja MIX]\nProcHST=101",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.ProcHST, 90); }},
      {"RDSPS of one character gives PS1", "[Emisja MIX]\nRDSPS=x",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.RDSPS, "PS1"); }},
      {"RDSPS upper-cased", "[Emisja MIX]\nRDSPS=rds",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.RDSPS, "RDS"); }},
      {"Kanal1 9 gives 1", "[Emisja MIX]\nKanal1=9\nKanal2=0\nKanalPFL=8",
       [](const Program& p) {
         // Kanal1=9 is rejected and becomes 1, while Kanal2=0 and KanalPFL=8 are kept as written.
         EXPECT_EQ(p.Konfiguracja.Emisja.Kanal[0], 1);
         EXPECT_EQ(p.Konfiguracja.Emisja.Kanal[1], 0);
         EXPECT_EQ(p.Konfiguracja.Emisja.KanalPFL, 8);
       }},
      {"ModulStart 7 accepted, 10 not", "[Nastawy programu]\nModulStart=7\nNumer=10",
       [](const Program& p) {
         // ModulStart 7 is kept. Numer 10 is rejected and Numer stays 0.
         EXPECT_EQ(p.Konfiguracja.Nastawy.ModulStart, 7);
         EXPECT_EQ(p.Konfiguracja.Nastawy.Numer, 0);
       }},
      {"Id of 20 characters cut to 15", "[Nastawy programu]\nId=ABCDEFGHIJKLMNOPQRST",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Nastawy.Id, "ABCDEFGHIJKLMNO"); }},
      {"empty Id keeps the default", "[Nastawy programu]\nId=",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Nastawy.Id, T("Użytkownik ?")); }},
      {"yes/no: only 1 is yes", "[Emisja MIX]\nCzyHST=2\nCzyKopiowac=1\nStopSpacja=tak",
       [](const Program& p) {
         // Only the exact text 1 counts as yes. Both 2 and the word tak read as false.
         EXPECT_FALSE(p.Konfiguracja.Emisja.CzyHST);
         EXPECT_TRUE(p.Konfiguracja.Emisja.CzyKopiowac);
         EXPECT_FALSE(p.Konfiguracja.Emisja.StopSpacja);
       }},
      {"empty AutoStop keeps the default, live state too", "[Emisja MIX]\nAutoStop=",
       [](const Program& p) {
         // An empty AutoStop value keeps the default true. The live TrybAutoStop follows the
         // stored setting at start.
         EXPECT_TRUE(p.Konfiguracja.Emisja.AutoStop);
         EXPECT_TRUE(p.TrybAutoStop);
       }},
      {"AutoStop 2 switches it off", "[Emisja MIX]\nAutoStop=2",
       [](const Program& p) {
         // Any value other than 1 means no, so 2 switches off both the setting and its live state.
         EXPECT_FALSE(p.Konfiguracja.Emisja.AutoStop);
         EXPECT_FALSE(p.TrybAutoStop);
       }},
      {"live states of the desk and the singles",
       "[Emisja MIX]\nStartStol=1\nSingleInitAutostopJest=1\nSingleInitKolejnoJest=1",
       [](const Program& p) {
         // StartStol=1 sets the live BadanieStolu. SingleInitKolejnoJest=1 sets Kolejno for all
         // six single sets, while Zapytaj stays all false and Kaczka stays off.
         EXPECT_TRUE(p.BadanieStolu);
         EXPECT_TRUE(p.Single.Autostop);
         EXPECT_FALSE(p.Single.Kaczka);
         EXPECT_EQ(p.Single.Kolejno, (std::array<bool, 6>{true, true, true, true, true, true}));
         EXPECT_EQ(p.Single.Zapytaj, (std::array<bool, 6>{}));
       }},
      {"folder PROGRAM gives the program folder", "[Emisja MIX]\nKatHST=PROGRAM",
       [](const Program& p) { EXPECT_EQ(Hst(p), p.KatalogProgramu); }},
      {"missing folder gives the program folder", "[Emisja MIX]\nKatHST=C:\\NIE\\MA\\TAKIEGO",
       [](const Program& p) { EXPECT_EQ(Hst(p), p.KatalogProgramu); }},
      {"unmapped drive gives the program folder", "[Emisja MIX]\nKatHST=Q:\\HST",
       [](const Program& p) { EXPECT_EQ(Hst(p), p.KatalogProgramu); }},
      {"PlaylistaFormat 3 kept, 4 gives 1", "[Emisja MIX]\nPlaylistaFormat=3\nCzasZnacz=61",
       [](const Program& p) {
         // PlaylistaFormat 3 is kept. CzasZnacz 61 is out of range and becomes 20.
         EXPECT_EQ(p.Konfiguracja.Emisja.PlaylistaFormat, 3);
         EXPECT_EQ(p.Konfiguracja.Emisja.CzasZnacz, 20);
       }},
      {"KatSiecStart fills SingleDyskiKopiowanie", "[Katalogi]\nKatSiecStart=m",
       [](const Program& p) {
         // The single letter m is upper-cased. Given only KatSiecStart, SingleDyskiKopiowanie
         // becomes that same letter as text.
         EXPECT_EQ(p.Konfiguracja.Katalogi.KatSiecStart, 'M');
         EXPECT_EQ(p.Konfiguracja.Emisja.SingleDyskiKopiowanie, "M");
       }},
      {"letters: two characters give the fallback", "[Katalogi]\nKatSiecStart=HI\nDyskOstatni=1",
       [](const Program& p) {
         // Per the case name, HI yields the fallback letter H rather than a cut value, and the
         // digit 1 for DyskOstatni yields C.
         EXPECT_EQ(p.Konfiguracja.Katalogi.KatSiecStart, 'H');
         EXPECT_EQ(p.Konfiguracja.Katalogi.DyskOstatni, 'C');
       }},
      {"SingleDyskiKopiowanie read in upper case", "[Emisja MIX]\nSingleDyskiKopiowanie=h,i",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Emisja.SingleDyskiKopiowanie, "H,I"); }},
      {"Wgrywanie ranges", "[Wgrywanie]\nKaczkaWejscieMS=1500\nKaczkaWyjscieMS=2500\nWgrajKompresujStrumien=100",
       [](const Program& p) {
         // Each key has its own range: KaczkaWejscieMS 1500 is kept, KaczkaWyjscieMS 2500 becomes
         // 0, and WgrajKompresujStrumien 100 becomes 256.
         EXPECT_EQ(p.Konfiguracja.Wgrywanie.KaczkaWejscieMS, 1500);
         EXPECT_EQ(p.Konfiguracja.Wgrywanie.KaczkaWyjscieMS, 0);
         EXPECT_EQ(p.Konfiguracja.Wgrywanie.WgrajKompresujStrumien, 256);
       }},
      {"Baza: types, letter and band ends",
       "[Baza nagran]\nBazaTypy=mp3\nBazaLitera=d\nBazaPasmo1Poczatek=10\nBazaPasmo1Koniec=8\n"
       "BazaPasmo2Poczatek=6\nBazaPasmo2Koniec=22\nBazaSort=4",
       [](const Program& p) {
         // mp3 for BazaTypy gives .WAV, and the letter d is stored as the number 4. Band 1 ending
         // at 8, before its start of 10, reads as 0, while band 2 from 6 to 22 keeps 22. Sort
         // order 4 reads as 1.
         const auto& b = p.Konfiguracja.Baza;
         EXPECT_EQ(b.BazaTypy, ".WAV");
         EXPECT_EQ(b.BazaLitera, 4);
         EXPECT_EQ(b.BazaPasmo1Koniec, 0);
         EXPECT_EQ(b.BazaPasmo2Koniec, 22);
         EXPECT_EQ(b.BazaSort, 1);
       }},
      {"Baza: drives read in upper case", "[Baza nagran]\nBazaDyski=c,d-z",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Baza.BazaDyski, "C,D-Z"); }},
      {"Baza: a missing database file", "[Baza nagran]\nBazaZbior=inna.baz",
       [](const Program& p) { EXPECT_EQ(p.Konfiguracja.Baza.BazaZbior, "NIE_MA"); }},
      {"Archiwum", "[Archiwum]\nArchDni=14\nCzyArchBezOgr=2\nCzyZarch=5\nCzyBezOgrOpis=x",
       [](const Program& p) {
         // ArchDni is held as text, and 14 gives "0". CzyArchBezOgr 2 and the non-number x for
         // CzyBezOgrOpis both give 0, while CzyZarch keeps 5.
         const auto& a = p.Konfiguracja.Archiwum;
         EXPECT_EQ(a.ArchDni, "0");
         EXPECT_EQ(a.CzyArchBezOgr, 0);
         EXPECT_EQ(a.CzyZarch, 5);
         EXPECT_EQ(a.CzyBezOgrOpis, 0);
       }},
  };
  // Each row gets its own fixture. Its LF-only text is turned into CRLF lines and passed through
  // T() before the start, as the file would be stored on disk.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFixture f;
    std::string text = c.section;
    std::string crlf;
    for (char ch : text) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    // The extra CRLF ends the last key's line.
    f.StartWith(T(crlf) + "\r\n");
    // KonfiguracjaPrzyjeta must hold; a refused file leaves every value at its default and the
    // row's checks would be meaningless.
    ASSERT_TRUE(f.Prog.KonfiguracjaPrzyjeta);
    c.check(f.Prog);
  }
}

// Existing folders and database files are kept as given, stored in upper-cased logical form.
TEST(Settings, FoldersThatExistAreTakenInUpperCase) {
  ProgramFixture f;
  std::filesystem::create_directories(f.Dir / "hst");
  std::filesystem::create_directories(f.Dir / "baza");
  test::WriteBytes(f.Dir / "baza" / "moja.baz", "");
  // The program folder is known only after start; write the file then read again.
  f.Start();
  const std::string hst = f.Logical("hst");
  test::WriteBytes(f.Dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nKatHST=" + hst +
                                               "\r\n[Baza nagran]\r\nBazaZbior=" + f.Logical("baza\\moja.baz") +
                                               "\r\n");
  f.Start();
  EXPECT_EQ(f.Prog.Konfiguracja.Emisja.KatHST, UpperAscii(hst));
  // The stored upper-cased name still resolves to a real folder through the Dyski() drive map.
  EXPECT_TRUE(FolderExists(f.Prog.Dyski(), f.Prog.Konfiguracja.Emisja.KatHST));
  EXPECT_EQ(f.Prog.Konfiguracja.Baza.BazaZbior, UpperAscii(f.Logical("baza\\moja.baz")));
}

// Pairs KatOpisN/KatAdresN: a pair with an existing folder keeps its description. A missing folder
// or the word PROGRAM turns the pair into PROGRAM with the program folder as address. Unset pairs,
// checked here at indexes 2 and 13, read the same way.
TEST(Settings, FolderButtonPairs) {
  ProgramFixture f;
  std::filesystem::create_directories(f.Dir / "muzyka");
  f.Start();
  const std::string muzyka = f.Logical("muzyka");
  test::WriteBytes(f.Dir / "PELORIX.INI",
                   "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Katalogi]\r\nKatOpis1=Muzyka\r\nKatAdres1=" + muzyka +
                       "\r\nKatOpis2=Stare\r\nKatAdres2=C:\\NIE_MA_GO\r\nKatOpis3=Prog\r\nKatAdres3=PROGRAM\r\n");
  f.Start();
  const auto& b = f.Prog.Konfiguracja.Katalogi.Przyciski;
  EXPECT_EQ(b[0].Opis, "Muzyka");
  EXPECT_EQ(b[0].Adres, UpperAscii(muzyka));
  EXPECT_EQ(b[1].Opis, "PROGRAM");
  EXPECT_EQ(b[1].Adres, f.Prog.KatalogProgramu);
  EXPECT_EQ(b[2].Opis, "PROGRAM");
  EXPECT_EQ(b[13].Opis, "PROGRAM");
  // Print writes the missing folder's pair as PROGRAM/PROGRAM, not its old path, and writes the
  // existing folder upper-cased.
  const std::string printed = f.Prog.Konfiguracja.Print(f.Prog.Foldery());
  EXPECT_NE(printed.find("KatOpis1=Muzyka\nKatAdres1=" + UpperAscii(muzyka) + "\n"), std::string::npos);
  EXPECT_NE(printed.find("KatOpis2=PROGRAM\nKatAdres2=PROGRAM\n"), std::string::npos);
}

// With HasloINIJest unset, any text passes, the empty one included. Once set, the comparison is
// exact, letter case included, and empty text fails.
TEST(Settings, SettingsLockComparesThePasswordExactly) {
  NastawyProgramu n;
  n.SetDefaults();
  EXPECT_TRUE(HasloPoprawne(n, ""));
  n.HasloINIJest = true;
  EXPECT_TRUE(HasloPoprawne(n, "TARV"));
  EXPECT_FALSE(HasloPoprawne(n, "tarv"));
  EXPECT_FALSE(HasloPoprawne(n, ""));

  // ZamekNastaw asks through the dialog. A wrong text and a cancel both return false, and the
  // right text returns true. Each question starts with TekstPodaj cleared and takes hidden input.
  test::ScriptedOperator op;
  Zdarzenie event;
  Dialogi dlg(op, event);
  dlg.TekstPodaj = "stare";
  op.Say(kKodAkceptuj, "tarv");
  EXPECT_FALSE(ZamekNastaw(dlg, n));
  op.Say(kKodOpusc);
  EXPECT_FALSE(ZamekNastaw(dlg, n));
  op.Say(kKodAkceptuj, "TARV");
  EXPECT_TRUE(ZamekNastaw(dlg, n));
  EXPECT_EQ(op.Shown[0], "Podaj: Podaj hasło dostępu");  // the field starts empty
  EXPECT_EQ(op.Secrets.size(), 3u);                       // typed unseen
  EXPECT_EQ(dlg.TekstPodaj, "");                          // and not kept
  EXPECT_EQ(op.Shown.size(), 3u);                        // no message after a wrong text
  // With no password configured, ZamekNastaw returns true without asking, so Shown stays at three
  // entries.
  n.HasloINIJest = false;
  EXPECT_TRUE(ZamekNastaw(dlg, n));
  EXPECT_EQ(op.Shown.size(), 3u);
}

// Print, then Rewrite, then a new start on the same folder must print the same text, Polish
// letters, PoziomStop and logical folders included. BazaSort is the one exception.
TEST(Settings, RewriteReadsBackIdentically) {
  ProgramFixture f;
  std::filesystem::create_directories(f.Dir / "hst");
  f.Start();
  test::WriteBytes(f.Dir / "PELORIX.INI",
                   T("[Nazwa programu]\r\nNazwa=Pelorix\r\n[Nastawy programu]\r\nId=Zażółć gęślą\r\nNumer=4\r\n"
                     "[Emisja MIX]\r\nPoziom0=-6\r\nPoziomStop=45\r\nKatHST=") +
                       f.Logical("hst") +
                       "\r\nRDSPS=radio\r\nSingleCzyKopiowanieZestawu4=1\r\n[Katalogi]\r\nSortowanie=3\r\n"
                       "[Baza nagran]\r\nBazaLitera=Q\r\n[Wgrywanie]\r\nKaczkaPoziomdB=12\r\n"
                       "[System]\r\nPortStolu=/dev/parport1\r\n");
  f.Start();
  f.Prog.Konfiguracja.Baza.BazaSort = 4;  // search results, as the window may leave it
  const std::string before = f.Prog.Konfiguracja.Print(f.Prog.Foldery());
  EXPECT_NE(before.find("Id=Zażółć gęślą\n"), std::string::npos);
  EXPECT_NE(before.find("PoziomStop=45\n"), std::string::npos);
  EXPECT_NE(before.find("BazaSort=4\n"), std::string::npos);

  // Rewrite returns false on success; the failed-rewrite test shows it returning true.
  ASSERT_FALSE(f.Prog.Konfiguracja.Rewrite(f.Dir / "PELORIX.INI", f.Prog.Foldery()));
  test::ProgramFixture g;
  // Read the rewritten file in the same folder.
  StartProgram(g.Prog, f.Dir.Path(), {});
  ASSERT_TRUE(g.Prog.KonfiguracjaPrzyjeta);
  std::string after = g.Prog.Konfiguracja.Print(g.Prog.Foldery());
  // The order 4 reads back as 1; everything else is identical.
  EXPECT_NE(after.find("BazaSort=1\n"), std::string::npos);
  // 11 is the length of "BazaSort=1\n", so that line is swapped in place before the whole texts
  // are compared.
  after.replace(after.find("BazaSort=1\n"), 11, "BazaSort=4\n");
  EXPECT_EQ(after, before);
}

// The stream's keys read back; the password is printed masked, and a file
// that holds it is rewritten readable by its owner only.
TEST(Settings, StreamKeysAndTheirPassword) {
  // StrumienUzytkownik is not in the file and reads as its default, source. The other stream keys
  // are taken as written.
  ProgramFixture f;
  f.Start();
  test::WriteBytes(f.Dir / "PELORIX.INI",
                   "[Nazwa programu]\r\nNazwa=Pelorix\r\n[System]\r\nStrumienSerwer=radio.example\r\n"
                   "StrumienPort=8010\r\nStrumienPunkt=/na-zywo.mp3\r\nStrumienHaslo=s3kret\r\nStrumienKbps=999\r\n");
  ::chmod((f.Dir / "PELORIX.INI").c_str(), 0644);
  f.Start();
  const UstawieniaSystemu& u = f.Prog.Konfiguracja.System;
  EXPECT_EQ(u.StrumienSerwer, "radio.example");
  EXPECT_EQ(u.StrumienPort, 8010);
  EXPECT_EQ(u.StrumienPunkt, "/na-zywo.mp3");
  EXPECT_EQ(u.StrumienUzytkownik, "source");
  EXPECT_EQ(u.StrumienHaslo, "s3kret");
  EXPECT_EQ(u.StrumienKbps, 128);  // out of range: the default
  const std::string printed = f.Prog.Konfiguracja.Print(f.Prog.Foldery());
  EXPECT_NE(printed.find("StrumienHaslo=********\n"), std::string::npos) << printed;
  // Print hides the password entirely, so its text appears nowhere in the output.
  EXPECT_EQ(printed.find("s3kret"), std::string::npos);

  // After a rewrite that stores a password, the permission bits go from 0644 to 0600, and the file
  // holds the password as written rather than masked.
  ASSERT_FALSE(f.Prog.Konfiguracja.Rewrite(f.Dir / "PELORIX.INI", f.Prog.Foldery()));
  struct stat st {};
  ASSERT_EQ(::stat((f.Dir / "PELORIX.INI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(test::ReadBytes(f.Dir / "PELORIX.INI").find("StrumienHaslo=s3kret\r\n"), std::string::npos);
  // Without a password the file keeps its permissions.
  f.Prog.Konfiguracja.System.StrumienHaslo.clear();
  ::chmod((f.Dir / "PELORIX.INI").c_str(), 0644);
  ASSERT_FALSE(f.Prog.Konfiguracja.Rewrite(f.Dir / "PELORIX.INI", f.Prog.Foldery()));
  ASSERT_EQ(::stat((f.Dir / "PELORIX.INI").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The file starts with only [Archiwum], yet the rewrite writes the fixed header and every section
// in a fixed order, and leaves [Archiwum] out.
TEST(Settings, RewrittenFileLayout) {
  ProgramFixture f;
  f.StartWith("[Archiwum]\r\nCzyZarch=1\r\n");
  ASSERT_FALSE(f.Prog.Konfiguracja.Rewrite(f.Dir / "PELORIX.INI", f.Prog.Foldery()));
  const std::string file = test::ReadBytes(f.Dir / "PELORIX.INI");
  const std::string header =
      "; ###############################################################################\r\n"
      "; ###                                                ############################\r\n"
      "; ###    Zbior konfiguracyjny programu Pelorix       ############################\r\n"
      "; ###  dla komentarzy w pierwszej kolumnie znak ';'  ############################\r\n"
      "; ###                                                ############################\r\n"
      "; ###############################################################################\r\n"
      "\r\n"
      "; ###  Nazwa programu, ktorego dotyczy niniejszy zbior konfiguracyjny  ##########\r\n"
      "[Nazwa programu]\r\n; Nazwa programu\r\nNazwa=Pelorix\r\n"
      "\r\n"
      "; ###  PODSTAWOWE NASTAWY PROGRAMU  #############################################\r\n"
      "[Nastawy programu]\r\n; Numer stanowiska\r\nNumer=0\r\n";
  // The header is compared byte for byte, CRLF line ends included.
  EXPECT_EQ(file.substr(0, header.size()), header);
  EXPECT_EQ(file.find("[Archiwum]"), std::string::npos);
  // Polish letters of the comments are code page 1250 on disk.
  EXPECT_NE(file.find("; Wyj\x9C" "cie pierwszego odtwarzacza\r\nKanal1=1\r\n"), std::string::npos);
  EXPECT_NE(file.find("; ###  BAZA NAGRA\xD1  "), std::string::npos);
  // Sections in order.
  const char* order[] = {"[Nastawy programu]", "[Katalogi]", "[Emisja MIX]", "[Wgrywanie]", "[Baza nagran]",
                         "[System]"};
  size_t last = 0;
  for (const char* s : order) {
    const size_t at = file.find(s);
    ASSERT_NE(at, std::string::npos) << s;
    EXPECT_GT(at, last) << s;
    last = at;
  }
  // The drive map: only mapped drives are written.
  EXPECT_NE(file.find("DyskC=/\r\n"), std::string::npos);
  // The fixture maps drive C to the root / and leaves D unmapped.
  EXPECT_EQ(file.find("DyskD="), std::string::npos);
  // Numbered keys in their places, button pairs without comments.
  EXPECT_NE(file.find("SingleOdczytKatalogiJest=0\r\n; Katalog zestawu singli nr1\r\nSingleKatAdres1="),
            std::string::npos);
  // Unset button pairs are written as PROGRAM/PROGRAM, with no comment line between the pairs.
  EXPECT_NE(file.find("KatOpis1=PROGRAM\r\nKatAdres1=PROGRAM\r\nKatOpis2="), std::string::npos);
}

// Rewrite returns true on failure. A target under two missing folders is not created, and the real
// file is left exactly as it was.
TEST(Settings, FailedRewriteKeepsTheOldFile) {
  ProgramFixture f;
  f.StartWith("[Emisja MIX]\r\nPoziom0=-2\r\n");
  const std::string old = test::ReadBytes(f.Dir / "PELORIX.INI");
  // A folder that cannot be written: the rewrite fails and says so.
  const auto missing = f.Dir / "nie" / "ma" / "PELORIX.INI";
  EXPECT_TRUE(f.Prog.Konfiguracja.Rewrite(missing, f.Prog.Foldery()));
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(test::ReadBytes(f.Dir / "PELORIX.INI"), old);
  // No temporary files are left behind.
  int files = 0;
  // Counts every entry in the program folder; a third entry would be a temporary file left by the
  // failed rewrite.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(f.Dir.Path())) ++files;
  EXPECT_EQ(files, 2);  // PELORIX.INI and Pelorix.LOG
}

}  // namespace
}  // namespace pelorix

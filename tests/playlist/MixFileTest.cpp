/*
 * Tests of the MIX list file: parsing and printing its two time forms, writing a list with
 * ZapiszListe and reading it back with CzytajListe, the reading rules for malformed, unknown and
 * oversized input, appending after a given item with re-timing, the interactive ZapiszPlayliste
 * command, and a failed write. Most tests use a PlaylistFixture whose folder Dir is reached by
 * logical paths from Logical, and they check the table L() after each read. The last argument of
 * CzytajListe is the item the read list goes after; with 0 the read list replaces the table.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/CodePages.h"
#include "playlist/CzasyListy.h"
#include "playlist/PlikMix.h"
#include "PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;
using test::Item;
using test::PlaylistFixture;
using test::ReadBytes;
using test::WriteBytes;

TEST(MixTimes, ReadingBothForms) {
  const struct {
    const char* text;
    bool dzien;
    int32_t ms;
  } cases[] = {
      {"06:30:00", true, 23'400'000},
      {"06:30:00.5", true, 23'400'500},
      {"06:30:00.25", true, 23'400'250},
      {"06-30-00x125", true, 23'400'125},  // any separators
      {"25:00:00.000", true, -1},
      {"24:00:00.000", true, 86'400'000},
      {"10:60:00.000", true, -1},
      {"10:00:00.1000", true, -1},
      {"10:00", true, -1},
      {"ab:00:00.000", true, -1},
      {"3:05.5", false, 185'500},
      {"03:05.500", false, 185'500},
      {":05.500", false, 5'500},
      {"00:12.000", false, 12'000},
      {"59:59.999", false, 3'599'999},
      {"75:00.000", false, 4'500'000},    // a long show in total minutes
      {"125:30.000", false, 7'530'000},
      {"35791:23.647", false, INT32_MAX},  // the longest a time can be
      {"35791:23.648", false, -1},
      {"00:60.000", false, -1},
      {"", false, -1},
      {"xx:yy.zzz", false, -1},
      {"00:05.abc", false, -1},
  };
  // The largest duration: 35791 × 60,000 + 23,647 = 2,147,483,647, which is INT32_MAX; one
  // millisecond more overflows and gives -1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.dzien ? CzytajCzasDnia(c.text) : CzytajCzasTrwania(c.text), c.ms);
  }
  EXPECT_EQ(TekstCzasuDnia(Hms(6, 5, 4, 3)), "06:05:04.003");
  EXPECT_EQ(TekstCzasuTrwania(185'500), "03:05.500");
  EXPECT_EQ(TekstCzasuTrwania(4'500'000), "75:00.000");
  // Printing and reading back a duration returns the same value up to INT32_MAX, e.g. 5,400,123
  // becomes 90:00.123 and back.
  for (int32_t v : {0, 1, 59'999, 3'599'999, 3'600'000, 5'400'123, 99'999'999, 2'147'483'000, INT32_MAX})
    EXPECT_EQ(CzytajCzasTrwania(TekstCzasuTrwania(v)), v) << v;
}

TEST(MixFile, WrittenAndReadBackGivesTheSameItems) {
  PlaylistFixture f;
  // An item with every field set, including the emission mark and a Polish title in the item code
  // page.
  PozycjaType a = Item(kTypSND | kZnakEmisji, Hms(10, 0, 0), 180'000, "UTWOR1", 5000);
  a.Int = 12'000;
  a.Out = 3000;
  a.NwP = 100;
  a.FIn = 2000;
  a.NwK = 170'000;
  a.FOu = 160'000;
  a.Wzm = -300;
  a.Kac = -1000;
  a.KFI = 500;
  a.KFO = 9000;
  a.Aut = 1;
  a.Zak = "F";
  a.Tyt = T("Zażółć gęślą");
  a.Utwor = a.Tyt;
  a.Wyk = "Wykonawca";
  a.Adr = "C:\\NIE\\MA\\UTWOR1.MP2";
  // Emi -1 is written as "--------", and a Mix of 0 is still written.
  PozycjaType b = Item(kTypAUD, -1, 4'500'000, "AUDYCJA", 0);  // Mix 0 is written, no Emi
  b.Utwor = b.Tyt = "";
  // Mix -1 and an empty identifier give no Mix line and no Ide line.
  PozycjaType c = Item(kTypINF, Hms(23, 59, 59, 999), 0, "", -1);
  f.Set({a, b, c});
  const std::string path = f.Logical("LISTA.MIX");
  ASSERT_EQ(ZapiszListe(f.Prog, path), 0);
  const std::string text = ReadBytes(f.Dir / "LISTA.MIX");
  // rfind at position 0 checks that the file starts with this header.
  EXPECT_EQ(text.rfind("; Lista emisyjna dla programu Pelorix\r\n;\r\nWERSJA=2\r\n", 0), 0u);
  EXPECT_NE(text.find("POZYCJI=3\r\n;\r\n; Pozycje:\r\n; ----------------------------------\r\nEmi=10:00:00.000\r\n"
                      "Typ=SND\r\nTrw=03:00.000\r\nInt=00:12.000\r\nOut=00:03.000\r\nMix=00:05.000\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("Emi=--------\r\nTyp=AUD\r\nTrw=75:00.000\r\nMix=00:00.000\r\nIde=AUDYCJA\r\nKONIEC OPISU"),
            std::string::npos);
  EXPECT_NE(text.find("Emi=23:59:59.999\r\nTyp=INF\r\nTrw=00:00.000\r\nKONIEC OPISU\r\n"), std::string::npos);
  EXPECT_EQ(text.find("Ide=\r\n"), std::string::npos);  // empty identifier not written

  f.L().WyczyscWszystko();
  ASSERT_EQ(CzytajListe(f.Prog, path, 0), 0);
  ASSERT_EQ(f.L().Liczba, 3);
  EXPECT_EQ(f.L().Biezaca, 1);
  a.Typ = kTypSND;  // the emission mark is not stored
  // After the round trip the whole item matches, except for the emission mark cleared above.
  EXPECT_EQ(f.L()[1], a);
  EXPECT_EQ(f.L()[2], b);
  c.Ide = "--------";  // an item without Ide line keeps the empty identifier
  EXPECT_EQ(f.L()[3], c);
}

TEST(MixFile, LineEndsInsideTextsDoNotBreakTheBlock) {
  PlaylistFixture f;
  PozycjaType a = Item(kTypSND, Hms(10, 0, 0), 1000, "A");
  // Line ends inside texts, shaped like an end marker and key lines.
  a.Tyt = "T\r\nKONIEC OPISU";
  a.Wyk = "W\nTyp=JNG\rAdr=C:\\X.WAV";
  f.Set({a, Item(kTypJNG, Hms(10, 0, 1), 1000, "B")});
  ASSERT_EQ(ZapiszListe(f.Prog, f.Logical("N.MIX")), 0);
  f.L().WyczyscWszystko();
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("N.MIX"), 0), 0);
  ASSERT_EQ(f.L().Liczba, 2);
  EXPECT_EQ(f.L()[1].Typ, kTypSND);
  // Each CR and each LF becomes a space ("\r\n" gives two), so no text can end a block or set Adr.
  EXPECT_EQ(f.L()[1].Tyt, "T  KONIEC OPISU");
  EXPECT_EQ(f.L()[1].Wyk, "W Typ=JNG Adr=C:\\X.WAV");
  EXPECT_EQ(f.L()[1].Adr, "");
  EXPECT_EQ(f.L()[2].Ide, "B");
}

TEST(MixFile, ReadingRules) {
  PlaylistFixture f;
  // Unparsable numbers become 0, though Mix stays -1. Keys are case-insensitive and trimmed, and
  // one tyt line fills Tyt (cut to 32) and Utwor (cut to 62). Zak keeps its first character, and a
  // lowercase or unknown type drops the whole item. A stray WERSJA line or a ; comment line inside
  // a block is ignored.
  WriteBytes(f.Dir / "R.MIX",
             "WERSJA=2\r\nPOZYCJI=4\r\n"
             "Emi=06:30:00\r\nTyp=SND\r\nTrw=3:05.5\r\nInt=12\r\nOut=ab\r\nWzm=x\r\nAut=2\r\n"
             "  tyt = " + std::string(70, 'T') + " \r\nZak=CF\r\nKONIEC OPISU\r\n"
             "Emi=07:00:00.000\r\nTyp=XYZ\r\nIde=SKIPPED\r\nKONIEC OPISU\r\n"
             "Emi=25:00:00.000\r\nTyp=snd\r\nKONIEC\r\n"
             "Emi=08:00:00.000\r\nTyp=JNG\r\nMix=bad\r\nWERSJA=7\r\n;Ide=comment\r\nKONIEC\r\n"
             "Emi=09:00:00.000\r\nTyp=REK\r\n");  // no end marker: the file's end closes it
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("R.MIX"), 0), 0);
  ASSERT_EQ(f.L().Liczba, 3);
  const PozycjaType& a = f.L()[1];
  EXPECT_EQ(a.Emi, 23'400'000);
  EXPECT_EQ(a.Trw, 185'500);
  EXPECT_EQ(a.Int, 12);
  EXPECT_EQ(a.Out, 0);
  EXPECT_EQ(a.Wzm, 0);
  EXPECT_EQ(a.Aut, 2);
  EXPECT_EQ(a.Tyt, std::string(32, 'T'));
  EXPECT_EQ(a.Utwor, std::string(62, 'T'));
  EXPECT_EQ(a.Zak, "C");
  EXPECT_EQ(f.L()[2].Typ, kTypJNG);  // the unknown type was dropped, no gap
  EXPECT_EQ(f.L()[2].Mix, -1);
  EXPECT_EQ(f.L()[2].Ide, "--------");
  EXPECT_EQ(f.L()[3].Typ, kTypREK);
  // A missing file returns 2 and leaves the table empty.
  EXPECT_EQ(CzytajListe(f.Prog, f.Logical("BRAK.MIX"), 0), 2);
  EXPECT_EQ(f.L().Liczba, 0);
}

// An hour past 23 is no time of the day: read as no emission time, since
// an item with it could never start by time.
TEST(MixFile, EmissionTimesFrom24HoursOnAreNotTimes) {
  PlaylistFixture f;
  // Although CzytajCzasDnia accepts 24:00:00, an Emi of 24:00 or later is read as -1.
  WriteBytes(f.Dir / "R.MIX", "WERSJA=2\r\nPOZYCJI=3\r\n"
                              "Emi=24:30:00.000\r\nTyp=SND\r\nKONIEC\r\n"
                              "Emi=24:00:00.000\r\nTyp=SND\r\nKONIEC\r\n"
                              "Emi=23:59:59.999\r\nTyp=SND\r\nKONIEC\r\n");
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("R.MIX"), 0), 0);
  ASSERT_EQ(f.L().Liczba, 3);
  EXPECT_EQ(f.L()[1].Emi, -1);
  EXPECT_EQ(f.L()[2].Emi, -1);
  EXPECT_EQ(f.L()[3].Emi, 86'399'999);
}

TEST(MixFile, AppendedListStartsWhereTheOldOneEnds) {
  PlaylistFixture f;
  f.Set({Item(kTypSND, Hms(10, 0, 0), 60'000), Item(kTypSND, Hms(11, 0, 0), 180'000, "L", 5000)});
  WriteBytes(f.Dir / "N.MIX",
             "WERSJA=2\r\nEmi=10:00:00.000\r\nTyp=SND\r\nTrw=01:00.000\r\nKONIEC OPISU\r\n"
             "Emi=10:01:00.000\r\nTyp=JNG\r\nTrw=00:10.000\r\nKONIEC OPISU\r\n");
  // Worked: the old item 2 at 11:00:00, 180 s long with a 5 s mix, puts the first new item at
  // 11:02:55. The second new item keeps its 60 s offset from the first, giving 11:03:55; item 1 is
  // untouched.
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("N.MIX"), 2), 0);
  ASSERT_EQ(f.L().Liczba, 4);
  EXPECT_EQ(f.L()[1].Emi, Hms(10, 0, 0));
  EXPECT_EQ(f.L()[3].Emi, Hms(11, 2, 55));
  EXPECT_EQ(f.L()[4].Emi, Hms(11, 3, 55));
  // The old list's last mix is taken as stored, "not set" (-1) included.
  f.Set({Item(kTypSND, Hms(11, 0, 0), 180'000, "L", -1)});
  // A Mix of -1 is subtracted as it stands: 11:03:00 − (−1 ms) = 11:03:00.001.
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("N.MIX"), 1), 0);
  EXPECT_EQ(f.L()[2].Emi, Hms(11, 3, 0, 1));
  // Past midnight the times wrap.
  f.Set({Item(kTypSND, Hms(23, 59, 0), 120'000, "L", 0)});
  // 23:59:00 + 120 s − 0 gives 00:01:00, and the next item follows one minute later at 00:02:00.
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("N.MIX"), 1), 0);
  EXPECT_EQ(f.L()[2].Emi, Hms(0, 1, 0));
  EXPECT_EQ(f.L()[3].Emi, Hms(0, 2, 0));
}

TEST(MixFile, BadInputKeepsWhatWasRead) {
  PlaylistFixture f;
  // 100,000 items: the first 6000 are kept, and a message gives the limit.
  std::string big = "WERSJA=2\r\nPOZYCJI=100000\r\n";
  for (int i = 0; i < 100'000; ++i) big += "Typ=SND\r\nIde=I" + std::to_string(i) + "\r\nKONIEC OPISU\r\n";
  WriteBytes(f.Dir / "BIG.MIX", big);
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("BIG.MIX"), 0), 0);
  EXPECT_EQ(f.L().Liczba, 6000);
  EXPECT_EQ(f.L()[6000].Ide, "I5999");
  EXPECT_NE(std::find(f.Operator.Shown.begin(), f.Operator.Shown.end(),
                      "Informacja: Brak pamięci na wczytanie całej listy ! | (Maksymalnie 6000 pozycji)"),
            f.Operator.Shown.end());

  // Exactly 6000 items and a trailing empty line: no message.
  f.Operator.Shown.clear();
  // Exactly 6000 items: the trailing empty line does not count as a 6001st, so no limit message
  // appears.
  std::string full = "WERSJA=2\r\n";
  for (int i = 0; i < 6000; ++i) full += "Typ=SND\r\nKONIEC OPISU\r\n";
  WriteBytes(f.Dir / "FULL.MIX", full + "\r\n");
  ASSERT_EQ(CzytajListe(f.Prog, f.Logical("FULL.MIX"), 0), 0);
  EXPECT_EQ(f.L().Liczba, 6000);
  for (const auto& s : f.Operator.Shown) EXPECT_EQ(s.find("Brak pami"), std::string::npos) << s;

  const std::string longLine = "Tyt=" + std::string(1 << 20, 'x');
  std::string binary(200'000, '\0');
  // Bytes made by a fixed formula, so the input is not text at all.
  for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>((i * 7919) & 0xFF);
  const struct {
    const char* name;
    std::string text;
    int items;
  } cases[] = {
      {"1 MB line", "Typ=SND\r\n" + longLine + "\r\nKONIEC OPISU\r\nTyp=JNG\r\nKONIEC OPISU\r\n", 2},
      {"binary", binary, 0},
      {"no end marker", "WERSJA=2\r\nTyp=SND\r\nIde=A\r\nTyp=JNG\r\nIde=B\r\n", 1},
      {"only =", "=\r\n==\r\n=KONIEC\r\n", 0},
  };
  // A 1 MB line still ends its block, giving two items. Without any KONIEC a block runs to the
  // file's end, so the two Typ lines make one item. Lines of only "=" give nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(f.Dir / "BAD.MIX", c.text);
    CzytajListe(f.Prog, f.Logical("BAD.MIX"), 0);
    EXPECT_EQ(f.L().Liczba, c.items);
  }
}

TEST(MixFile, SaveCommand) {
  PlaylistFixture f;
  std::filesystem::create_directories(f.Dir / "LISTY");
  // Saved lists go into this folder.
  f.Prog.Konfiguracja.Emisja.KatAutomat = f.Logical("LISTY");
  WriteBytes(f.Dir / "a.wav", "x");
  f.Set({Item(kTypSND, 0, 1000, "A"), Item(kTypINF, 1000, 0, "B")});
  f.L()[1].Adr = f.Logical("a.wav");

  // With configuration saving off, nothing is asked and only the message is shown.
  f.Prog.Konfiguracja.Emisja.CzyZapisKonfiguracji = false;
  ZapiszPlayliste(f.Prog);
  EXPECT_EQ(f.Operator.Shown.back(), "Informacja: Zapis konfiguracji zablokowany");
  f.Prog.Konfiguracja.Emisja.CzyZapisKonfiguracji = true;

  // "Nie_ma" refused; a long name cut to 10.
  f.Operator.Say(kKodAkceptuj, "Nie_ma");
  // After the accepted name, both the list's name and its file name with .MIX are set.
  ZapiszPlayliste(f.Prog);
  EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Należy podać nazwę zbioru |  ( Inną od \"Nie_ma\" )");
  f.Operator.Say(kKodAkceptuj, "PONIEDZIALEK1");
  ZapiszPlayliste(f.Prog);
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "LISTY" / "PONIEDZIAL.MIX"));
  EXPECT_EQ(f.L().Nazwa, "PONIEDZIAL");
  EXPECT_EQ(f.L().Plik, "PONIEDZIAL.MIX");

  // An existing name is asked about; "Nie" asks again, cancelling ends.
  f.Operator.Say(kKodAkceptuj, "PONIEDZIAL");
  // Queued answers: the existing name, no to overwriting, then cancel at the repeated prompt.
  f.Operator.Say(kKodNie);
  f.Operator.Say(kKodOpusc);
  f.L()[2].Ide = "ZMIANA";
  ZapiszPlayliste(f.Prog);
  EXPECT_EQ(ReadBytes(f.Dir / "LISTY" / "PONIEDZIAL.MIX").find("ZMIANA"), std::string::npos);

  // Second computer: drive letter of KatZapisLista2Komp, the same folder.
  f.Prog.Konfiguracja.Emisja.CzyZapisLista2Komp = true;
  f.Prog.Konfiguracja.Emisja.KatZapisLista2Komp = "Q:\\COKOLWIEK";
  test::TempDir q;
  // Under the Q: drive's folder, the same path as the first save's folder, so the same relative
  // place is used on the second computer.
  const std::filesystem::path drugi = q.Path() / std::filesystem::path(f.Dir.Path()).relative_path() / "LISTY";
  std::filesystem::create_directories(drugi);
  f.Prog.Konfiguracja.System.Dyski.Set('Q', q.Path().string());
  f.Operator.Say(kKodAkceptuj, "DRUGA");
  ZapiszPlayliste(f.Prog);
  EXPECT_TRUE(std::filesystem::exists(drugi / "DRUGA.MIX"));

  // A missing recording stops the save with the cursor on it.
  f.L()[1].Adr = f.Logical("nie.wav");
  f.L().Biezaca = 2;
  ZapiszPlayliste(f.Prog);
  EXPECT_EQ(f.L().Biezaca, 1);
  EXPECT_EQ(f.Operator.Shown.back(), "Informacja: Nie można zapisać playlisty | Brak nagrania!");

  // PlaylistaFormat 2: progress shown, nothing written.
  f.L()[1].Adr = f.Logical("a.wav");
  // Format 2 shows the save progress but writes no MIX file.
  f.Prog.Konfiguracja.Emisja.PlaylistaFormat = 2;
  f.Prog.Konfiguracja.Emisja.CzyZapisLista2Komp = false;
  f.Operator.Say(kKodAkceptuj, "FORMAT2");
  ZapiszPlayliste(f.Prog);
  EXPECT_EQ(f.Operator.Shown.back(), "Stan: Zapis playlisty");
  EXPECT_FALSE(std::filesystem::exists(f.Dir / "LISTY" / "FORMAT2.MIX"));
}

TEST(MixFile, FailedWriteLeavesNoPartialFile) {
  PlaylistFixture f;
  f.Set({Item(kTypSND, 0, 1000)});
  // The target is a folder with content: the rename fails, nothing is lost.
  std::filesystem::create_directories(f.Dir / "X.MIX" / "inside");
  // A nonzero return, and the folder in the way is left with its content.
  EXPECT_NE(ZapiszListe(f.Prog, f.Logical("X.MIX")), 0);
  EXPECT_TRUE(std::filesystem::exists(f.Dir / "X.MIX" / "inside"));
  size_t temps = 0;
  for (const auto& e : std::filesystem::directory_iterator(f.Dir.Path()))
    temps += e.path().extension() == ".tmp";
  EXPECT_EQ(temps, 0u);
  // A folder that does not exist on the path also fails.
  EXPECT_NE(ZapiszListe(f.Prog, f.Logical("BRAK\\X.MIX")), 0);
}

}  // namespace
}  // namespace pelorix

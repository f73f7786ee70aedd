/*
 * Tests of the loaders that fill the playlist: CzytajPlayliste from a chosen file, CzytajPlayL and
 * CzytajTerazL from names built from the date, and DoklejListe, which appends a list after the one
 * loaded. Files and answers are queued on the fixture's Operator and taken in order by the prompts
 * each loader shows, so the order of the Say calls must match the order of the questions. The
 * checks look at the table L(), its cursors, and the messages in Operator.Shown.
 */
#include <gtest/gtest.h>

#include "playlist/Wczytywanie.h"
#include "PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;
using test::ReadBytes;
using test::TestWav;
using test::WriteBytes;

struct Loader : ::testing::Test, test::PlaylistFixture {
  // The header claims 9 items, but only the blocks that follow are read.
  std::string Mix(const std::string& items) { return "WERSJA=2\r\nPOZYCJI=9\r\n" + items; }
};

TEST_F(Loader, ReadFromTheCatalogWithEveryFollowUpStep) {
  auto& e = Prog.Konfiguracja.Emisja;
  // Turn on the commercial LST list, the presence test and the copy saved after a read.
  e.CzyListaLST = true;
  e.CzyTestPRG = true;
  e.PlaylistaZapisPoOdczycieJest = true;
  e.KatLista1 = Logical("LST");
  WriteBytes(Dir / "A.WAV", TestWav(2000));
  WriteBytes(Dir / "LISTY" / "PL0105.MIX",
             Mix("Emi=12:14:00.000\r\nTyp=SND\r\nIde=A\r\nAdr=" + Logical("A.WAV") + "\r\nKONIEC OPISU\r\n"
                 "Emi=12:15:00.000\r\nTyp=REK\r\nTyt=Reklama o 12:15\r\nKONIEC OPISU\r\n"
                 "Emi=12:16:00.000\r\nTyp=SND\r\nIde=B\r\nAdr=" + Logical("NONE.WAV") + "\r\nKONIEC OPISU\r\n"));
  // The LST line for 12:15 replaces the commercial at 12:15 with SPOT, whose Trw of 2000 comes
  // from A.WAV.
  WriteBytes(Dir / "LST" / "PL0105.LST", "12:15:00 SPOT\r\n" + Logical("A.WAV") + "\r\n");
  Operator.Files.push_back(Cp1250ToUtf8(Logical("LISTY\\PL0105.MIX")));
  // The answers are taken in order: yes to the commercial list, then yes to go on past the missing
  // recording.
  Operator.Say(kKodTak);  // the commercial list
  Operator.Say(kKodTak);  // go on after the missing recording
  CzytajPlayliste(Prog);
  EXPECT_EQ(Operator.LastRequest.Title, "Playlisty");
  EXPECT_EQ(Operator.LastRequest.Mask, ".PRG:.SEL:.MIX");
  EXPECT_EQ(L().Nazwa, "PL0105");
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L()[2].Ide, "SPOT");
  EXPECT_EQ(L()[2].Trw, 2000);
  EXPECT_EQ(L()[1].Trw, 2000);
  // The item whose file is missing gets a title that marks it as having no recording.
  EXPECT_EQ(L()[3].Tyt, "!!! Nie ma nagrania !!!");
  EXPECT_NE(std::find(Operator.Shown.begin(), Operator.Shown.end(),
                      "Błąd: Nie odnaleziono zbioru |  (Pozycja nr: 3 -> B)"),
            Operator.Shown.end());
  EXPECT_EQ(L().Biezaca, 1);
  EXPECT_EQ(L().Nastepna, 1);
  // The copy after the read, in the program folder.
  EXPECT_NE(ReadBytes(Dir / "PL0105.MIX").find("Ide=SPOT"), std::string::npos);

  // Reading the same list again keeps the cursor.
  L().Biezaca = 3;
  // A second read of the same file, with two answers for its prompts.
  Operator.Files.push_back(Cp1250ToUtf8(Logical("LISTY\\PL0105.MIX")));
  Operator.Say(kKodNie);
  Operator.Say(kKodTak);
  CzytajPlayliste(Prog);
  EXPECT_EQ(L().Biezaca, 3);
  EXPECT_EQ(L().Nastepna, 3);
  // Nothing chosen: nothing changes.
  CzytajPlayliste(Prog);
  EXPECT_EQ(L().Liczba, 3);
}

TEST_F(Loader, PlayLAndTerazLByDate) {
  auto& e = Prog.Konfiguracja.Emisja;
  e.KatTrybEmisjaPlayLista = Logical("PL");
  e.KatTrybEmisjaNewsLista = Logical("NEWS");
  // The first call finds no file of that date.
  CzytajPlayL(Prog);  // 13 December 2026
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Nie znaleziono zbioru: | " + Cp1250ToUtf8(Logical("PL\\261213.MIX")));
  WriteBytes(Dir / "PL" / "261213.MIX", Mix("Emi=10:00:00.000\r\nTyp=INF\r\nKONIEC OPISU\r\n"));
  // Answering no leaves the table untouched; the next call, with no answer queued, loads the one
  // item.
  Operator.Say(kKodNie);
  CzytajPlayL(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Playlista nie uległa zmianie");
  EXPECT_EQ(L().Liczba, 0);
  CzytajPlayL(Prog);
  EXPECT_EQ(L().Liczba, 1);
  EXPECT_EQ(L().Nazwa, "261213");

  // A news list in form B: tested for presence (commercials excluded),
  // re-timed, the cursor made the next item.
  WriteBytes(Dir / "NEWS" / "121310.SEL",
             "ME=SND\r\nAH=10:00:00\r\nRT=01:00.000\r\nI3=\r\nTI=N1\r\nAR=\r\nID=" + Logical("NONE.WAV") + "\r\n"
             "ME=REK\r\nAH=10:01:00\r\nRT=00:30.000\r\nTI=R\r\nBL=10:01:00\r\nID=" + Logical("NOREK.WAV") + "\r\n"
             "ME=INF\r\nAH=11:00:00\r\nRX=x\r\n");
  Operator.Say(kKodTak);
  Operator.Say(kKodNie);  // stop the presence test at the first missing item
  CzytajTerazL(Prog);
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L().Status, "Testy przerwane");
  // The commercial keeps 10:01:00, since item 1 ends at 10:00:00 + 60 s with no overlap; item 3
  // follows at 10:01:00 + 30 s.
  EXPECT_EQ(L()[2].Emi, Hms(10, 1, 0));  // re-timed: no overlap before a commercial
  EXPECT_EQ(L()[3].Emi, Hms(10, 1, 30));
  EXPECT_EQ(L().Nastepna, 1);
}

TEST_F(Loader, AppendTheNextList) {
  // With no list loaded there is nothing to append to.
  DoklejListe(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Błąd: Nie ma aktualnego programu |  (opcja dokleja listę na dzień następny)");
  WriteBytes(Dir / "DZIS.MIX", Mix("Emi=11:00:00.000\r\nTyp=INF\r\nTrw=03:00.000\r\nMix=00:05.000\r\nKONIEC\r\n"));
  WriteBytes(Dir / "JUTRO.MIX", Mix("Emi=10:00:00.000\r\nTyp=INF\r\nKONIEC\r\nEmi=10:00:10.000\r\nTyp=INF\r\nKONIEC\r\n"));
  WczytajListe(Prog, Logical("DZIS.MIX"), ZrodloListy::Katalog, "");
  Operator.Files.push_back(Cp1250ToUtf8(Logical("JUTRO.MIX")));
  // Worked: DZIS's item at 11:00:00, 3:00 long with a 5 s mix, puts JUTRO's first item at 11:03:00
  // − 5 s = 11:02:55. Its second item keeps its 10 s gap, giving 11:03:05, and the list keeps the
  // name DZIS.
  DoklejListe(Prog);
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L()[2].Emi, Hms(11, 2, 55));
  EXPECT_EQ(L()[3].Emi, Hms(11, 3, 5));
  EXPECT_EQ(L().Nazwa, "DZIS");
}

// An older-form list read in leaves no next item; appended, it must not
// take away the next item of the list that plays.
TEST_F(Loader, AppendingAnOlderListKeepsTheNextItem) {
  WriteBytes(Dir / "DZIS.MIX", Mix("Emi=11:00:00.000\r\nTyp=INF\r\nKONIEC\r\n"
                                   "Emi=11:00:10.000\r\nTyp=INF\r\nKONIEC\r\n"));
  WriteBytes(Dir / "JUTRO.PRG", "ME=SND\r\nAH=11:00:20\r\nRT=01:00.000\r\nI3=\r\nTI=N1\r\nAR=\r\nID=" +
                                    Logical("N1.WAV") + "\r\n");
  WriteBytes(Dir / "N1.WAV", TestWav(60'000));
  WczytajListe(Prog, Logical("DZIS.MIX"), ZrodloListy::Katalog, "");
  // A next item is set on the list that plays before the older-form list is appended.
  L().Nastepna = 2;
  Operator.Files.push_back(Cp1250ToUtf8(Logical("JUTRO.PRG")));
  DoklejListe(Prog);
  ASSERT_EQ(L().Liczba, 3);
  EXPECT_EQ(L().Nastepna, 2);
}

}  // namespace
}  // namespace pelorix

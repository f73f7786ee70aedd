#include <gtest/gtest.h>

#include "playlist/Harmonogram.h"
#include "PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;
using test::Item;
using test::PlaylistFixture;

struct Scheduling : ::testing::Test, PlaylistFixture {
  Scheduling() {
    auto& e = Prog.Konfiguracja.Emisja;
    e.CzasCross = 3000;
    e.CzasJCross = 2000;
    e.CzasSCross = 1000;
    e.CzasRCross = 500;
  }
  EmisjaMix& E() { return Prog.Konfiguracja.Emisja; }
};

TEST_F(Scheduling, OverlapOfNeighbours) {
  const PozycjaType music = Item(kTypSND, 0, 200'000, "M", 4000);
  EXPECT_EQ(CzasMiksu(Prog, music, Item(kTypJNG, 0, 0)), 4000);
  EXPECT_EQ(CzasMiksu(Prog, music, Item(kTypREK, 0, 0)), 500);  // the smaller crossfade
  EXPECT_EQ(CzasMiksu(Prog, Item(kTypSND, 0, 0), Item(kTypSND, 0, 0)), 3000);
  EXPECT_EQ(CzasMiksu(Prog, Item(kTypSND, 0, 0), Item(kTypINF, 0, 0)), 0);
  EXPECT_EQ(CzasMiksu(Prog, Item(kTypREK, 0, 0, "R", -1), Item(kTypREK, 0, 0)), 500);
}

TEST_F(Scheduling, StartTimeMovesTheWholeList) {
  Set({Item(kTypSND, Hms(5, 58, 30), 60'000), Item(kTypSND, Hms(23, 59, 0), 60'000)});
  Operator.Say(kKodAkceptuj, "06:00:00");
  UstawStartListy(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Podaj: Godzinę rozpoczęcia emisji playlisty (gg:mm:ss)  | 05:58:30");
  EXPECT_EQ(L()[1].Emi, Hms(6, 0, 0));
  EXPECT_EQ(L()[2].Emi, Hms(0, 0, 30));  // across midnight

  // Refused texts leave the list where it was.
  for (const char* bad : {"25:00:00", "10:60:00", "1:2", "10:00:60"}) {
    SCOPED_TRACE(bad);
    Operator.Say(kKodAkceptuj, bad);
    UstawStartListy(Prog);
    EXPECT_EQ(Operator.Shown.back(), "Błąd: Błędnie podany czas");
    EXPECT_EQ(L()[1].Emi, Hms(6, 0, 0));
  }
  Operator.Say(kKodAkceptuj, "7:5:0");  // digits up to the first non-digit, none gives 0
  UstawStartListy(Prog);
  EXPECT_EQ(L()[1].Emi, Hms(7, 0, 0));

  L().NaAntenie[2] = true;
  UstawStartListy(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Informacja: Nie można ustawić playlisty - obecnie odtwarzana");
}

TEST_F(Scheduling, RetimingAfterAnOlderList) {
  // Music with its crossfade, a commercial without overlap, a whisper
  // taking no time, a break.
  Set({Item(kTypSND, Hms(10, 0, 0), 180'000, "A", 0), Item(kTypSND, -1, 120'000, "B", 0),
       Item(kTypWHI, -1, 5'000, "W", 0), Item(kTypSND, -1, 60'000, "C", 4000), Item(kTypREK, -1, 30'000),
       Item(kTypBRK, -1, 10'000), Item(kTypJNG, -1, 10'000)});
  PrzeliczCzasy(Prog);
  EXPECT_EQ(L()[1].Mix, 3000);
  EXPECT_EQ(L()[2].Emi, Hms(10, 2, 57));
  EXPECT_EQ(L()[3].Emi, Hms(10, 4, 54));   // B's own mix before a whisper
  EXPECT_EQ(L()[4].Emi, Hms(10, 4, 54));   // timed over the whisper
  EXPECT_EQ(L()[5].Emi, Hms(10, 5, 54));   // no overlap before a commercial
  EXPECT_EQ(L()[4].Mix, 0);
  EXPECT_EQ(L()[6].Emi, Hms(10, 6, 24));   // break: no overlap
  EXPECT_EQ(L()[7].Emi, Hms(10, 6, 34));

  E().CzyDomyslneCzasySEL = true;
  Set({Item(kTypSND, Hms(10, 0, 0), 180'000, "A", 0), Item(kTypSND, -1, 120'000)});
  PrzeliczCzasy(Prog);
  EXPECT_EQ(L()[1].FOu, 177'000);
  EXPECT_EQ(L()[1].NwK, 180'000);

  E().PlaylistaFormat = 3;  // left alone
  Set({Item(kTypSND, Hms(10, 0, 0), 180'000), Item(kTypSND, -1, 120'000)});
  PrzeliczCzasy(Prog);
  EXPECT_EQ(L()[2].Emi, -1);
}

TEST_F(Scheduling, FullHoursAndRemoval) {
  E().CzyListaPelneGodz = true;
  auto list = [&] {
    Set({Item(kTypSND, Hms(10, 56, 0), 180'000, "A"), Item(kTypSND, Hms(10, 58, 0), 180'000, "B"),
         Item(kTypSND, Hms(10, 59, 0), 180'000, "C"), Item(kTypJNG, Hms(10, 59, 30), 5000, "J"),
         Item(kTypSND, Hms(11, 0, 0), 180'000, "D"), Item(kTypSND, Hms(11, 1, 0), 180'000, "E")});
  };
  list();
  PrzeliczCzasy(Prog);
  EXPECT_EQ(L().Liczba, 6);
  EXPECT_EQ(L()[2].Emi, Hms(10, 59, 0));  // end of A in whole seconds, no overlap
  EXPECT_EQ(L()[3].Emi, Hms(11, 2, 0));
  EXPECT_EQ(L()[5].Emi, Hms(11, 0, 0));   // a whole hour keeps its time

  E().CzyListaPozaGodzUsun = true;
  list();
  Operator.Say(kKodTak);
  PrzeliczCzasy(Prog);
  EXPECT_EQ(Operator.Shown.back(), "Decyzja2: Czy usunąć nagrania wykraczające poza godzinę ?");
  // A ends at 10:59: B (10:58) stays; B ends 11:01: C (10:59) goes; the
  // jingle is not music and stays; D at the whole hour stays.
  ASSERT_EQ(L().Liczba, 5);
  EXPECT_EQ(L()[1].Ide, "A");
  EXPECT_EQ(L()[2].Ide, "B");
  EXPECT_EQ(L()[3].Ide, "J");
  EXPECT_EQ(L()[4].Ide, "D");
  EXPECT_EQ(L()[4].Emi, Hms(11, 0, 0));
  EXPECT_EQ(L()[6].Ide, "--------");

  // Two consecutive music items spilling into the next hour are both removed.
  Set({Item(kTypSND, Hms(10, 57, 0), 240'000, "A"), Item(kTypSND, Hms(10, 58, 0), 60'000, "B"),
       Item(kTypSND, Hms(10, 59, 0), 60'000, "C"), Item(kTypSND, Hms(11, 0, 0), 60'000, "D")});
  Operator.Say(kKodTak);
  PrzeliczCzasy(Prog);
  ASSERT_EQ(L().Liczba, 2);
  EXPECT_EQ(L()[2].Ide, "D");

  // "Nie": no removal, times re-timed.
  list();
  Operator.Say(kKodNie);
  PrzeliczCzasy(Prog);
  EXPECT_EQ(L().Liczba, 6);
}

}  // namespace
}  // namespace pelorix

namespace pelorix {
namespace {

using test::Hms;
using test::Item;
using test::TestWav;
using test::WriteBytes;

TEST_F(Scheduling, OverlapLimitedToHalfTheNextRecording) {
  WriteBytes(Dir / "J.WAV", TestWav(6000));
  PozycjaType jingle = Item(kTypJNG, 0, 0);
  jingle.Adr = Logical("J.WAV");
  EXPECT_EQ(CzasMiksu(Prog, Item(kTypSND, 0, 0, "M", 4000), jingle), 3000);
  EXPECT_EQ(CzasMiksu(Prog, Item(kTypSND, 0, 0, "M", 2000), jingle), 2000);
}

TEST_F(Scheduling, DescriptionsAssignedToSoundItems) {
  WriteBytes(Dir / "A.WAV", TestWav(6000, {{"ICMT", "Tytul"}, {"ipta", "Plyta"}, {"ikom", "Kompozytor"},
                                           {"iaut", "Autor"}, {"ipro", "Prod"}, {"irok", "1999"},
                                           {"itin", "01:05.500"}, {"itou", "00:03.000"}, {"itmx", "xx"},
                                           {"izak", "F"}, {"ibpm", "120"}}));
  PozycjaType a = Item(kTypSND, 0, 1, "A");
  a.Adr = Logical("A.WAV");
  PozycjaType r = a;
  r.Typ = kTypREK;
  r.Kompozytor = "stays";
  PozycjaType missing = Item(kTypJNG, 0, 777, "J");
  missing.Adr = Logical("NONE.WAV");
  PozycjaType info = Item(kTypINF, 0, 5, "I");
  info.Adr = Logical("A.WAV");
  Set({a, r, missing, info});
  PrzypiszOpisy(Prog);
  const PozycjaType& x = L()[1];
  EXPECT_EQ(x.Trw, 6000);
  EXPECT_EQ(x.Plyta, "Plyta");
  EXPECT_EQ(x.Kompozytor, "Kompozytor");
  EXPECT_EQ(x.Autor, "Autor");
  EXPECT_EQ(x.Producent, "Prod");
  EXPECT_EQ(x.Rok, "1999");
  EXPECT_EQ(x.Int, 5000);  // the seconds digits only
  EXPECT_EQ(x.Out, 3000);
  EXPECT_EQ(x.Mix, 0);     // not a number
  EXPECT_EQ(x.Zak, "F");
  EXPECT_EQ(x.Tempo, "120");
  EXPECT_EQ(L()[2].Kompozytor, "stays");
  EXPECT_EQ(L()[3].Trw, 777);  // unreadable: unchanged
  EXPECT_EQ(L()[4].Trw, 5);    // no sound: untouched

  E().CzyOpisyZListy = true;  // times from the list
  L()[1].Int = 42;
  L()[1].Zak = "C";
  PrzypiszOpisy(Prog);
  EXPECT_EQ(L()[1].Int, 42);
  EXPECT_EQ(L()[1].Zak, "C");
}

}  // namespace
}  // namespace pelorix

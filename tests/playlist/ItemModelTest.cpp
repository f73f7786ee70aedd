/*
 * Unit tests of the item record and the playlist table: clearing an item, class and keyword
 * lookups, the crossfade chosen for each class, player times derived from an item, and the table's
 * insert, swap, delete, emission mark and working copy. Each test builds its values in place and
 * calls the free functions and Playlista members directly, with no files and no state shared
 * between tests.
 */
#include <gtest/gtest.h>

#include "core/ProgramSettings.h"
#include "playlist/Playlista.h"
#include "playlist/Pozycja.h"

namespace pelorix {
namespace {

TEST(ItemModel, EmptyItemAndClasses) {
  PozycjaType p;
  // The item starts with an emission mark and a duration, so the checks below show that clearing
  // resets both.
  p.Typ = kTypREK | kZnakEmisji;
  p.Trw = 5;
  WyczyscPozycje(p);
  EXPECT_EQ(p.Ide, "--------");
  EXPECT_EQ(p.Emi, -1);
  EXPECT_EQ(p.Mix, -1);
  EXPECT_EQ(p.Trw, 0);
  EXPECT_EQ(p.Typ, 0);
  // The emission mark does not change the class or the keyword.
  EXPECT_EQ(KlasaPozycji(kTypJNG | kZnakEmisji), kTypJNG);
  PozycjaType m;
  // Bit 0x40 set on top of the class still gives the keyword "WHI".
  m.Typ = kTypWHI | 0x40;
  EXPECT_EQ(SlowoTypu(m.Kod()), "WHI");
  // The keyword lookup is case-sensitive: lowercase gives 0, the no-type value.
  EXPECT_EQ(TypZeSlowa("dj_"), 0);
  EXPECT_EQ(TypZeSlowa("DJ_"), kTypDJ);
}

TEST(ItemModel, CrossfadeOfEachClass) {
  // Four different times, so each case shows which one a class takes: music 3000, the jingle-like
  // classes 2000, DJ 1000, commercials 500, and info, break, alarm and unknown types 0.
  EmisjaMix e;
  e.CzasCross = 3000;
  e.CzasJCross = 2000;
  e.CzasSCross = 1000;
  e.CzasRCross = 500;
  const struct {
    uint8_t typ;
    int32_t cross;
  } cases[] = {{kTypSND, 3000}, {kTypINF, 0},    {kTypBRK, 0},    {kTypALR, 0},    {kTypREK, 500},
               {kTypDJ, 1000},  {kTypJNG, 2000}, {kTypPRO, 2000}, {kTypSPO, 2000}, {kTypAUD, 2000},
               {kTypWHI, 2000}, {7, 0},          {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(CzasCrossDla(e, c.typ), c.cross) << int(c.typ);
}

TEST(ItemModel, PlayerTimesFromAnItem) {
  MIXMagnetType m;
  ZerujOdtwarzacz(m);
  EXPECT_EQ(m.Sygnal.Nazwa, "Nie_ma");
  EXPECT_EQ(m.Stan, "nie_ma");
  EXPECT_EQ(m.Tytul, "--------");
  PozycjaType p;
  p.Emi = 36'000'000;
  p.Trw = 180'000;
  p.Mix = 5000;
  // Worked: start = Emi + NwP (0) = 36,000,000; end = Emi + Trw = 36,180,000; mix point = end −
  // Mix = 36,175,000.
  UstawCzasyOdtwarzacza(m, p);
  EXPECT_EQ(m.CzasStart, 36'000'000);
  EXPECT_EQ(m.CzasKoniec, 36'180'000);
  EXPECT_EQ(m.CzasFOu, 36'180'000);  // no fade-out window
  EXPECT_EQ(m.CzasKFO, 36'180'000);  // ducks until the end
  EXPECT_EQ(m.CzasMix, 36'175'000);
  p.NwP = 1000;
  p.NwK = 170'000;
  p.FOu = 160'000;
  // With a start and end cue set, start = 36,000,000 + 1000 and the end comes from NwK (36,000,000
  // + 170,000) instead of Trw.
  UstawCzasyOdtwarzacza(m, p);
  EXPECT_EQ(m.CzasStart, 36'001'000);
  EXPECT_EQ(m.CzasKoniec, 36'170'000);
  EXPECT_EQ(m.CzasFOu, 36'160'000);
}

TEST(ItemModel, TableOperations) {
  Playlista l;
  for (int i = 1; i <= 3; ++i) {
    PozycjaType p;
    p.Typ = kTypSND;
    p.Ide = std::string(1, char('A' + i - 1));
    ASSERT_TRUE(l.WstawPozycje(i, p));
  }
  l.Zamien(1, 3);
  EXPECT_EQ(l[1].Ide, "C");
  EXPECT_EQ(l[3].Ide, "A");
  // Deleting shifts the later items up and leaves the freed slot equal to a default item.
  l.UsunPozycje(1);
  EXPECT_EQ(l.Liczba, 2);
  EXPECT_EQ(l[1].Ide, "B");
  EXPECT_EQ(l[3], PozycjaType{});
  // Player 2 points at item 2, so marking through player 2 marks that item, and the mark leaves
  // its class as SND.
  l.Odtwarzacz[2].PozycjaListy = 2;
  l.OznaczWyemitowana(2);
  EXPECT_TRUE(l[2].Wyemitowana());
  EXPECT_EQ(KlasaPozycji(l[2].Typ), kTypSND);
  l.Odtwarzacz[1].PozycjaListy = 0;
  l.OznaczWyemitowana(1);  // not from the playlist: nothing marked
  EXPECT_FALSE(l[1].Wyemitowana());
  // Copy to the working item, edit it, and copy it back into slot 1.
  l.DoRoboczej(1);
  l.Robocza.Trw = 7;
  l.ZRoboczej(1);
  EXPECT_EQ(l[1].Trw, 7);
  // A full table refuses any insert.
  l.Liczba = kMaxPozycji;
  EXPECT_FALSE(l.WstawPozycje(1, PozycjaType{}));
  l.WyczyscWszystko();
  EXPECT_EQ(l.Liczba, 0);
  // After clearing, even the last slot reads as an empty item.
  EXPECT_EQ(l[kMaxPozycji].Ide, "--------");
}

}  // namespace
}  // namespace pelorix

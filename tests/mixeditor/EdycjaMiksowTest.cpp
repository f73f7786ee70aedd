#include "mixeditor/EdycjaMiksow.h"

#include <gtest/gtest.h>

#include "playlist/PlaylistFixture.h"

namespace pelorix {
namespace {

using test::Hms;
using test::Item;

PozycjaType Song(const char* ide, int32_t emi, int32_t trw, int32_t mix = 3000) {
  PozycjaType p = Item(kTypSND, emi, trw, ide, mix);
  p.Adr = std::string("C:\\BRAK\\") + ide + ".WAV";
  return p;
}

PozycjaType Dj(const char* ide, int32_t emi, int32_t trw) {
  PozycjaType p = Item(kTypDJ, emi, trw, ide, 0);
  p.Adr = std::string("C:\\BRAK\\") + ide + ".WAV";
  p.Kac = -2000;
  return p;
}

struct MixFixture : test::PlaylistFixture {
  EdycjaMiksow E{Prog};
};

TEST(EdycjaMiksow, OpeningIsRefusedWhereNoTransitionIs) {
  MixFixture f;
  struct Case {
    std::vector<PozycjaType> items;
    int cursor;
    const char* reason;
  } cases[] = {
      {{Song("A", Hms(10, 0, 0), 60000)}, 1, "(wymagane co najmniej dwa elementy playlisty)"},
      {{Song("A", Hms(10, 0, 0), 60000), Song("B", Hms(10, 1, 0), 60000)}, 2, "(nie ma następnego nagrania)"},
      {{Item(kTypINF, Hms(10, 0, 0), 0, "I"), Song("B", Hms(10, 1, 0), 60000)}, 1, "(należy wybrać nagranie)"},
      // Recording 1 is not there: nothing may go into slot 0.
      {{Dj("D", Hms(10, 0, 0), 5000), Song("B", Hms(10, 1, 0), 60000)}, 1, "(nie ma nagrania przed kursorem)"},
      // Recording 2 is not there.
      {{Song("A", Hms(10, 0, 0), 60000), Dj("D", Hms(10, 0, 50), 5000)}, 1, "(nie ma następnego nagrania)"},
  };
  for (const Case& c : cases) {
    f.L().WyczyscWszystko();
    for (const auto& p : c.items) f.L()[++f.L().Liczba] = p;
    f.L().Biezaca = c.cursor;
    EXPECT_EQ(Cp1250ToUtf8(f.E.Otworz()), c.reason);
  }
}

TEST(EdycjaMiksow, TracksOfATransitionAndItsRanges) {
  MixFixture f;
  f.Set({Song("A", Hms(10, 0, 0), 60000), Song("B", Hms(10, 0, 57), 60000), Dj("D", Hms(10, 1, 50), 8000),
         Song("C", Hms(10, 1, 54), 60000), Song("E", Hms(10, 2, 51), 60000)});
  f.L().Biezaca = 2;
  ASSERT_EQ(f.E.Otworz(), "");
  EXPECT_EQ(f.E.S[1].Indeks, 2);
  EXPECT_EQ(f.E.S[2].Indeks, 4);
  EXPECT_EQ(f.E.S[3].Indeks, 3);
  EXPECT_FALSE(f.E.S[4].Jest);
  EXPECT_EQ(f.E.S[7].Indeks, 1);
  EXPECT_EQ(f.E.S[8].Indeks, 5);
  EXPECT_TRUE(f.E.S[1].Zastepczy);  // its file is missing
  EXPECT_EQ(f.E.Pozycja, Hms(10, 1, 54) - 2000);
  EXPECT_EQ(f.E.StrefaPocz, Hms(10, 1, 0));  // new end of the song before
  EXPECT_EQ(f.E.StrefaKon, Hms(10, 2, 51));  // start of the song after

  // Zoom limits and Reset.
  for (int i = 0; i < 10; ++i) f.E.ZoomMinus();
  EXPECT_EQ(f.E.Zoom, 128);
  for (int i = 0; i < 10; ++i) f.E.ZoomPlus();
  EXPECT_EQ(f.E.Zoom, 1);
  f.E.Zoom1();
  const auto before = f.E.S;
  ASSERT_TRUE(f.E.PrzesunNagranie2(-1500));
  f.E.UstawFOut1(Hms(10, 1, 40));
  f.E.PrzesunNakladke(3, 700);
  f.E.Reset();
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(f.E.S[n].Start, before[n].Start) << n;
    EXPECT_EQ(f.E.S[n].PoczatekFOu, before[n].PoczatekFOu) << n;
  }
}

TEST(EdycjaMiksow, MovingRecording2EarlierMovesEveryLaterItemAndGrowsTheMix) {
  MixFixture f;
  PozycjaType inf = Item(kTypINF, Hms(10, 2, 51), 0, "INFO");
  f.Set({Song("A", Hms(10, 0, 0), 60000), Song("B", Hms(10, 0, 57), 60000), Song("C", Hms(10, 1, 54), 60000), inf,
         Song("E", Hms(10, 2, 51), 60000)});
  f.L()[2].Mix = 3000;
  f.L().Biezaca = 2;
  ASSERT_EQ(f.E.Otworz(), "");
  ASSERT_TRUE(f.E.PrzesunNagranie2(-4000));
  ASSERT_TRUE(f.E.Zastosuj());
  f.E.DoPlaylisty();
  const Playlista& l = f.L();
  EXPECT_EQ(l[2].Mix, 7000);
  EXPECT_EQ(l[2].Ide, "B");
  EXPECT_EQ(l[3].Emi, Hms(10, 1, 50));
  // The information item shares its time with E and keeps its place before it.
  EXPECT_EQ(l[4].Ide, "INFO");
  EXPECT_EQ(l[4].Emi, Hms(10, 2, 47));
  EXPECT_EQ(l[5].Ide, "E");
  EXPECT_EQ(l[5].Emi, Hms(10, 2, 47));
}

// The engine marks items emitted while the editor is open: applying the
// editor's changes keeps those marks (also on an overlay rebuilt in place)
// and changes only what the editor changed.
TEST(EdycjaMiksow, ApplyingKeepsWhatTheEngineChangedMeanwhile) {
  MixFixture f;
  f.Set({Song("A", Hms(10, 0, 0), 60000), Song("B", Hms(10, 0, 57), 60000), Dj("D", Hms(10, 1, 40), 5000),
         Song("C", Hms(10, 1, 54), 60000)});
  f.L().Biezaca = 2;
  ASSERT_EQ(f.E.Otworz(), "");
  ASSERT_EQ(f.E.S[3].Indeks, 3);
  ASSERT_TRUE(f.E.PrzesunNagranie2(-4000));
  f.E.S[3].Kac = -1500;
  // Meanwhile: A and B played out, D carries the mark of bit 7.
  f.L()[1].Typ |= 0x40;
  f.L()[2].Typ |= 0x40;
  f.L()[3].Typ |= 0x80;
  ASSERT_TRUE(f.E.Zastosuj());
  f.E.DoPlaylisty();
  const Playlista& l = f.L();
  ASSERT_EQ(l.Liczba, 4);
  EXPECT_EQ(l[1].Typ, kTypSND | 0x40);
  EXPECT_EQ(l[2].Typ, kTypSND | 0x40);
  EXPECT_EQ(l[2].Mix, 7000);  // the editor's change
  EXPECT_EQ(l[3].Ide, "--------");
  EXPECT_EQ(l[3].Typ, kTypDJ | 0x80);
  EXPECT_EQ(l[3].Kac, -1500);
  EXPECT_EQ(l[4].Ide, "C");
  EXPECT_EQ(l[4].Emi, Hms(10, 1, 50));

  // Applied once more without a change: the marks still stand.
  f.L()[4].Typ |= 0x40;
  ASSERT_TRUE(f.E.Zastosuj());
  f.E.DoPlaylisty();
  EXPECT_EQ(l[4].Typ, kTypSND | 0x40);
  EXPECT_EQ(l[1].Typ, kTypSND | 0x40);
}

TEST(EdycjaMiksow, ATransitionAcrossMidnightStaysWithinTheDay) {
  MixFixture f;
  f.Set({Song("A", Hms(23, 58, 33), 60000), Song("B", Hms(23, 59, 30), 60000), Song("C", Hms(0, 0, 27), 60000),
         Song("E", Hms(0, 1, 24), 60000)});
  f.L().Biezaca = 2;
  ASSERT_EQ(f.E.Otworz(), "");
  EXPECT_EQ(f.E.S[2].Start, int64_t{kDoba} + Hms(0, 0, 27));  // one continuous axis
  f.E.ZoomMinus();
  ASSERT_TRUE(f.E.PrzesunNagranie2(-30000));  // before midnight now
  ASSERT_TRUE(f.E.Zastosuj());
  f.E.DoPlaylisty();
  EXPECT_EQ(f.L()[3].Emi, Hms(23, 59, 57));
  EXPECT_EQ(f.L()[4].Emi, Hms(0, 0, 54));
  for (int i = 1; i <= f.L().Liczba; ++i) {
    EXPECT_GE(f.L()[i].Emi, 0);
    EXPECT_LT(f.L()[i].Emi, kDoba);
  }
}

TEST(EdycjaMiksow, ApplyingCarriesTheEngineIndicesAndRemovesEmptiedOverlays) {
  MixFixture f;
  f.Set({Song("A", Hms(10, 0, 0), 60000), Song("B", Hms(10, 0, 57), 60000), Dj("D1", Hms(10, 1, 40), 5000),
         Dj("D2", Hms(10, 1, 48), 4000), Song("C", Hms(10, 1, 54), 60000), Song("E", Hms(10, 2, 51), 60000)});
  f.L().Biezaca = 2;
  f.L().Nastepna = 5;
  f.L().Odtwarzacz[1].PozycjaListy = 2;
  f.L().Odtwarzacz[3].PozycjaListy = 4;
  ASSERT_EQ(f.E.Otworz(), "");
  ASSERT_EQ(f.E.S[3].Indeks, 3);
  ASSERT_EQ(f.E.S[4].Indeks, 4);
  // Overlay 3 is cleared: its item goes, overlay 4's item is rebuilt in place.
  f.E.S[3] = SciezkaMiksu{};
  f.E.S[4].Kac = -1500;
  ASSERT_TRUE(f.E.Zastosuj());
  f.E.DoPlaylisty();
  const Playlista& l = f.L();
  ASSERT_EQ(l.Liczba, 5);
  EXPECT_EQ(l[3].Kod(), kTypDJ);
  EXPECT_EQ(l[3].Adr, "C:\\BRAK\\D2.WAV");
  EXPECT_EQ(l[3].Kac, -1500);
  EXPECT_EQ(l[4].Ide, "C");
  EXPECT_EQ(l.Biezaca, 2);
  EXPECT_EQ(l.Nastepna, 4);
  EXPECT_EQ(l.Odtwarzacz[1].PozycjaListy, 2);
  EXPECT_EQ(l.Odtwarzacz[3].PozycjaListy, 3);
}

// A new link needs a free slot: on a full playlist applying is refused with
// the playlist's own message and nothing changes; one slot short it fits.
TEST(EdycjaMiksow, ApplyingANewLinkToAFullPlaylistIsRefused) {
  for (const int liczba : {kMaxPozycji, kMaxPozycji - 1}) {
    SCOPED_TRACE(liczba);
    MixFixture f;
    Playlista& l = f.L();
    l.WyczyscWszystko();
    for (int i = 1; i <= liczba; ++i) l[i] = Song("S", Hms(6, 0, 0) + (i - 1) * 5000, 6000, 1000);
    l.Liczba = liczba;
    l.Biezaca = 1;
    ASSERT_EQ(f.E.Otworz(), "");
    SciezkaMiksu& t = f.E.S[3];
    ASSERT_FALSE(t.Jest);
    t.Jest = true;
    t.Kolor = kTypDJ;
    t.Adr = "C:\\DJ\\DJ_00001.WAV";
    t.Start = t.NowyPoczatek = t.KoniecKFI = f.E.S[2].Start;
    t.Czas = 1000;
    t.NowyKoniec = t.PoczatekKFO = t.Start + 1000;
    f.E.Zmieniony = true;
    const bool full = liczba == kMaxPozycji;
    EXPECT_EQ(f.E.Zastosuj(), !full);
    if (full) {
      ASSERT_FALSE(f.Operator.Shown.empty());
      EXPECT_EQ(f.Operator.Shown.back(), "Błąd: Brak pamięci |  (Dopuszczalna liczba pozycji: 6000)");
      EXPECT_EQ(f.E.Liczba, kMaxPozycji);
      EXPECT_TRUE(f.E.Zmieniony);
    } else {
      f.E.DoPlaylisty();
      EXPECT_EQ(l.Liczba, kMaxPozycji);
      EXPECT_EQ(l[3].Kod(), kTypDJ);  // between the two songs it joins
      EXPECT_EQ(l[3].Adr, "C:\\DJ\\DJ_00001.WAV");
    }
  }
}

TEST(EdycjaMiksow, PreviewLevelsFollowTheFadesAndTheDuckRamps) {
  MixFixture f;
  PozycjaType a = Song("A", Hms(10, 0, 0), 60000);
  a.FOu = 56000;
  a.NwK = 58000;
  PozycjaType d = Dj("D", Hms(10, 0, 50), 6000);
  d.KFI = 1000;
  d.KFO = 5000;
  f.Set({a, d, Song("B", Hms(10, 0, 57), 60000), Song("C", Hms(10, 1, 54), 60000)});
  f.L().Biezaca = 1;
  ASSERT_EQ(f.E.Otworz(), "");
  ASSERT_EQ(f.E.S[3].Indeks, 2);
  const int64_t t0 = Hms(10, 0, 50);
  EXPECT_EQ(f.E.Kaczka(3, t0), 0);
  EXPECT_EQ(f.E.Kaczka(3, t0 + 500), -1000);  // half-way up the ramp: 10 dB
  EXPECT_EQ(f.E.Kaczka(3, t0 + 1000), -2000);
  EXPECT_EQ(f.E.Kaczka(3, t0 + 5500), -1000);
  EXPECT_EQ(f.E.Kaczka(3, t0 + 6000), 0);
  EXPECT_EQ(f.E.PoziomMuzyki(1, Hms(10, 0, 40)), 0);
  EXPECT_EQ(f.E.PoziomMuzyki(1, Hms(10, 0, 57)), -2500);  // half-way down the fade
  EXPECT_EQ(f.E.PoziomMuzyki(1, Hms(10, 0, 58)), -10000);
}

}  // namespace
}  // namespace pelorix

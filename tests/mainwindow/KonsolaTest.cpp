/*
 * Tests of the main window's console, `Konsola`, and of its free text helpers. The fixture starts
 * the program with an ini text, builds a console on it, and registers a recording lambda for a
 * fixed list of command codes. Tests can then see which commands ran, and in what order. Keys go
 * in as BIOS-style codes through `ZapiszKlawisz`, and clicks as a button-1 press just inside a
 * button. `Obsluz` handles each event with a fresh `StanZdarzen` and returns its code. `DeltaT`,
 * `PanelOdtwarzacza` and `PozycjaWKrotce` are checked directly with worked times.
 */
#include <gtest/gtest.h>

#include "core/CodePages.h"
#include "mainwindow/Konsola.h"
#include "support/ProgramFixture.h"

namespace pelorix {
namespace {

struct KonsolaFixture : ::testing::Test {
  test::ProgramFixture f;
  std::unique_ptr<Konsola> k;
  std::vector<uint16_t> ran;
  void SetUp() override { Start(""); }
  // Tests call this again with other settings; it replaces `k` but leaves `ran` as it is, so
  // callers clear it themselves.
  void Start(const std::string& settings) {
    f.StartWith(settings);
    k = std::make_unique<Konsola>(f.Prog);
    // Only these codes record anything; any other command has no operation registered here.
    for (uint16_t c : {3001, 3011, 3012, 3014, 3101, 3102, 3105, 3119, 3121, 3122, 3123, 4211, 10, 1001, 1101, 1002})
      k->Operacje[c] = [this, c] { ran.push_back(c); };
  }
  uint16_t Key(uint16_t code) {
    Zdarzenie z;
    StanZdarzen s;
    ZapiszKlawisz(z, code);
    return k->Obsluz(z, s);
  }
  uint16_t Click(const BUTTONType& b) {
    Zdarzenie z;
    StanZdarzen s;
    // Button 1, one pixel inside the button's top-left corner.
    ZapiszMysz(z, s, 1, b.R.Left + 1, b.R.Top + 1);
    return k->Obsluz(z, s);
  }
};

TEST_F(KonsolaFixture, ScreenModeButtons) {
  EXPECT_EQ(Key(0x260C), kPeloWieloslad);  // Ctrl+L
  EXPECT_EQ(k->Tryb(), kEkranWieloslad);
  EXPECT_TRUE(k->Wieloslad.Stan);
  Key(0x260C);
  EXPECT_EQ(k->Tryb(), kEkranSingle);
  Click(k->Opis);
  EXPECT_EQ(k->Tryb(), kEkranInfo);
  Click(k->Dluga);  // straight from mode 2 to mode 1
  EXPECT_EQ(k->Tryb(), kEkranDluga);
  EXPECT_FALSE(k->Opis.Stan);
  EXPECT_TRUE(k->Dluga.Stan);
}

TEST_F(KonsolaFixture, IdleOnlyCommandsWaitWhilePlayersAreOnAir) {
  // A single player on air is enough to hold back the idle-only commands.
  f.Prog.Lista.NaAntenie[2] = true;
  Key(0x2E03);          // Ctrl+C: "~Czytaj"
  Click(k->Doklej);
  Click(k->X);
  Click(k->Przesun);
  Click(k->Konf);
  Click(k->Odcz);
  Click(k->Zapis);
  EXPECT_TRUE(ran.empty());
  Click(k->AutoStop);   // not idle-only
  // Only "AutoStop" ran, as code 3001.
  EXPECT_EQ(ran, (std::vector<uint16_t>{3001}));
  f.Prog.Lista.NaAntenie[2] = false;
  Key(0x2E03);
  // With no player on air, Ctrl+C runs 3011.
  EXPECT_EQ(ran.back(), 3011);
}

TEST_F(KonsolaFixture, MoveModeLetsOnlyEscEnterAndCursorKeysThrough) {
  f.Prog.Lista.Przesuwanie.Aktywny = true;
  Key(0x5300);  // Delete
  Key(0x3920);  // Space
  Key(0x4500);  // F11
  EXPECT_TRUE(ran.empty());
  Key(0x011B);
  Key(0x1C0D);
  // Esc runs 10 and Enter runs 3102, in key order.
  EXPECT_EQ(ran, (std::vector<uint16_t>{10, 3102}));
  f.Prog.Lista.Przesuwanie.Aktywny = false;
  ran.clear();
  Key(0x011B);  // outside move mode Esc runs what is registered for 10 (nothing by default)
  EXPECT_EQ(ran, (std::vector<uint16_t>{10}));
}

TEST_F(KonsolaFixture, SpaceStopsAllOnlyWithStopSpacja) {
  Key(0x3920);
  // By default Space runs 3101.
  EXPECT_EQ(ran, (std::vector<uint16_t>{3101}));
  Start("[Emisja MIX]\r\nStopSpacja=0\r\n");
  ran.clear();
  Key(0x3920);
  EXPECT_TRUE(ran.empty());
}

TEST_F(KonsolaFixture, FunctionKeysAndTheirModifiers) {
  EXPECT_EQ(Key(0x4500), 4211);  // F11
  // The "no code" value 0xFFFF yields 0.
  EXPECT_EQ(Key(0xFFFF), 0);     // Shift+F11 has no code
  EXPECT_EQ(Konsola::KomendaKlawisza(0x3B00), 4201);
  EXPECT_EQ(Konsola::KomendaKlawisza(0x8600), 4212);
  EXPECT_EQ(Konsola::KomendaKlawisza(0x5E00), 4001);
  EXPECT_EQ(Konsola::KomendaKlawisza(0x6300), 4006);
  EXPECT_EQ(Konsola::KomendaKlawisza(0x6701), 4019);
  EXPECT_EQ(Konsola::KomendaKlawisza(0x1910), 3120);
}

TEST_F(KonsolaFixture, PlayerPanelButtonsActForTheirPlayer) {
  Click(k->Stop[0]);
  Click(k->Stop[1]);
  Click(k->FOut[0]);
  EXPECT_EQ(ran, (std::vector<uint16_t>{1001, 1101, 1002}));
}

TEST_F(KonsolaFixture, EmissionOnlyLayoutAndTheExtraKeyboard) {
  Start("[Emisja MIX]\r\nCzyTrybEmisja=1\r\nCzyDodatkowaKlawiatura=1\r\n");
  EXPECT_FALSE(k->Ustaw.Widoczny);
  EXPECT_FALSE(k->Kod.Widoczny);
  EXPECT_FALSE(k->Zmien.Widoczny);
  // 54 by 17 at (456, 114), passed through the default screen scale.
  EXPECT_EQ(k->Przesun.R, SkalaEkranu{}.ProstokatSkalaWH(456, 114, 54, 17));
  EXPECT_EQ(k->Wstaw.R.Bottom - k->Wstaw.R.Top, 43);
  EXPECT_EQ(k->AutoStop.KolorTla, 0x800000u);
  EXPECT_EQ(k->Zapisz.KolorTla, kSzary);
}

TEST_F(KonsolaFixture, CursorKeysMoveThePlaylistCursor) {
  for (int i = 0; i < 20; ++i) f.Prog.Lista.WstawPozycje(i + 1, PozycjaType{});
  f.Prog.Lista.Biezaca = 1;
  Key(0x4F00);  // End
  EXPECT_EQ(f.Prog.Lista.Biezaca, 20);
  // Without DOS compatibility, End moves the cursor to the last of the 20 items and leaves
  // `Nastepna` at 0.
  EXPECT_EQ(f.Prog.Lista.Nastepna, 0);
  Start("[Nastawy programu]\r\nZgodnoscDOS=1\r\n");
  for (int i = 0; i < 20; ++i) f.Prog.Lista.WstawPozycje(i + 1, PozycjaType{});
  f.Prog.Lista.Biezaca = 5;
  Key(0x4800);
  EXPECT_EQ(f.Prog.Lista.Biezaca, 4);
  // With ZgodnoscDOS=1, Up moves the cursor from 5 to 4 and `Nastepna` follows it.
  EXPECT_EQ(f.Prog.Lista.Nastepna, 4);
}

TEST(KonsolaTexts, DeltaT) {
  // Noon, in milliseconds since midnight.
  const int32_t now = 12 * 3600000;
  const struct {
    int32_t emission;
    const char* text;
    Kolor colour;
  } cases[] = {
      {now - 61000, "-01:01", kCzerwony}, {now + 10000, "+00:10", kBialy},   {now + 11000, "+00:11", kZielony},
      {now + 61000, "+01:01", kLimonka},  {now - 11000, "-00:11", 0x800000}, {now - 3600001, "-> 1h ", kCzerwony},
      {now + 3600001, "+> 1h", kLimonka}, {now, "00:00", kBialy},
  };
  for (const auto& c : cases) {
    const auto d = DeltaT(true, now, c.emission);
    EXPECT_EQ(d.Tekst, c.text);
    EXPECT_EQ(d.KolorTekstu, c.colour) << c.text;
  }
  EXPECT_EQ(DeltaT(false, now, 0).Tekst, " --:--");
  // Emission 86,399,000 ms is 23:59:59 and now is 00:00:01, so the item is 2 s behind across
  // midnight.
  EXPECT_EQ(DeltaT(true, 1000, 86'399'000).Tekst, "-00:02");  // across midnight
}

TEST(KonsolaTexts, PlayerPanel) {
  EmisjaMix e;
  e.SetDefaults("C:");
  MIXMagnetType m;
  ZerujOdtwarzacz(m);
  // A zeroed player with no position reads "Nie_ma" in teal.
  auto s = PanelOdtwarzacza(m, nullptr, false, false, 0, 0, e);
  EXPECT_EQ(s.Status, "Nie_ma");
  EXPECT_EQ(s.DuzyCzas, "00:00");
  EXPECT_EQ(s.KolorCzasu, kTeal);

  PozycjaType p;
  p.Emi = 36000000;
  p.Trw = 200000;
  p.Int = 15000;
  p.Out = 0;
  UstawCzasyOdtwarzacza(m, p);
  // Intro 15 s with 5 s played: 15000 - 5000 gives "00:10".
  s = PanelOdtwarzacza(m, &p, true, true, 5000, 200000, e);  // in the intro
  EXPECT_EQ(s.KolorCzasu, kLimonka);
  EXPECT_EQ(s.DuzyCzas, "00:10");
  EXPECT_EQ(s.Status, "     INTRO:");
  EXPECT_EQ(s.KolorStatusu, kBialy);
  e.CzyZnaczOutro = false;
  // At 185 s of 200 s, 15 s remain ("00:15") and the status shows the elapsed "03:05".
  s = PanelOdtwarzacza(m, &p, true, true, 185000, 200000, e);  // last 20 s: red
  EXPECT_EQ(s.KolorCzasu, kCzerwony);
  EXPECT_EQ(s.DuzyCzas, "00:15");
  EXPECT_EQ(s.Status, "03:05");
  // With 300 ms left, the time is aqua, not red.
  s = PanelOdtwarzacza(m, &p, true, true, 199700, 200000, e);  // the last half second: not red
  EXPECT_EQ(s.KolorCzasu, kAqua);
  s = PanelOdtwarzacza(m, &p, true, true, 100000, 200000, e);
  EXPECT_EQ(s.KolorCzasu, kAqua);
}

TEST(KonsolaTexts, ClockLabelFindsTheItemDueSoon) {
  Playlista l;
  // An empty playlist gives 0.
  EXPECT_EQ(PozycjaWKrotce(l, 0), 0);
  for (int32_t emi : {1000, 5000, 700000, 800000}) {
    PozycjaType p;
    p.Emi = emi;
    l.WstawPozycje(l.Liczba + 1, p);
  }
  // At 2000 ms, item 2 (5000 ms) is the next one due.
  EXPECT_EQ(PozycjaWKrotce(l, 2000), 2);
  EXPECT_EQ(PozycjaWKrotce(l, 100001), 3);    // 599,999 ms ahead: due soon
  EXPECT_EQ(PozycjaWKrotce(l, 100000), 4);    // 600,000 ahead is too late: the last item
  EXPECT_EQ(PozycjaWKrotce(l, 900000), 4);    // none due: the last
}

}  // namespace
}  // namespace pelorix

// The console as the operator sees it: lit buttons while their operations
// run, the multitrack marker, the information panel's heading, an emptied
// player's status, the synchronous-item label.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <cstdlib>

#include "core/CodePages.h"
#include "mainwindow/TPelo.h"
#include "playlist/Edycja.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "support/Zrzuty.h"

namespace pelorix {
namespace {

struct Console : ::testing::Test {
  QApplication& app = test::QtApp();
  test::ProgramFixture f;
  std::unique_ptr<TPelo> w;

  void SetUp() override {
    f.Start();
    const struct {
      uint8_t typ;
      const char* ide;
      const char* wyk;
      int32_t trw;
    } items[] = {{kTypSND, "UTWOR1", "Wykonawca 1", 185000}, {kTypSND, "UTWOR2", "Wykonawca 2", 201000},
                 {kTypBRK, "BREAK", "", 0},                  {kTypREK, "SPOT1", "", 30000},
                 {kTypJNG, "JINGIEL", "", 8000},             {kTypDJ, "DJ_0001", "", 12000},
                 {kTypSND, "UTWOR3", "Wykonawca 3", 240000}};
    int32_t emi = 10 * 3600000;
    for (const auto& it : items) {
      PozycjaType p;
      p.Typ = it.typ;
      p.Ide = it.ide;
      p.Wyk = it.wyk;
      p.Utwor = p.Tyt = it.ide;
      p.Trw = it.trw;
      // Only songs get intro and outro values; the other classes keep zero.
      p.Int = it.typ == kTypSND ? 10000 : 0;
      p.Out = it.typ == kTypSND ? 8000 : 0;
      p.Emi = emi;
      p.Adr = std::string("C:\\MUZYKA\\") + it.ide + ".WAV";
      emi += it.trw;
      f.Prog.Lista.WstawPozycje(f.Prog.Lista.Liczba + 1, p);
    }
    f.Prog.Lista.Biezaca = 1;
    f.Prog.Lista.Nastepna = 1;
    w = std::make_unique<TPelo>(f.Prog, f.Clock);
    w->RysujWszystko();
  }
  Kolor At(int x, int y) const { return w->Obraz().pixel(x, y) & 0xFFFFFF; }
  // A button counts as lit when the pixel three in from its top-left corner is red.
  bool Lit(const BUTTONType& b) const { return At(b.R.Left + 3, b.R.Top + 3) == kCzerwony; }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w.get(), &e);
  }
  // The screen mode drawn by the display tick, without the marker.
  void Mode(int mode) {
    w->Konsole().UstawTryb(mode);
    w->TikWyswietlacza();
  }
};

TEST_F(Console, ButtonsAreLitWhileTheirOperationsRun) {
  Konsola& k = w->Konsole();
  bool wstawLit = false, kodLit = false;
  // Each hooked operation records whether its button was lit while it ran; after the key returns
  // the button must be unlit again, so lighting lasts only for the call.
  k.Operacje[kPeloWstaw] = [&] {
    wstawLit = Lit(k.Wstaw);
    WstawNagranie(f.Prog, false);
  };
  k.Operacje[kPeloKod] = [&] { kodLit = Lit(k.Kod); };
  k.Operacje[kPeloPrzesun] = [&] { ZacznijPrzesuwanie(f.Prog); };
  k.Operacje[kPeloOpusc] = [&] {
    // Escape reaches this operation; it ends move mode only when one is active.
    if (f.Prog.Lista.Przesuwanie.Aktywny) ZakonczPrzesuwanie(f.Prog);
  };

  Key(Qt::Key_Insert);  // as "~Wstaw"
  EXPECT_TRUE(wstawLit);
  EXPECT_FALSE(Lit(k.Wstaw));
  // The catalog was asked for a recording in its description mode.
  EXPECT_EQ(f.Operator.LastRequest.Tryb, 3);
  EXPECT_EQ(f.Operator.LastRequest.Mask, ".WAV:.MP2:.MP3");

  Key(Qt::Key_K, Qt::ControlModifier);
  EXPECT_TRUE(kodLit);
  EXPECT_FALSE(Lit(k.Kod));

  // "Przesuń" stays lit through move mode, also across redraws, and goes
  // out when the move is cancelled.
  f.Prog.Lista.Biezaca = 7;
  Key(Qt::Key_M, Qt::ControlModifier);
  ASSERT_TRUE(f.Prog.Lista.Przesuwanie.Aktywny);
  EXPECT_TRUE(Lit(k.Przesun));
  Key(Qt::Key_Up);
  // A display tick redraws the console, and Przesuń must still be lit while Przesuwanie.Aktywny
  // holds.
  w->TikWyswietlacza();
  EXPECT_TRUE(Lit(k.Przesun));
  Key(Qt::Key_Escape);
  EXPECT_FALSE(f.Prog.Lista.Przesuwanie.Aktywny);
  EXPECT_FALSE(Lit(k.Przesun));
}

TEST_F(Console, MultitrackMarkerShowsOnEveryBackground) {
  f.Prog.Lista.Biezaca = 4;  // the commercial: teal bar under the marker
  Mode(kEkranWieloslad);
  const QImage before = w->Obraz().copy();
  // The broadcast time is set 5000 ms into item 4; the earlier tick drew the same mode with no
  // time hook set.
  w->CzasEmisji = [&] { return f.Prog.Lista[4].Emi + 5000; };
  w->TikWyswietlacza();
  const QImage& after = w->Obraz();
  const SkalaEkranu& s = w->Skala();
  // The marker column is scaled from x 228 and checked two pixels wide from scaled y 320 down to
  // 436.
  const int x = s.SkalaX(225 + 3);
  bool grey = false, teal = false;
  for (int y = s.SkalaY(320); y < s.SkalaY(436); ++y) {
    for (int dx : {0, 1}) {
      const QColor a = before.pixelColor(x + dx, y), b = after.pixelColor(x + dx, y);
      grey |= (a.rgb() & 0xFFFFFF) == kSzary;
      teal |= (a.rgb() & 0xFFFFFF) == kTeal;
      // Every pixel must change by at least 100 in some channel, so the marker stands out on grey
      // and on teal alike; the two flags prove both backgrounds lie under the column.
      const int change = std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                   std::abs(a.blue() - b.blue())});
      EXPECT_GE(change, 100) << "at y " << y << " over " << a.name().toStdString();
    }
  }
  EXPECT_TRUE(grey);
  EXPECT_TRUE(teal);
  // Drawn again on the next tick at the same place: the picture is restored
  // and the marker drawn anew.
  w->TikWyswietlacza();
  EXPECT_EQ(w->Obraz().pixel(x, s.SkalaY(400)), after.pixel(x, s.SkalaY(400)));
  EXPECT_TRUE(test::SaveScreenshot(w->Obraz(), "wieloslad.png"));
  EXPECT_TRUE(test::SaveScreenshot(w->Obraz().copy(0, s.SkalaY(315), s.SkalaX(454), s.SkalaY(480) - s.SkalaY(315)),
                                   "wieloslad-panel.png"));
}

TEST_F(Console, InformationPanelHeadingLiesBetweenTheBorders) {
  Mode(kEkranInfo);
  const SkalaEkranu& s = w->Skala();
  // The scan spans 300 pixels: scaled row 315 must be white at every x, row 330 black, and some
  // pixel between them white.
  const int left = s.SkalaX(6), right = left + 300;
  const int top = s.SkalaY(315), sunken = s.SkalaY(330);
  bool heading = false;
  for (int x = left; x < right; ++x) {
    EXPECT_EQ(At(x, top), kBialy) << "raised border crossed at x " << x;
    EXPECT_EQ(At(x, sunken), kCzarny) << "sunken border crossed at x " << x;
    for (int y = top + 1; y < sunken; ++y) heading |= At(x, y) == kBialy;
  }
  EXPECT_TRUE(heading);
}

TEST_F(Console, EmptiedPlayerShowsNieMa) {
  StanKanalu channel;
  // Only channel 1 reports the test's state; every other channel reports a default StanKanalu.
  w->Kanal = [&](int n) { return n == 1 ? channel : StanKanalu{}; };
  const SkalaEkranu& s = w->Skala();
  const Prostokat field = s.ProstokatSkala(10, 35, 111, 49);
  const auto status = [&] { return w->Obraz().copy(field.Left, field.Top, field.Right - field.Left, field.Bottom - field.Top); };
  w->TikWyswietlacza();
  const QImage never = status();  // never played: "Nie_ma"

  MIXMagnetType& m = f.Prog.Lista.Odtwarzacz[1];
  m.Sygnal.Nazwa = "UTWOR1";
  m.PozycjaListy = 1;
  // Player 1 now holds UTWOR1 from list item 1 and channel 1 carries a filled state, so the status
  // field must differ from the never-played picture.
  channel = {true, true, 25000, 185000, false};
  w->TikWyswietlacza();
  EXPECT_TRUE(status() != never);  // the elapsed time

  // Stopped and emptied: the channel object stays open, the player is empty.
  f.Prog.Lista.ZerujOdtwarzacz(1);
  channel.Gra = false;
  w->TikWyswietlacza();
  // After ZerujOdtwarzacz with Gra false, the field must match the never-played picture exactly
  // and the player's label reads 00:00.
  EXPECT_TRUE(status() == never);
  EXPECT_EQ(w->EtykietaOdtwarzacza(1)->text(), QStringLiteral("00:00"));
}

TEST_F(Console, SynchLabelStandsAtItsPlace) {
  QLabel* synch = nullptr;
  for (QLabel* l : w->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("--:--:--")) synch = l;
  ASSERT_NE(synch, nullptr);
  EXPECT_EQ(synch->x(), w->Skala().SkalaX(524));
  // At 1030 pixels wide the scaled x 524 is 832, and the label must end no further right than
  // where the DeltaT label begins.
  EXPECT_EQ(synch->x(), 832);
  EXPECT_LE(synch->geometry().right(), w->EtykietaDeltaT()->x());
}

}  // namespace
}  // namespace pelorix

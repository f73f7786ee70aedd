/*
 * Drives the console window TPelo with Qt events and checks the playlist state it changes and the
 * pixels it paints. The fixture fills the playlist with nine items of mixed classes whose emission
 * times follow each other from 10:00:00. It sets the cursor on item 1 and the next item on item 2,
 * and marks item 2 emitted. Only then does it build and draw the window, so the first picture
 * already shows these states. Tests find rows and fields through the window's list layout and read
 * colours from its image.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "audio/VirtualDevice.h"
#include "core/CodePages.h"
#include "station/CyklProgramu.h"
#include "playlist/Silnik.h"
#include "mainwindow/TPelo.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "support/Zrzuty.h"

namespace pelorix {
namespace {

struct TPeloFixture : ::testing::Test {
  QApplication& app = test::QtApp();
  test::ProgramFixture f;
  std::unique_ptr<TPelo> w;

  void SetUp() override {
    f.Start();
    const struct {
      uint8_t typ;
      const char* ide;
      const char* wyk;
      const char* utwor;
      int32_t trw;
    } items[] = {
        {kTypJNG, "JINGIEL1", "", "Jingiel stacji", 8000},    {kTypSND, "UTWOR1", "Wykonawca 1", "Pierwszy", 185000},
        {kTypSND, "UTWOR2", "Wykonawca 2", "Drugi", 201000},   {kTypSND, "UTWOR3", "", "Trzeci", 0},
        {kTypBRK, "BREAK", "", "", 0},                          {kTypREK, "SPOT1", "", "Sklep", 30000},
        {kTypREK, "SPOT2", "", "Bank", 20000},                  {kTypDJ, "DJ_0001", "", "Zapowiedz", 12000},
        {kTypSND, "UTWOR4", "Wykonawca 4", "Czwarty", 240000},
    };
    // Each item starts where the one before ends, so UTWOR1 starts 8000 ms after the jingle's
    // 10:00:00.
    int32_t emi = 10 * 3600000;
    for (const auto& it : items) {
      PozycjaType p;
      p.Typ = it.typ;
      p.Ide = it.ide;
      p.Wyk = it.wyk;
      p.Utwor = p.Tyt = it.utwor;
      p.Trw = it.trw;
      p.Emi = emi;
      p.Adr = std::string("C:\\MUZYKA\\") + it.ide + ".WAV";
      emi += it.trw;
      f.Prog.Lista.WstawPozycje(f.Prog.Lista.Liczba + 1, p);
    }
    f.Prog.Lista.Biezaca = 1;
    f.Prog.Lista.Nastepna = 2;
    // Sets the emitted bit on top of the class code; the rows test expects item 2's time box to
    // take the button background because of it.
    f.Prog.Lista[2].Typ |= 0x40;  // emitted
    w = std::make_unique<TPelo>(f.Prog, f.Clock);
    w->RysujWszystko();
  }
  // Drops the alpha byte so pixels compare with the RGB colour constants.
  Kolor At(int x, int y) const { return w->Obraz().pixel(x, y) & 0xFFFFFF; }
  // sendEvent delivers the press synchronously, so its effects are visible when Key returns.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w.get(), &e);
  }
};

TEST_F(TPeloFixture, StaysAt1030x746) {
  EXPECT_EQ(w->size(), QSize(1030, 746));
  w->resize(700, 500);
  EXPECT_EQ(w->size(), QSize(1030, 746));
  w->resize(1200, 900);
  EXPECT_EQ(w->size(), QSize(1030, 746));
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Pelorix"));
}

TEST_F(TPeloFixture, RowsShowClassColoursAndTheCursor) {
  // Row indices count from the first visible row, here item 1: row 0 is the cursor, row 1 the
  // emitted next item, row 2 the song UTWOR2.
  const UkladListy& u = w->Lista();
  const Prostokat row0 = u.Wiersz(0);
  EXPECT_EQ(At(row0.Left + 2, row0.Bottom - 2), kCzerwony);  // the cursor's row is red
  const Prostokat row2 = u.Wiersz(2);
  EXPECT_EQ(At(row2.Left + 2, row2.Bottom - 2), kSzary);
  const Prostokat time0 = u.PoleCzasu(0), time1 = u.PoleCzasu(1), time2 = u.PoleCzasu(2);
  EXPECT_EQ(At(time0.Right - 3, time0.Bottom - 3), kTeal);          // jingle
  EXPECT_EQ(At(time1.Right - 3, time1.Bottom - 3), kTloPrzycisku);  // emitted
  EXPECT_EQ(At(time2.Right - 3, time2.Bottom - 3), kGranatowy);     // music
  const Prostokat desc1 = u.PoleOpisu(1), desc2 = u.PoleOpisu(2);
  EXPECT_EQ(At(desc1.Right - 3, desc1.Bottom - 3), kZolty);  // the next item
  EXPECT_EQ(At(desc2.Right - 3, desc2.Bottom - 3), kBialy);
}

TEST_F(TPeloFixture, KeysMoveTheCursorAndScroll) {
  // End puts the cursor on item 9; with seven rows the first row snaps to the page start 8, so the
  // cursor is drawn in row 1.
  Key(Qt::Key_End);
  EXPECT_EQ(f.Prog.Lista.Biezaca, 9);
  EXPECT_EQ(f.Prog.Lista.PierwszyWiersz, 8);  // page alignment: 7 + 1
  const Prostokat row1 = w->Lista().Wiersz(1);
  EXPECT_EQ(At(row1.Left + 2, row1.Bottom - 2), kCzerwony);
  Key(Qt::Key_Home);
  EXPECT_EQ(f.Prog.Lista.Biezaca, 1);
  EXPECT_EQ(f.Prog.Lista.PierwszyWiersz, 1);
}

TEST_F(TPeloFixture, ContinuationToggleAndSecondPressPlays) {
  uint16_t played = 0;
  // Replaces the play operation with a recorder, so the test sees whether the window invoked it
  // without starting playback.
  w->Konsole().Operacje[kPeloPlay] = [&] { played = kPeloPlay; };
  const Prostokat box = w->Lista().Kontynuacja(0);
  // The first click hits row 0's continuation box: it sets Aut on item 1 and paints the box red,
  // but plays nothing.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(box.Left + 2, box.Top + 2), QPointF(box.Left + 2, box.Top + 2),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.get(), &press);
  EXPECT_EQ(f.Prog.Lista[1].Aut, 1);
  EXPECT_EQ(At(box.Left + 2, box.Bottom - 2), kCzerwony);
  EXPECT_EQ(played, 0);
  const Prostokat desc = w->Lista().PoleOpisu(0);
  // A press on the same row's description then invokes the play operation.
  QMouseEvent second(QEvent::MouseButtonPress, QPointF(desc.Left + 5, desc.Top + 5), QPointF(desc.Left + 5, desc.Top + 5),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w.get(), &second);
  EXPECT_EQ(played, kPeloPlay);
}

TEST_F(TPeloFixture, ScreenshotsOfTheFourScreenModes) {
  // Names follow the mode numbers 0 to 3 passed to UstawTryb; a display tick draws each mode
  // before the grab.
  const char* names[] = {"single", "dluga", "info", "wieloslad"};
  f.Prog.Lista.Biezaca = 3;
  for (int mode = 0; mode < 4; ++mode) {
    w->Konsole().UstawTryb(mode);
    w->TikWyswietlacza();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.width(), 1030);
    EXPECT_TRUE(test::SaveScreenshot(shot, std::string("pelorix-") + names[mode] + ".png"));
  }
  // In the long mode the playlist covers the lower panel with 12 rows.
  w->Konsole().UstawTryb(kEkranDluga);
  w->TikWyswietlacza();
  EXPECT_EQ(w->Lista().Wierszy, 12);
}

TEST_F(TPeloFixture, ClosingIsRefusedWhileOnAir) {
  // Close requests go through ZamknijProgram with an engine on a virtual backend sharing the
  // fixture clock.
  VirtualBackend backend(f.Clock, 2);
  Silnik engine(f.Prog, backend);
  PrzygotujProgram(f.Prog, engine);
  w->Zamykanie = [&] { return ZamknijProgram(f.Prog, engine); };
  // With NaAntenie[2] set, closing is refused before any question reaches the operator.
  f.Prog.Lista.NaAntenie[2] = true;
  EXPECT_FALSE(w->close());
  EXPECT_TRUE(f.Operator.Shown.empty());
  f.Prog.Lista.NaAntenie[2] = false;
  // Off air the operator must confirm: the No given through Say keeps the window open, the later
  // Yes lets it close.
  f.Operator.Say(kKodNie);
  EXPECT_FALSE(w->close());
  EXPECT_EQ(f.Operator.Shown.back(), "Decyzja2: Czy zakończyć pracę z programem ?");
  f.Operator.Say(kKodTak);
  EXPECT_TRUE(w->close());
}

}  // namespace
}  // namespace pelorix

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>

#include "app/Studio.h"
#include "audio/AudioFixtures.h"
#include "audio/VirtualDevice.h"
#include "mainwindow/TPelo.h"
#include "playlist/Silnik.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"

namespace pelorix {
namespace {

// The whole console on the simulated clock and a virtual sound device.
struct StudioFixture : ::testing::Test {
  test::KeepCurrentPath keepCwd;  // first: restored after the studio has ended
  QApplication& app = test::QtApp();
  test::TempDir dir;
  SimulatedClock clock{test::TestMorning()};
  test::ScriptedOperator op;
  VirtualBackend backend{clock, 2, 8000, 10};
  std::unique_ptr<Studio> studio;

  void SetUp() override {
    test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n[Emisja MIX]\r\nKanal1=1\r\n");
    studio = std::make_unique<Studio>(clock, op, backend, dir.Path(), std::vector<std::string>{}, nullptr);
    Playlista& l = studio->Prog().Lista;
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "UTWOR" + std::to_string(i) + ".WAV";
      test::WriteWav16(dir / name, 8000, 1, test::SineSamples(8000 * 20, 1, 8000, 440.0 * i, 0.5));
      PozycjaType p;
      p.Typ = kTypSND;
      p.Ide = "UTWOR" + std::to_string(i);
      p.Adr = studio->Prog().KatalogProgramu + "\\" + name;
      p.Trw = 20000;
      p.Emi = 10 * 3600000 + (i - 1) * 20000;
      p.Tyt = "Tytul " + std::to_string(i);
      p.Wyk = "Wykonawca " + std::to_string(i);
      l.WstawPozycje(i, p);
    }
    l.Biezaca = l.Nastepna = 1;
    ASSERT_TRUE(studio->Pokaz());
  }
};

TEST_F(StudioFixture, EnterStartsTheCurrentItemOnPlayerOne) {
  TPelo& w = studio->Okno();
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&w, &enter);
  EXPECT_TRUE(studio->Emisja().NaAntenie(1));
  clock.Advance(5000);  // display ticks run on the clock
  EXPECT_EQ(w.EtykietaOdtwarzacza(1)->text().toStdString().size(), 5u);
  EXPECT_EQ(w.EtykietaOdtwarzacza(1)->text(), QStringLiteral("00:15"));  // 20 s item, 5 s played
  const auto& m = studio->Prog().Lista.Odtwarzacz[1];
  EXPECT_EQ(m.Tytul, "Tytul 1");
  EXPECT_EQ(m.PozycjaListy, 1);
  // The bar shows the played part in black.
  const QImage& img = w.Obraz();
  const Prostokat bar = w.Skala().ProstokatSkalaWH(9, 23, 209, 10).Wciety(2);
  EXPECT_EQ(img.pixel(bar.Left + 3, bar.Top + 2) & 0xFFFFFF, kCzarny);
  EXPECT_NE(img.pixel(bar.Right - 3, bar.Top + 2) & 0xFFFFFF, kCzarny);
  // Space stops all.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(&w, &space);
  EXPECT_FALSE(studio->Emisja().NaAntenie(1));
}

TEST_F(StudioFixture, AutomatButtonLightsWithTheEngine) {
  TPelo& w = studio->Okno();
  QKeyEvent ctrlT(QEvent::KeyPress, Qt::Key_T, Qt::ControlModifier);  // "Au~tomat"
  QApplication::sendEvent(&w, &ctrlT);
  EXPECT_TRUE(studio->Emisja().TrybAutomat);
  clock.Advance(400);
  EXPECT_TRUE(w.Konsole().Automat.Stan);
}

// "~Info", "Odcz." and "Zapis" open windows that come
// later: they are drawn and take their presses, which change nothing.
TEST_F(StudioFixture, ButtonsOfLaterWindowsAreDrawnAndHarmless) {
  TPelo& w = studio->Okno();
  Konsola& k = w.Konsole();
  Playlista& l = studio->Prog().Lista;
  const auto press = [&w](const BUTTONType& b) {
    const QPointF at((b.R.Left + b.R.Right) / 2, (b.R.Top + b.R.Bottom) / 2);
    QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  };
  const struct {
    BUTTONType* b;
    uint16_t command;
    const char* caption;
  } buttons[] = {{&k.Info, kPeloInfo, "Info"},
                 {&k.Odcz, kPeloOdczytProfilu, "Odcz."},
                 {&k.Zapis, kPeloZapisProfilu, "Zapis"}};
  std::vector<uint16_t> taken;
  for (const auto& [b, command, caption] : buttons) {
    SCOPED_TRACE(caption);
    EXPECT_TRUE(b->Widoczny);
    EXPECT_EQ(BUTTON_Napis(*b), caption);
    // Drawn: most of the button's face is its face colour.
    int face = 0, all = 0;
    for (int y = b->R.Top + 3; y < b->R.Bottom - 3; ++y)
      for (int x = b->R.Left + 3; x < b->R.Right - 3; ++x, ++all)
        face += (w.Obraz().pixel(x, y) & 0xFFFFFF) == b->KolorTla;
    EXPECT_GT(face * 2, all);
    // Pressed: nothing opens, nothing changes.
    const PozycjaType first = l[1];
    const size_t shown = op.Shown.size();
    press(*b);
    EXPECT_EQ(op.Shown.size(), shown);
    EXPECT_EQ(l.Liczba, 3);
    EXPECT_EQ(l[1], first);
    EXPECT_TRUE(studio->Emisja().Bezczynny);
    EXPECT_FALSE(studio->Emisja().NaAntenie(1));
    EXPECT_FALSE(b->Stan);
    // The press is the button's command.
    ASSERT_EQ(k.Operacje.count(command), 0u);
    k.Operacje[command] = [&taken, command] { taken.push_back(command); };
    press(*b);
    k.Operacje.erase(command);
  }
  EXPECT_EQ(taken, (std::vector<uint16_t>{kPeloInfo, kPeloOdczytProfilu, kPeloZapisProfilu}));
  // "~Baza" asks for a recording in the database's place (the catalog until
  // the database window comes); cancelled, nothing is inserted.
  press(k.Baza);
  ASSERT_FALSE(op.Shown.empty());
  EXPECT_EQ(op.Shown.back(), "Baza: Baza nagrań");
  EXPECT_EQ(l.Liczba, 3);
  EXPECT_TRUE(studio->Emisja().Bezczynny);
  // "Miks~y" on the last item: there is no transition after it.
  l.Biezaca = 3;
  press(k.Miksy);
  ASSERT_FALSE(op.Shown.empty());
  EXPECT_EQ(op.Shown.back(), "Informacja: Nie można ustawić miksów | (nie ma następnego nagrania)");
  EXPECT_TRUE(studio->Emisja().Bezczynny);
}

// The singles and timelist panels are empty frames until their issue: their
// keys and presses give commands without an operation, which change nothing.
TEST_F(StudioFixture, SinglesAndTimelistKeysChangeNothingYet) {
  TPelo& w = studio->Okno();
  Playlista& l = studio->Prog().Lista;
  const PozycjaType first = l[1];
  const struct {
    int key;
    Qt::KeyboardModifiers mods;
  } keys[] = {{Qt::Key_F1, Qt::NoModifier},       {Qt::Key_F11, Qt::NoModifier},
              {Qt::Key_F12, Qt::NoModifier},      {Qt::Key_F11, Qt::ControlModifier},
              {Qt::Key_F1, Qt::ControlModifier},  {Qt::Key_Left, Qt::NoModifier},
              {Qt::Key_C, Qt::AltModifier},       {Qt::Key_Plus, Qt::KeypadModifier},
              {Qt::Key_Minus, Qt::KeypadModifier}};
  for (const auto& [key, mods] : keys) {
    QKeyEvent e(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(&w, &e);
  }
  // In the singles panel and in the timelist panel.
  const QPoint presses[] = {{w.Skala().SkalaX(200), w.Skala().SkalaY(400)},
                            {w.Skala().SkalaX(540), w.Skala().SkalaY(380)}};
  for (const QPoint& at : presses) {
    QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  }
  clock.Advance(1000);
  EXPECT_TRUE(op.Shown.empty());
  EXPECT_FALSE(studio->Emisja().NaAntenie(1));
  EXPECT_FALSE(studio->Emisja().NaAntenie(2));
  EXPECT_EQ(l.Liczba, 3);
  EXPECT_EQ(l[1], first);
  EXPECT_EQ(l.Biezaca, 1);
}

}  // namespace
}  // namespace pelorix

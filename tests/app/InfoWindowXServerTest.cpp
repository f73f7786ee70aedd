// On a real X server with a window manager (scripts/with-xvfb): the main
// window's "~Info" opens the description window "Informacja o nagraniu",
// read only, and the desktop shows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/Studio.h"
#include "audio/AudioFixtures.h"
#include "audio/VirtualDevice.h"
#include "mainwindow/Konsola.h"
#include "mainwindow/TPelo.h"
#include "recordings/TDlgOpisNagr.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "support/XServer.h"

namespace pelorix {
namespace {

// Builds a station folder with one three-second 440 Hz WAV as the only list item, presses "~Info"
// in the main window, and checks that the dialog it opens reached the screen, had the expected
// title and was read-only.
TEST(XServer, MainWindowInfoOpensTheDescriptionWindow) {
  PELORIX_NEEDS_XSERVER();
  test::KeepCurrentPath keepCwd;
  test::TempDir dir;
  SimulatedClock clock{test::TestMorning()};
  test::ScriptedOperator op;
  VirtualBackend backend{clock, 2, 44100, 10};
  test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
  ASSERT_TRUE(test::WriteWav16(dir / "UTWOR.WAV", 44100, 2, test::SineSamples(44100 * 3, 2, 44100, 440, 0.5)));
  auto studio = std::make_unique<Studio>(clock, op, backend, dir.Path(), std::vector<std::string>{}, nullptr);
  Playlista& l = studio->Prog().Lista;
  PozycjaType item;
  item.Typ = kTypSND;
  item.Ide = "UTWOR";
  item.Adr = studio->Prog().KatalogProgramu + "\\UTWOR.WAV";
  // The item goes to position 1 and becomes both the current and the next item, which gives
  // "~Info" a recording to describe.
  l.WstawPozycje(1, item);
  l.Biezaca = l.Nastepna = 1;
  ASSERT_TRUE(studio->Pokaz());

  QString title;
  bool exposed = false, readOnly = false;
  int polls = 0;
  QTimer poll;
  // Wykonaj below shows the dialog modally and blocks in its own event loop, so this 20 ms timer
  // does the checking: it waits until the window manager has exposed the modal window, records
  // what it saw, and closes it, which lets Wykonaj return.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    ++polls;
    QWidget* w = QApplication::activeModalWidget();
    if (w && w->windowHandle() && w->windowHandle()->isExposed()) {
      title = w->windowTitle();
      exposed = true;
      // The dialog counts as read-only when its accept button is hidden.
      if (auto* d = qobject_cast<TDlgOpisNagr*>(w)) readOnly = d->AkceptujButton()->isHidden();
      w->close();
    } else if (polls > 250) {
      if (w) w->close();
    }
  });
  poll.start(20);
  studio->Okno().Konsole().Wykonaj(kPeloInfo);
  poll.stop();
  EXPECT_TRUE(exposed);
  EXPECT_EQ(title, QStringLiteral("Informacja o nagraniu"));
  EXPECT_TRUE(readOnly);
  studio.reset();
}

}  // namespace
}  // namespace pelorix

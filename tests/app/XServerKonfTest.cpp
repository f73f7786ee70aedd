// Run on a real X server with a window manager (scripts/with-xvfb): how the
// desktop shows the settings dialog opened from the main window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "app/Studio.h"
#include "audio/VirtualDevice.h"
#include "mainwindow/TPelo.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "ui/TDlgNastawy.h"

namespace pelorix {
namespace {

TEST(XServer, KonfOpensTheSettingsWindowAtItsSizeAndTitle) {
  if (qEnvironmentVariableIsEmpty("PELORIX_XSERVER")) {
    const char* why = std::getenv("PELORIX_XSERVER_UNAVAILABLE");
    GTEST_SKIP() << "no X server: " << (why ? why : "run under scripts/with-xvfb");
  }
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "the windows are on the " << QGuiApplication::platformName().toStdString()
                 << " platform; run this test on its own (--gtest_filter=XServer.*)";
  // Declared before the studio, so it is destroyed after it and the working folder comes back only
  // once the studio has ended.
  test::KeepCurrentPath keepCwd;
  test::QtApp();
  test::TempDir dir;
  SimulatedClock clock{test::TestMorning()};
  test::ScriptedOperator op;
  VirtualBackend backend{clock, 2, 8000, 10};
  test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
  Studio studio(clock, op, backend, dir.Path(), {}, nullptr);
  ASSERT_TRUE(studio.Pokaz());
  TPelo& w = studio.Okno();

  QSize shown;
  QString title;
  bool exposed = false, fixed = false;
  // Queued at zero delay, this runs from whatever event loop is turning when the press below opens
  // the settings dialog, while sendEvent has not yet returned.
  QTimer::singleShot(0, [&] {
    TDlgNastawy& d = studio.Nastawy();
    // Wait (at most 10 s) until the window manager has mapped the window.
    QElapsedTimer waited;
    waited.start();
    // Events are processed in 50 ms slices until the window is exposed; after 10000 ms it gives
    // up, and exposed then stays false.
    while (d.windowHandle() == nullptr || !d.windowHandle()->isExposed()) {
      if (waited.elapsed() > 10000) break;
      QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    if (d.windowHandle() != nullptr) {
      exposed = d.windowHandle()->isExposed();
      shown = d.windowHandle()->geometry().size();
      title = d.windowHandle()->title();
      // A window that cannot be resized has equal minimum and maximum sizes.
      fixed = d.windowHandle()->minimumSize() == d.windowHandle()->maximumSize();
    }
    d.Opusc()->click();
  });
  const BUTTONType& b = w.Konsole().Konf;
  const QPointF at((b.R.Left + b.R.Right) / 2, (b.R.Top + b.R.Bottom) / 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &press);
  QApplication::processEvents();  // runs the check above even when nothing opened

  EXPECT_TRUE(exposed);
  EXPECT_EQ(shown, QSize(612, 423));
  EXPECT_EQ(title, QStringLiteral("Nastawy programu"));
  EXPECT_TRUE(fixed);
  // Checked after the dialog was cancelled, so it must be hidden again.
  EXPECT_FALSE(studio.Nastawy().isVisible());
  studio.Zakoncz();
}

}  // namespace
}  // namespace pelorix

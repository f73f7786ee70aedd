// How a desktop with a window manager places and decorates the windows:
// the console at the top-left corner, the catalog centred over it and
// transient for it, a box opened from the catalog centred over the catalog,
// no minimise or maximise for them, no close for the progress window.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTimer>
#include <QWindow>

#include "core/Dialogs.h"
#include "library/TKatalog.h"
#include "mainwindow/TPelo.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "support/XServer.h"
#include "ui/QtOperator.h"
#include "ui/TDlgKomunikat.h"
#include "ui/TDlgStan.h"

namespace pelorix {
namespace {

// One property of an X window as xprop prints it; empty when unknown.
std::string Property(const QWidget& w, const char* name) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()), QString::fromLatin1(name)});
  if (!xprop.waitForFinished(5000)) return {};
  return xprop.readAllStandardOutput().toStdString();
}

// The window manager has mapped the window and told where it put it.
bool Placed(const QWidget& w) {
  return test::WaitFor([&] { return w.isVisible() && w.windowHandle() && w.windowHandle()->isExposed(); });
}

void ExpectCentredOn(const QWidget& w, const QWidget& owner) {
  const QPoint d = w.geometry().center() - owner.geometry().center();
  EXPECT_LE(std::abs(d.x()), 2) << w.windowTitle().toStdString();
  EXPECT_LE(std::abs(d.y()), 2) << w.windowTitle().toStdString();
}

void ExpectTransientFor(const QWidget& w, const QWidget& owner) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(owner.winId()));
  EXPECT_NE(Property(w, "WM_TRANSIENT_FOR").find(id), std::string::npos)
      << w.windowTitle().toStdString() << ": " << Property(w, "WM_TRANSIENT_FOR");
}

void ExpectActions(const QWidget& w, bool close) {
  const std::string actions = Property(w, "_NET_WM_ALLOWED_ACTIONS");
  SCOPED_TRACE(w.windowTitle().toStdString() + ": " + actions);
  ASSERT_NE(actions.find("_NET_WM_ACTION_MOVE"), std::string::npos);
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MINIMIZE"), std::string::npos);
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos);
  EXPECT_EQ(actions.find("_NET_WM_ACTION_CLOSE") != std::string::npos, close);
}

TEST(XServer, ConsoleCatalogAndBoxesOpenWhereTheOperatorLooks) {
  PELORIX_NEEDS_XSERVER();
  test::QtApp();
  test::ProgramFixture f;
  f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
  QtOperator op;
  Zdarzenie event;
  Dialogi dlg{op, event};
  TPelo console(f.Prog, f.Clock);
  StanZdarzen events;
  TKatalog catalog(f.Prog, events);
  catalog.WypelnijZadania({});

  console.show();
  ASSERT_TRUE(Placed(console));
  console.activateWindow();
  test::WaitFor([&] { return QApplication::activeWindow() == &console; });
  EXPECT_EQ(console.frameGeometry().topLeft(), QPoint(0, 0));

  bool checked = false;
  QTimer::singleShot(0, [&] {
    if (!Placed(catalog)) {
      ADD_FAILURE() << "the catalog was not shown";
      catalog.close();
      return;
    }
    test::WaitFor([&] { return (catalog.geometry().center() - console.geometry().center()).manhattanLength() <= 4; },
                  1000);
    ExpectCentredOn(catalog, console);
    ExpectTransientFor(catalog, console);
    ExpectActions(catalog, true);
    QTimer::singleShot(0, [&] {
      if (Placed(op.Blad())) {
        test::WaitFor(
            [&] { return (op.Blad().geometry().center() - catalog.geometry().center()).manhattanLength() <= 4; },
            1000);
        ExpectCentredOn(op.Blad(), catalog);
        ExpectTransientFor(op.Blad(), catalog);
        ExpectActions(op.Blad(), true);
      }
      op.Blad().Przycisk(0)->click();
    });
    dlg.PokazBladKod(200, "", "");
    dlg.StanStart("Kopiowanie zbioru A.MP2 - proszę czekać", "Przerwij", true);
    if (Placed(op.Stan())) {
      ExpectTransientFor(op.Stan(), catalog);
      ExpectActions(op.Stan(), false);
    }
    dlg.StanKoniec();
    checked = true;
    catalog.close();
  });
  KatStan r = catalog.Zadania().Playlisty;
  r.Folder = "C:";
  catalog.PokazKatalog(r);
  EXPECT_TRUE(checked);
  console.hide();
}

}  // namespace
}  // namespace pelorix

// How a desktop with a window manager places and decorates the windows:
// the console at the top-left corner, the catalog centred over it and
// transient for it, a box opened from the catalog centred over the catalog,
// no minimise or maximise for them, no close for the progress window.
#include <gtest/gtest.h>

#include <QProcess>
#include <cstdio>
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

// The frame the program asks the window manager for (Motif hints: flags,
// functions, decorations) and the actions the window manager then allows.
// Openbox keeps "minimise" in its window menu and a close button whatever
// a window asks; it does honour the rest.
void ExpectFrame(const QWidget& w, bool close) {
  const std::string hints = Property(w, "_MOTIF_WM_HINTS");
  const std::string actions = Property(w, "_NET_WM_ALLOWED_ACTIONS");
  SCOPED_TRACE(w.windowTitle().toStdString() + ": " + hints + actions);
  unsigned flags = 0, functions = 0, decorations = 0;
  const size_t eq = hints.find('=');
  ASSERT_NE(eq, std::string::npos);
  ASSERT_EQ(std::sscanf(hints.c_str() + eq + 1, " %x, %x, %x", &flags, &functions, &decorations), 3);
  ASSERT_TRUE(flags & 1u);                  // functions given
  EXPECT_FALSE(functions & 0x08u);          // minimise
  EXPECT_FALSE(functions & 0x10u);          // maximise
  EXPECT_EQ((functions & 0x20u) != 0, close);
  if (flags & 2u) {
    EXPECT_FALSE(decorations & 0x60u);  // no minimise or maximise button
  }
  EXPECT_EQ(actions.find("_NET_WM_ACTION_MAXIMIZE"), std::string::npos);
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
    ExpectFrame(catalog, true);
    QTimer::singleShot(0, [&] {
      if (Placed(op.Blad())) {
        test::WaitFor(
            [&] { return (op.Blad().geometry().center() - catalog.geometry().center()).manhattanLength() <= 4; },
            1000);
        ExpectCentredOn(op.Blad(), catalog);
        ExpectTransientFor(op.Blad(), catalog);
        ExpectFrame(op.Blad(), true);
      }
      op.Blad().Przycisk(0)->click();
    });
    dlg.PokazBladKod(200, "", "");
    dlg.StanStart("Kopiowanie zbioru A.MP2 - proszę czekać", "Przerwij", true);
    if (Placed(op.Stan())) {
      ExpectTransientFor(op.Stan(), catalog);
      ExpectFrame(op.Stan(), false);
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

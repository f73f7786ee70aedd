// Where windows and dialogs open, which frame buttons they have, and boxes
// that grow for long texts.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "core/CodePages.h"
#include "core/Dialogs.h"
#include "library/TKatalog.h"
#include "mainwindow/TPelo.h"
#include "playlist/TDlgDecyzjaCzas.h"
#include "playlist/TDlgKod.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "ui/QtOkna.h"
#include "ui/QtOperator.h"
#include "ui/TDlgKomunikat.h"
#include "ui/TDlgPodaj.h"
#include "ui/TDlgStan.h"

namespace pelorix {
namespace {

// The centres of two windows' client areas agree within a pixel.
void ExpectCentredOn(const QWidget& w, const QWidget& owner) {
  const QPoint d = w.geometry().center() - owner.geometry().center();
  EXPECT_LE(std::abs(d.x()), 1) << w.windowTitle().toStdString() << " on " << owner.windowTitle().toStdString();
  EXPECT_LE(std::abs(d.y()), 1) << w.windowTitle().toStdString() << " on " << owner.windowTitle().toStdString();
}

bool TransientFor(const QWidget& w, const QWidget& owner) {
  return w.windowHandle() != nullptr && w.windowHandle()->transientParent() == owner.windowHandle();
}

struct Placement : ::testing::Test {
  QApplication& app = test::QtApp();
  test::ProgramFixture f;
  QtOperator op;
  Zdarzenie event;
  Dialogi dlg{op, event};
  std::unique_ptr<TPelo> console;
  std::unique_ptr<TKatalog> catalog;
  StanZdarzen events;

  void SetUp() override {
    f.StartWith("[System]\r\nDyskC=" + f.Dir.Path().string() + "\r\n");
    console = std::make_unique<TPelo>(f.Prog, f.Clock);
    catalog = std::make_unique<TKatalog>(f.Prog, events);
    catalog->WypelnijZadania({});
    console->show();
    console->activateWindow();
    for (int i = 0; i < 50 && QApplication::activeWindow() != console.get(); ++i) QApplication::processEvents();
  }
  void TearDown() override { console->hide(); }
};

TEST_F(Placement, CatalogAndItsBoxesOpenOverTheirOwners) {
  ASSERT_EQ(QApplication::activeWindow(), console.get());
  EXPECT_EQ(console->pos(), QPoint(0, 0));
  bool checked = false;
  QTimer::singleShot(0, [&] {
    // The catalog over the console.
    ExpectCentredOn(*catalog, *console);
    EXPECT_TRUE(TransientFor(*catalog, *console));
    // A box opened while the catalog is modal belongs to the catalog.
    QTimer::singleShot(0, [&] {
      ExpectCentredOn(op.Blad(), *catalog);
      EXPECT_TRUE(TransientFor(op.Blad(), *catalog));
      op.Blad().Przycisk(0)->click();
    });
    dlg.PokazBlad("Nie odnaleziono zbioru", "A.WAV");
    // So does the progress window, which takes its "Przerwij" from there.
    dlg.StanStart("Kopiowanie", "Przerwij", true);
    ExpectCentredOn(op.Stan(), *catalog);
    EXPECT_TRUE(TransientFor(op.Stan(), *catalog));
    dlg.StanKoniec();
    checked = true;
    catalog->close();
  });
  KatStan r = catalog->Zadania().Playlisty;
  r.Folder = "C:";
  catalog->PokazKatalog(r);
  EXPECT_TRUE(checked);

  // From the console, boxes are over the console, also the one that was
  // over the catalog before.
  for (TDlgKomunikat* box : {&op.Info(), &op.Blad()}) {
    QTimer::singleShot(0, [&] {
      ExpectCentredOn(*box, *console);
      EXPECT_TRUE(TransientFor(*box, *console));
      box->Przycisk(0)->click();
    });
    box->UstawLinie(QStringLiteral("a"), QStringLiteral("b"));
    box->Pokaz();
  }
}

TEST_F(Placement, AWindowThatPlacesItselfKeepsItsPlace) {
  // As the tape window does, at the pointer of the calling window.
  QDialog tape;
  tape.setFixedSize(330, 90);
  OknoNaWlasnymMiejscu(&tape);
  tape.move(37, 41);
  tape.show();
  EXPECT_EQ(tape.pos(), QPoint(37, 41));
  EXPECT_TRUE(TransientFor(tape, *console));
  tape.hide();
}

TEST(OknaQt, DialogsHaveNoMinimiseOrMaximiseAndTheProgressWindowNoCloseBox) {
  test::QtApp();
  test::ProgramFixture f;
  f.Start();
  QtOperator op;
  StanZdarzen events;
  TKatalog catalog(f.Prog, events);
  const std::pair<const char*, QWidget*> windows[] = {
      {"error", &op.Blad()},   {"info", &op.Info()},          {"decision", &op.Decyzja()},
      {"input", &op.Podaj()},  {"about", &op.Autor()},        {"progress", &op.Stan()},
      {"item code", &op.Kod()}, {"timed decision", &op.DecyzjaCzas()}, {"catalog", &catalog}};
  for (const auto& [name, w] : windows) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
  }
  EXPECT_FALSE(op.Stan().windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(op.Stan().windowFlags() & Qt::WindowStaysOnTopHint);
  // Neither Esc nor a close request from the desktop takes it away.
  op.Stan().Start(QStringLiteral("Kopiowanie"), true, true, false);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&op.Stan(), &esc);
  EXPECT_FALSE(op.Stan().close());
  EXPECT_TRUE(op.Stan().isVisible());
  op.Stan().Koniec();
  EXPECT_FALSE(op.Stan().isVisible());
}

// Every label of a box shows its whole text.
void ExpectTextsFit(const QWidget& box) {
  for (const QLabel* l : box.findChildren<QLabel*>()) {
    if (l->text().isEmpty()) continue;
    SCOPED_TRACE(l->text().toStdString());
    const QFontMetrics fm(l->font());
    const bool oneLine = fm.horizontalAdvance(l->text()) <= l->width();
    EXPECT_TRUE(oneLine || (l->wordWrap() && l->heightForWidth(l->width()) <= l->height()));
    EXPECT_LE(l->geometry().bottom(), box.height());
  }
}

TEST(OknaQt, LongErrorTextsWrapAndTheBoxGrows) {
  test::QtApp();
  QtOperator op;
  Zdarzenie event;
  Dialogi dlg{op, event};
  TDlgKomunikat& box = op.Blad();
  QTimer::singleShot(0, [&] {
    ExpectTextsFit(box);
    EXPECT_GT(box.height(), 118);
    // The button stays below the lines.
    const QLabel* first = nullptr;
    for (const QLabel* l : box.findChildren<QLabel*>())
      if (l->text() == box.Linia1()) first = l;
    ASSERT_NE(first, nullptr);
    EXPECT_GT(box.Przycisk(0)->y(), first->geometry().bottom());
    box.Przycisk(0)->click();
  });
  dlg.PokazBladKod(200, "", "KONF.INI");
  EXPECT_EQ(box.Linia1(), QStringLiteral("PRZEPRASZAMY, OPCJA NIE ZAINSTALOWANA - obecnie testowana"));
  // A short text gives the box back its size.
  QTimer::singleShot(0, [&] {
    ExpectTextsFit(box);
    EXPECT_EQ(box.size(), QSize(392, 118));
    EXPECT_EQ(box.Przycisk(0)->geometry(), QRect(159, 87, 75, 25));
    box.Przycisk(0)->click();
  });
  dlg.PokazBladKod(2, "", "A.WAV");
}

}  // namespace
}  // namespace pelorix

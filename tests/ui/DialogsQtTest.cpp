#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "core/CodePages.h"
#include "core/Dialogs.h"
#include "support/QtApp.h"
#include "ui/QtOperator.h"
#include "ui/TDlgKomunikat.h"
#include "ui/TDlgPodaj.h"
#include "ui/TDlgStan.h"

namespace pelorix {
namespace {

// Runs action once the modal box is up.
void Then(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

void Key(QWidget* w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
}

struct QtDialogs : ::testing::Test {
  QApplication& app = test::QtApp();
  QtOperator op;
  Zdarzenie event;
  Dialogi dlg{op, event};
};

TEST_F(QtDialogs, ErrorBoxShowsTheTableTextAndCloses) {
  EXPECT_EQ(op.Blad().windowTitle(), QStringLiteral("Błąd"));
  EXPECT_EQ(op.Blad().size(), QSize(392, 118));
  EXPECT_EQ(op.Blad().Przycisk(0)->geometry(), QRect(159, 87, 75, 25));
  Then([&] { op.Blad().Przycisk(0)->click(); });
  dlg.PokazBladKod(2, "", "A.WAV");
  EXPECT_EQ(op.Blad().Linia1(), QStringLiteral("Nie odnaleziono zbioru"));
  EXPECT_EQ(op.Blad().Linia2(), QStringLiteral(" (A.WAV)"));
  EXPECT_EQ(op.Info().windowTitle(), QStringLiteral("Informacja"));
}

TEST_F(QtDialogs, DecisionButtonsByVariantEnterAndEsc) {
  TDlgKomunikat& d = op.Decyzja();
  EXPECT_EQ(d.Przycisk(kKodTakWszystkie)->geometry(), QRect(15, 87, 75, 25));
  EXPECT_EQ(d.Przycisk(kKodOpusc)->geometry(), QRect(303, 87, 75, 25));
  Then([&] {
    EXPECT_FALSE(d.Przycisk(kKodOpusc)->isVisibleTo(&d));
    Key(&d, Qt::Key_Escape);
  });
  EXPECT_EQ(dlg.PokazDecyzja(T("Czy zakończyć ?"), "", 2), kKodNie);
  EXPECT_TRUE(event.JestKomenda(kKodNie));
  Then([&] {
    EXPECT_TRUE(d.Przycisk(kKodOpusc)->isVisibleTo(&d));
    EXPECT_FALSE(d.Przycisk(kKodTakWszystkie)->isVisibleTo(&d));
    Key(&d, Qt::Key_Return);
  });
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 3), kKodTak);
  Then([&] { d.Przycisk(kKodTakWszystkie)->click(); });
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 4), kKodTakWszystkie);
  Then([&] { d.Przycisk(kKodOpusc)->click(); });
  EXPECT_EQ(dlg.PokazDecyzja("a", "b", 3), kKodOpusc);
}

TEST_F(QtDialogs, InputBoxTakesTenCharacters) {
  TDlgPodaj& p = op.Podaj();
  EXPECT_EQ(p.size(), QSize(368, 95));
  dlg.TekstPodaj = "stara";
  Then([&] {
    EXPECT_EQ(p.Pole()->text(), QStringLiteral("stara"));
    p.Pole()->setText(QStringLiteral("zażółć gęślą jaźń"));
    p.Akceptuj()->click();
  });
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodAkceptuj);
  EXPECT_EQ(dlg.TekstPodaj, T("zażółć gęś"));
  Then([&] {
    p.Pole()->clear();
    p.Akceptuj()->click();
  });
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodOpusc);
  EXPECT_EQ(dlg.TekstPodaj, "");
}

TEST_F(QtDialogs, ProgressWindowHeightsAndInterrupt) {
  TDlgStan& s = op.Stan();
  dlg.StanStart("a", "Przerwij", true);
  EXPECT_EQ(s.height(), 120);
  EXPECT_TRUE(s.Przerwij()->isVisible());
  EXPECT_EQ(s.Przerwij()->y(), 120 - 25 - 25);
  dlg.StanStart2("a", "", true);
  EXPECT_EQ(s.height(), 130);
  EXPECT_FALSE(s.Przerwij()->isVisible());
  dlg.StanStart2("a", "", false);
  EXPECT_EQ(s.height(), 80);
  dlg.StanRazem = 4;
  dlg.StanStart("a", "Przerwij", true);
  dlg.StanPostep(1);
  EXPECT_EQ(s.Procent(1), 25);
  EXPECT_FALSE(dlg.StanPrzerwij());
  s.Przerwij()->click();
  EXPECT_TRUE(dlg.StanPrzerwij());
  dlg.StanKoniec();
  EXPECT_FALSE(s.isVisible());
}

}  // namespace
}  // namespace pelorix

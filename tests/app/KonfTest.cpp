#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include "app/Studio.h"
#include "audio/VirtualDevice.h"
#include "mainwindow/TPelo.h"
#include "playlist/Silnik.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"
#include "ui/QtOperator.h"
#include "ui/TDlgNastawy.h"

namespace pelorix {
namespace {

// The console on the simulated clock, with "Konf." pressed by the mouse.
struct Konf : ::testing::Test {
  test::KeepCurrentPath keepCwd;
  QApplication& app = test::QtApp();
  test::TempDir dir;
  SimulatedClock clock{test::TestMorning()};
  test::ScriptedOperator op;
  VirtualBackend backend{clock, 2, 8000, 10};
  std::unique_ptr<Studio> studio;

  void Start(const std::string& sections, OperatorPort& port) {
    test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n" + sections);
    studio = std::make_unique<Studio>(clock, port, backend, dir.Path(), std::vector<std::string>{}, nullptr);
    ASSERT_TRUE(studio->Pokaz());
  }
  // Presses "Konf."; true when the settings dialog opened (it is closed
  // with "Opuść" at once).
  bool PressKonf() {
    bool opened = false;
    QTimer::singleShot(0, [&] {
      TDlgNastawy& d = studio->Nastawy();
      if (d.isVisible()) {
        opened = true;
        d.Opusc()->click();
      }
    });
    TPelo& w = studio->Okno();
    const BUTTONType& b = w.Konsole().Konf;
    const QPointF at((b.R.Left + b.R.Right) / 2, (b.R.Top + b.R.Bottom) / 2);
    QMouseEvent e(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
    QApplication::processEvents();  // the check above, when nothing was modal
    return opened;
  }
};

TEST_F(Konf, OpensBehindTheExactPasswordAndOnlyWhenIdle) {
  Start("[Nastawy programu]\r\nHasloINIJest=1\r\nHasloINITekst=Tajne\r\n", op);
  op.Say(kKodAkceptuj, "tajne");
  EXPECT_FALSE(PressKonf());
  ASSERT_EQ(op.Secrets.size(), 1u);  // asked in a box that hides what is typed
  EXPECT_EQ(op.Secrets.back(), T("Podaj hasło dostępu"));
  op.Say(kKodAkceptuj, "Tajne");
  EXPECT_TRUE(PressKonf());
  EXPECT_TRUE(studio->Emisja().Bezczynny);
  op.Say(kKodOpusc);
  EXPECT_FALSE(PressKonf());

  studio->Prog().Lista.NaAntenie[1] = true;  // on air: not even the password is asked
  op.Say(kKodAkceptuj, "Tajne");
  EXPECT_FALSE(PressKonf());
  EXPECT_EQ(op.Secrets.size(), 3u);
  studio->Prog().Lista.NaAntenie[1] = false;
}

// The real folder chooser shows Linux folders; the box receives the
// logical path through the drive map.
TEST_F(Konf, FolderChooserGivesLogicalPathsThroughTheDriveMap) {
  std::filesystem::create_directories(dir / "stacja" / "Historia");
  QtOperator qt;
  Start("[System]\r\nDyskC=/\r\nDyskS=" + (dir / "stacja").string() + "\r\n", qt);
  studio->PolaczOperatora(qt);
  TDlgNastawy& d = studio->Nastawy();
  d.show();
  const auto choose = [&](const std::filesystem::path& folder) {
    QTimer::singleShot(0, [folder] {
      auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(chooser, nullptr);
      EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Folder zbiorów dokumentacji emisji"));
      chooser->setDirectory(QString::fromStdString(folder.string()));
      static_cast<QDialog*>(chooser)->accept();  // QFileDialog::accept, through the public slot
    });
    d.findChild<QPushButton*>(QStringLiteral("KatHSTEditButton"))->click();
  };
  choose(dir / "stacja" / "Historia");
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("KatHSTEdit"))->text(), QStringLiteral("S:\\Historia"));
  // A folder on no drive of the map is refused with a message.
  bool told = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle() == QStringLiteral("Błąd")) {
        told = true;
        for (QPushButton* b : w->findChildren<QPushButton*>()) b->click();
      }
  });
  closer.start(20);
  studio->Prog().Konfiguracja.System.Dyski.Clear('C');
  choose(dir.Path());
  closer.stop();
  EXPECT_TRUE(told);
  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("KatHSTEdit"))->text(), QStringLiteral("S:\\Historia"));
  d.Akceptuj()->click();
  EXPECT_EQ(studio->Prog().Konfiguracja.Emisja.KatHST, "S:\\Historia");
}

}  // namespace
}  // namespace pelorix

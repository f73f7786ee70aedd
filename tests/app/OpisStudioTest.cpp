// The description dialog reached from the console: the catalog's "~Info"
// opens it editable; the main window's "~Info" and "Info" of the singles cart
// and the timelist open it read-only with the engine's idle flag cleared
// (desk edges wait) while it is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "app/Studio.h"
#include "audio/AudioFixtures.h"
#include "audio/VirtualDevice.h"
#include "library/TKatalog.h"
#include "mainwindow/Konsola.h"
#include "mainwindow/TPelo.h"
#include "playlist/Silnik.h"
#include "recordings/TDlgOpisNagr.h"
#include "singles/KartaSingli.h"
#include "singles/ListaSynchroniczna.h"
#include "support/KeepCurrentPath.h"
#include "support/ProgramFixture.h"
#include "support/QtApp.h"

namespace pelorix {
namespace {

struct Seen {
  QString Title;
  bool Editable = false;
  bool Idle = true;
};

struct OpisStudio : ::testing::Test {
  test::KeepCurrentPath keepCwd;
  QApplication& app = test::QtApp();
  test::TempDir dir;
  SimulatedClock clock{test::TestMorning()};
  test::ScriptedOperator op;
  VirtualBackend backend{clock, 2, 44100, 10};
  std::unique_ptr<Studio> studio;
  std::string path;

  void SetUp() override {
    test::WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
    ASSERT_TRUE(test::WriteWav16(dir / "UTWOR.WAV", 44100, 2, test::SineSamples(44100 * 3, 2, 44100, 440, 0.5)));
    studio = std::make_unique<Studio>(clock, op, backend, dir.Path(), std::vector<std::string>{}, nullptr);
    path = studio->Prog().KatalogProgramu + "\\UTWOR.WAV";
  }
  // Runs open (which shows the dialog modally) and notes what was open.
  Seen WhileOpen(const std::function<void()>& open) {
    Seen seen;
    QTimer::singleShot(0, [&] {
      if (auto* d = qobject_cast<TDlgOpisNagr*>(QApplication::activeModalWidget())) {
        seen.Title = d->windowTitle();
        seen.Editable = !d->AkceptujButton()->isHidden();
        seen.Idle = studio->Emisja().Bezczynny;
        d->reject();
      }
    });
    open();
    return seen;
  }
};

TEST_F(OpisStudio, CatalogInfoOpensTheDialogEditable) {
  KatStan& nagrania = studio->Katalog().Zadania().Nagrania;
  ASSERT_TRUE(nagrania.Operacja1);
  const Seen seen = WhileOpen([&] { nagrania.Operacja1("UTWOR.WAV", path); });
  EXPECT_EQ(seen.Title, QStringLiteral("Informacja o nagraniu"));
  EXPECT_TRUE(seen.Editable);
  EXPECT_TRUE(op.Shown.empty());  // no "error 200"
}

TEST_F(OpisStudio, MainWindowInfoOpensItReadOnlyWithTheDeskWaiting) {
  Playlista& l = studio->Prog().Lista;
  PozycjaType item;
  item.Typ = kTypSND;
  item.Ide = "UTWOR";
  item.Adr = path;
  l.WstawPozycje(1, item);
  l.Biezaca = l.Nastepna = 1;
  ASSERT_TRUE(studio->Pokaz());
  const Seen seen = WhileOpen([&] { studio->Okno().Konsole().Wykonaj(kPeloInfo); });
  EXPECT_EQ(seen.Title, QStringLiteral("Informacja o nagraniu"));
  EXPECT_FALSE(seen.Editable);
  EXPECT_FALSE(seen.Idle);
  EXPECT_TRUE(studio->Emisja().Bezczynny);
}

// "Info" of the cart (a mode, then the single's key) and of the timelist (the
// element at the cursor): the same read-only dialog for that recording.
TEST_F(OpisStudio, SinglesAndTimelistInfoOpenItReadOnly) {
  ASSERT_TRUE(studio->Pokaz());
  KartaSingli& karta = studio->Single();
  Singiel& single = karta.Zestaw().Single[0];
  single.Tytul = "UTWOR";
  single.Adres = path;
  ASSERT_TRUE(karta.Wykonaj(kSingleInfoKom));
  Seen seen = WhileOpen([&] { karta.KlawiszF(1); });
  EXPECT_EQ(seen.Title, QStringLiteral("Informacja o nagraniu"));
  EXPECT_FALSE(seen.Editable);
  EXPECT_FALSE(seen.Idle);
  EXPECT_FALSE(studio->Emisja().NaAntenie(1));  // shown, not played

  ListaSynchroniczna& t = studio->TLista();
  std::vector<TElemTListy> el(1);
  el[0].Tytul = "UTWOR";
  el[0].Adres = path;
  el[0].Czas = 11 * 3600;
  t.Ustaw(el);
  seen = WhileOpen([&] { t.Wykonaj(kTListaInfo); });
  EXPECT_EQ(seen.Title, QStringLiteral("Informacja o nagraniu"));
  EXPECT_FALSE(seen.Editable);
  EXPECT_FALSE(seen.Idle);
  EXPECT_TRUE(studio->Emisja().Bezczynny);
}

}  // namespace
}  // namespace pelorix

// The demo station: made in an empty folder, refused in a station's own
// folder, and on air at the program's first tick through the autostart
// setting and the crash-recovery pair.
#include <gtest/gtest.h>

#include <QImage>
#include <set>

#include "app/StacjaDemo.h"
#include "app/Studio.h"
#include "mainwindow/TPelo.h"
#include "support/Zrzuty.h"
#include "support/KeepCurrentPath.h"
#include "support/QtApp.h"
#include "station/CyklProgramu.h"
#include "playlist/EngineFixture.h"
#include "playlist/PlikMix.h"
#include "recordings/Descriptions.h"

namespace pelorix::test {
namespace {

TEST(DemoStation, GoesOnAirAtTheFirstTickWithEverySoundType) {
  EngineFixture f;
  std::string error;
  ASSERT_TRUE(UtworzStacjeDemo(f.Dir.Path(), Hms(10, 0, 0), error)) << error;
  f.Start();
  ASSERT_TRUE(f.Prog.KonfiguracjaPrzyjeta);
  EXPECT_EQ(f.Prog.KatalogProgramu, "C:");
  EXPECT_TRUE(f.Prog.Konfiguracja.System.Autouruchomienie);

  // The day's list: every recording there, playable, with its duration;
  // times follow each other without gaps.
  ASSERT_EQ(CzytajListe(f.Prog, "C:\\DEMO.MIX", 0), 0);
  const Playlista& l = f.L();
  ASSERT_GE(l.Liczba, 10);
  std::set<uint8_t> types;
  for (int n = 1; n <= l.Liczba; ++n) {
    types.insert(l[n].Kod());
    EXPECT_TRUE(CheckPlayable(f.Prog, l[n].Adr)) << l[n].Adr;
    EXPECT_GT(DurationOfFile(f.Prog, l[n].Adr), 3000) << l[n].Adr;
    if (n > 1) {
      EXPECT_GE(l[n].Emi, l[n - 1].Emi) << n;
    }
  }
  EXPECT_EQ(l[1].Emi, Hms(10, 0, 0));
  for (uint8_t t : {kTypSND, kTypREK, kTypDJ, kTypJNG, kTypPRO, kTypSPO, kTypWHI}) EXPECT_TRUE(types.count(t)) << int(t);
  for (const std::string& shown : f.Operator.Shown) EXPECT_NE(shown.rfind("Błąd", 0), 0u) << shown;

  // Started as the program starts: the first item plays at the first tick
  // and automat carries on with the second at its time.
  f.L().WyczyscWszystko();
  f.S = std::make_unique<Silnik>(f.Prog, f.Backend);
  f.S->Obserwator = [&f](const ZdarzenieSilnika& z) { f.Events.push_back(z); };
  f.S->Autouruchomienie = f.Prog.Konfiguracja.System.Autouruchomienie;
  PrzygotujProgram(f.Prog, *f.S);
  ASSERT_TRUE(PokazProgram(f.Prog, *f.S, nullptr));
  f.Run(100);
  EXPECT_TRUE(f.S->NaAntenie(1));
  EXPECT_TRUE(f.S->TrybAutomat);
  ASSERT_TRUE(f.RunUntil(10000, [&] { return f.StartOf(f.L()[2].Ide) != nullptr; }));
}

TEST(DemoStation, RefusesAStationsOwnFolderAndRefreshesAnEarlierDemo) {
  TempDir dir;
  WriteBytes(dir / "PELORIX.INI", "[Nazwa programu]\r\nNazwa=Pelorix\r\n");
  std::string error;
  EXPECT_FALSE(UtworzStacjeDemo(dir.Path(), 0, error));
  EXPECT_NE(error.find("not empty"), std::string::npos);
  EXPECT_EQ(ReadBytes(dir / "PELORIX.INI"), "[Nazwa programu]\r\nNazwa=Pelorix\r\n");

  TempDir demo;
  ASSERT_TRUE(UtworzStacjeDemo(demo / "station", Hms(23, 59, 0), error)) << error;
  const std::string first = ReadBytes(demo / "station" / "DEMO.MIX");
  ASSERT_TRUE(UtworzStacjeDemo(demo / "station", Hms(8, 0, 0), error)) << error;
  EXPECT_NE(ReadBytes(demo / "station" / "DEMO.MIX"), first);
  EXPECT_EQ(ReadBytes(demo / "station" / "DEMO.MIX"), ReadBytes(demo / "station" / "AWARIA.MIX"));
}

// The console as scripts/run starts it on the demo station: on air at once;
// a screenshot of each of the four screen modes goes to the build folder.
TEST(DemoStation, TheConsoleStartsPlayingAtOnce) {
  KeepCurrentPath keepCwd;
  QtApp();
  TempDir dir;
  SimulatedClock clock{TestMorning()};
  ScriptedOperator op;
  VirtualBackend backend{clock, 2, 8000, 10};
  std::string error;
  ASSERT_TRUE(UtworzStacjeDemo(dir.Path(), Hms(10, 0, 0), error)) << error;
  Studio studio(clock, op, backend, dir.Path(), {}, nullptr);
  ASSERT_TRUE(studio.Pokaz());
  clock.Advance(100);
  EXPECT_TRUE(studio.Emisja().NaAntenie(1));
  EXPECT_EQ(studio.Prog().Lista.Nazwa, "AWARIA");
  // Past the station jingle, well into the first song on player 2.
  clock.Advance(20000);
  EXPECT_TRUE(studio.Emisja().NaAntenie(2));
  EXPECT_EQ(studio.Prog().Lista.Odtwarzacz[2].PozycjaListy, 2);
  TPelo& w = studio.Okno();
  const char* names[] = {"single", "dluga", "info", "wieloslad"};
  for (int mode = 0; mode < 4; ++mode) {
    w.Konsole().UstawTryb(mode);
    w.TikWyswietlacza();
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), QSize(1030, 746));
    EXPECT_TRUE(test::SaveScreenshot(shot, std::string("demo-") + names[mode] + ".png"));
  }
}

}  // namespace
}  // namespace pelorix::test

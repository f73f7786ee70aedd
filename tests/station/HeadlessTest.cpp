/*
 * Checks, without windows, that HeadlessOperator answers each dialog with a fixed choice and
 * writes one line per dialog to its error stream and to the event log. It also checks that
 * RealTimeLoop runs its timers and work posted from another thread until Quit is called.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "core/CodePages.h"
#include "core/Dialogs.h"
#include "core/RealTimeLoop.h"
#include "documentation/EventLog.h"
#include "station/HeadlessOperator.h"
#include "support/TempDir.h"

namespace pelorix {
namespace {

TEST(HeadlessOperator, AnswersTakAndWritesEveryMessage) {
  test::TempDir dir;
  RealTimeLoop clock;
  EventLog log(clock);
  log.Start(dir / "Pelorix.LOG");
  std::ostringstream err;
  HeadlessOperator op(log, err);
  Zdarzenie event;
  Dialogi dlg(op, event);
  // With code 2 and an empty first text, the message keeps the gap where that text would go, so a
  // double space comes before the file name in parentheses.
  dlg.PokazBladKod(2, "", "A.WAV");
  EXPECT_EQ(dlg.PokazDecyzja(T("Czy zapisać ?"), "", 4), kKodTak);
  dlg.TekstPodaj = "x";
  // TekstPodaj is filled in beforehand, yet the input dialog is still answered with kKodOpusc.
  EXPECT_EQ(dlg.PokazPodaj("Nazwa"), kKodOpusc);
  std::string folder;
  EXPECT_FALSE(dlg.WybierzFolder("Katalog", folder));
  EXPECT_EQ(err.str(),
            "Błąd: Nie odnaleziono zbioru  (A.WAV)\n"
            "Decyzja (Tak): Czy zapisać ?\n"
            "Podaj (Opuść): Nazwa\n"
            "Wybór katalogu (Opuść): Katalog\n");
  const std::string logged = test::ReadBytes(dir / "Pelorix.LOG");
  // The log line goes through T(), while err above is compared as written, so the log holds the
  // converted text.
  EXPECT_NE(logged.find("->  " + T("Błąd: Nie odnaleziono zbioru  (A.WAV)") + "\r\n"), std::string::npos);
}

TEST(RealTimeLoop, RunsTimersAndPostedWorkUntilQuit) {
  RealTimeLoop loop;
  int ticks = 0;
  bool posted = false;
  loop.AddTimer(5, [&] {
    if (++ticks >= 3 && posted) loop.Quit();
  });
  // Post runs on a second thread, so the timer can quit only after that posted work has run on the
  // loop's own thread.
  std::thread other([&] { loop.Post([&] { posted = true; }); });
  loop.Run();
  other.join();
  EXPECT_GE(ticks, 3);
  EXPECT_TRUE(posted);
  const DataCzas now = loop.Now();
  // Now() reads the real clock, so only bounds are checked: the year and a weekday numbered 1 to
  // 7.
  EXPECT_GE(now.Rok, 2024);
  EXPECT_GE(now.DzienTygodnia, 1);
  EXPECT_LE(now.DzienTygodnia, 7);
}

}  // namespace
}  // namespace pelorix

#include "desk/Desk.h"

#include <gtest/gtest.h>

#include "core/Dialogs.h"
#include "desk/ParallelPort.h"
#include "support/ScriptedOperator.h"

namespace pelorix {
namespace {

TEST(Desk, PollingOffNeverTouchesThePort) {
  SimulatedPort port;
  Stol stol(&port);
  EXPECT_TRUE(stol.DostepDoPortow);
  EXPECT_FALSE(stol.BadajStol());
  EXPECT_EQ(port.StatusReads, 0);
  EXPECT_TRUE(port.DataWritten.empty());
}

TEST(Desk, NineAgreeingReadsReportAChange) {
  SimulatedPort port;
  port.Status = 0x78 | 0x87;  // other bits are masked off
  Stol stol(&port);
  stol.SterowanieZeStolu = true;
  ASSERT_TRUE(stol.BadajStol());
  EXPECT_EQ(stol.StanStolu, 0x78);
  EXPECT_EQ(stol.PoprzedniStanStolu, 0);
  EXPECT_EQ(port.StatusReads, 9);
  EXPECT_EQ(port.DataWritten, std::vector<uint8_t>(9, 1));  // D0 high before every read

  EXPECT_FALSE(stol.BadajStol());  // nothing changed
  EXPECT_EQ(stol.PoprzedniStanStolu, 0x78);

  // Player 1's start line bounces during one poll: no change yet.
  port.Status = 0x78 & ~kLiniaStart1;
  port.PerRead = {0x38, 0x78, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38};
  EXPECT_FALSE(stol.BadajStol());
  EXPECT_EQ(stol.StanStolu, 0x78);
  // A first read that differs from the eight after it counts as bouncing too.
  port.PerRead = {0x78, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38};
  EXPECT_FALSE(stol.BadajStol());
  // Stable at the next poll.
  ASSERT_TRUE(stol.BadajStol());
  EXPECT_EQ(stol.PoprzedniStanStolu, 0x78);
  EXPECT_EQ(stol.StanStolu, 0x38);
}

TEST(Desk, PortAccessBySize) {
  SimulatedPort port;
  port.Status = 0x5A;
  port.Control = 0x0C;
  Stol stol(&port);
  EXPECT_EQ(stol.PortOdczytaj(889, 0), 0x5Au);
  EXPECT_EQ(stol.PortOdczytaj(889, 1), 0x0C5Au);
  stol.PortZapisz(888, 0, 0x1FF);
  EXPECT_EQ(port.DataWritten.back(), 0xFF);

  SimulatedPort none;
  none.Access = false;
  Stol without(&none);
  EXPECT_FALSE(without.DostepDoPortow);
  without.PortZapisz(888, 0, 1);
  EXPECT_EQ(without.PortOdczytaj(889, 1), 0u);
  EXPECT_TRUE(none.DataWritten.empty());
  EXPECT_EQ(none.StatusReads, 0);

  PpdevPort missing("/nonexistent/parport9");
  EXPECT_FALSE(missing.Available());
  EXPECT_NE(missing.Error().find("/nonexistent/parport9"), std::string::npos);
  Stol unclaimed(&missing);
  EXPECT_FALSE(unclaimed.DostepDoPortow);
  EXPECT_EQ(unclaimed.PortOdczytaj(889, 0), 0u);

  Stol noPort(nullptr);
  EXPECT_FALSE(noPort.DostepDoPortow);
  EXPECT_EQ(noPort.PortOdczytaj(889, 1), 0u);
}

TEST(Desk, StartUpCheck) {
  struct Case {
    bool startStol;
    bool access;
    uint8_t status;
    bool runs;
  };
  const Case cases[] = {
      {true, true, 0x78, true},    // stable idle lines
      {true, true, 0x00, false},   // all four lines active
      {true, false, 0x78, false},  // no port access
      {false, false, 0x00, true},  // desk control off: never read
  };
  for (const Case& c : cases) {
    SimulatedPort port;
    port.Access = c.access;
    port.Status = c.status;
    Stol stol(&port);
    stol.SterowanieZeStolu = c.startStol;
    test::ScriptedOperator op;
    Zdarzenie z;
    Dialogi dlg(op, z);
    EXPECT_EQ(SprawdzStolNaStarcie(stol, dlg), c.runs);
    if (c.runs) {
      EXPECT_TRUE(op.Shown.empty());
    } else {
      ASSERT_EQ(op.Shown.size(), 1u);
      EXPECT_EQ(op.Shown[0], "Informacja: Należy uruchomić program raz jeszcze | Brak sterowania ze stołu");
    }
  }
}

TEST(Desk, EdgesAskForTheirActions) {
  WarunkiStolu w;
  w.StartStol = true;
  w.StopStol = true;
  const uint8_t idle = 0x78;

  // Player 1's start line goes active, both PFL lines idle: start the next
  // item with the marker clear.
  auto r = KrawedzieStolu(idle, idle & ~kLiniaStart1, w);
  EXPECT_TRUE(r.StartNastepnej[0]);
  EXPECT_FALSE(r.StartNastepnej[1]);
  EXPECT_TRUE(r.UstawZnacznik);
  EXPECT_FALSE(r.ZnacznikStartu);

  // PFL of player 2 goes active: the current item on player 2, marker set.
  r = KrawedzieStolu(idle, idle & ~kLiniaPfl2, w);
  EXPECT_TRUE(r.StartBiezacej[1]);
  EXPECT_TRUE(r.ZnacznikStartu);
  EXPECT_TRUE(r.PowtorzPfl);

  // Player 1's PFL line going active while its start line is active starts nothing.
  const uint8_t start1 = idle & ~kLiniaStart1;
  r = KrawedzieStolu(start1, start1 & ~kLiniaPfl1, w);
  EXPECT_FALSE(r.StartBiezacej[0]);
  EXPECT_FALSE(r.StartNastepnej[0]);

  // Lines going idle stop their players; PFL only with the start line idle.
  r = KrawedzieStolu(start1, idle, w);
  EXPECT_TRUE(r.Stop[0]);
  const uint8_t pfl1 = idle & ~kLiniaPfl1;
  EXPECT_TRUE(KrawedzieStolu(pfl1, idle, w).Stop[0]);
  EXPECT_FALSE(KrawedzieStolu(pfl1 & ~kLiniaStart1, start1, w).Stop[0]);

  // The conditions: on air, engine busy, StopStol off, StartStol off.
  WarunkiStolu onAir = w;
  onAir.NaAntenie[0] = true;
  EXPECT_FALSE(KrawedzieStolu(idle, start1, onAir).StartNastepnej[0]);
  WarunkiStolu busy = w;
  busy.SilnikBezczynny = false;
  EXPECT_FALSE(KrawedzieStolu(idle, start1, busy).StartNastepnej[0]);
  EXPECT_FALSE(KrawedzieStolu(start1, idle, busy).Stop[0]);
  WarunkiStolu noStop = w;
  noStop.StopStol = false;
  EXPECT_FALSE(KrawedzieStolu(start1, idle, noStop).Stop[0]);
  WarunkiStolu noStart = w;
  noStart.StartStol = false;
  r = KrawedzieStolu(idle, start1, noStart);
  EXPECT_FALSE(r.StartNastepnej[0]);
  EXPECT_FALSE(r.UstawZnacznik);
  // The tape window replays only when its channel is silent.
  WarunkiStolu tapePlays = w;
  tapePlays.PflGra = true;
  EXPECT_FALSE(KrawedzieStolu(idle, pfl1, tapePlays).PowtorzPfl);
}

}  // namespace
}  // namespace pelorix

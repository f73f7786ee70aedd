#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SimulatedClock.h"

namespace pelorix {
namespace {

DataCzas At(int y, int mo, int d, int h, int mi, int s) {
  DataCzas t;
  t.Rok = y;
  t.Miesiac = mo;
  t.Dzien = d;
  t.Godzina = h;
  t.Minuta = mi;
  t.Sekunda = s;
  return t;
}

TEST(SimulatedClock, FiresDueTimersInOrder) {
  SimulatedClock clock(At(2026, 12, 13, 10, 0, 0));
  std::vector<std::string> fired;
  const auto a = clock.AddTimer(50, [&] { fired.push_back("a" + std::to_string(clock.Elapsed())); });
  clock.AddTimer(200, [&] { fired.push_back("b" + std::to_string(clock.Elapsed())); });
  clock.Advance(199);
  EXPECT_EQ(fired.size(), 3u);
  clock.Advance(1);
  // Due together: the timer added first fires first.
  EXPECT_EQ(fired, (std::vector<std::string>{"a50", "a100", "a150", "a200", "b200"}));
  clock.SetTimerEnabled(a, false);
  clock.Advance(200);
  EXPECT_EQ(fired.back(), "b400");
  EXPECT_EQ(fired.size(), 6u);
  // Enabled again: the interval counts from now.
  clock.SetTimerEnabled(a, true);
  clock.Advance(49);
  EXPECT_EQ(fired.size(), 6u);
  clock.Advance(1);
  EXPECT_EQ(fired.back(), "a450");
}

TEST(SimulatedClock, TimersMayRemoveThemselvesAndPostWork) {
  SimulatedClock clock;
  int ticks = 0, posted = 0;
  ClockPort::TimerId id = 0;
  id = clock.AddTimer(10, [&] {
    if (++ticks == 2) clock.RemoveTimer(id);
    clock.Post([&] { ++posted; });
  });
  clock.Advance(100);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(posted, 2);
  {
    Timer owned(clock, 10, [&] { ++ticks; });
    clock.Advance(20);
  }
  clock.Advance(20);
  EXPECT_EQ(ticks, 4);
  // A tick that removes another timer due at the same moment, and one
  // disabled and enabled again within a tick: neither fires stale.
  int other = 0, third = 0;
  ClockPort::TimerId otherId = 0, thirdId = 0;
  ClockPort::TimerId first = 0;
  first = clock.AddTimer(30, [&] {
    clock.RemoveTimer(otherId);
    clock.SetTimerEnabled(thirdId, false);
    clock.SetTimerEnabled(thirdId, true);
    clock.RemoveTimer(first);
  });
  otherId = clock.AddTimer(30, [&] { ++other; });
  thirdId = clock.AddTimer(30, [&] { ++third; });
  clock.Advance(59);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(third, 0);
  clock.Advance(1);
  EXPECT_EQ(third, 1);  // 30 ms after it was enabled again
}

TEST(SimulatedClock, DateFollowsTimeAcrossMidnight) {
  SimulatedClock clock(At(2024, 2, 28, 23, 59, 59));
  EXPECT_EQ(clock.Now().DzienTygodnia, 4);  // a Wednesday
  EXPECT_EQ(clock.CzasDnia(), 86399000);
  clock.Advance(1000);
  EXPECT_EQ(clock.Now().Dzien, 29);  // a leap year
  EXPECT_EQ(clock.CzasDnia(), 0);
  clock.Advance(86400000);
  EXPECT_EQ(clock.Now().Miesiac, 3);
  EXPECT_EQ(clock.Now().Dzien, 1);
  EXPECT_EQ(clock.Now().DzienTygodnia, 6);
}

}  // namespace
}  // namespace pelorix

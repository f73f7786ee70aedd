#pragma once
// Virtual time for tests and offline rendering: nothing happens until the
// clock is advanced, then every due timer fires in the order of its due
// time (timers due together fire in the order they were added) and posted
// work runs before each tick.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "core/ClockPort.h"

namespace pelorix {

class SimulatedClock : public ClockPort {
 public:
  explicit SimulatedClock(DataCzas start = DataCzas{});

  DataCzas Now() const override;
  TimerId AddTimer(int intervalMs, std::function<void()> tick) override;
  void SetTimerEnabled(TimerId id, bool enabled) override;
  void RemoveTimer(TimerId id) override;
  void Post(std::function<void()> work) override;

  // Moves virtual time forward, firing what falls due on the way.
  void Advance(int64_t ms);
  // Runs posted work without moving time.
  void RunPending();
  // Milliseconds of virtual time since the clock was made.
  int64_t Elapsed() const { return now_ - start_; }
  // The time now in milliseconds since 1970-01-01 00:00, local time: what
  // ToEpochMs(Now()) gives, without the calendar on the way.
  int64_t EpochMs() const { return now_; }

 private:
  struct TimerRec {
    int64_t interval;
    int64_t due;
    bool enabled;
    std::shared_ptr<std::function<void()>> tick;
  };

  int64_t start_;  // ms since 1970-01-01 00:00, local time
  int64_t now_;
  TimerId nextId_ = 1;
  std::map<TimerId, TimerRec> timers_;
  // The enabled timers by due time, then by the order they were added, the
  // next to fire last (a render fires millions of ticks: no search, no
  // allocation for a tick).
  std::vector<std::pair<int64_t, TimerId>> schedule_;
  void Schedule(int64_t due, TimerId id);
  void Unschedule(int64_t due, TimerId id);
  // The timers whose ticks run now, innermost last; a tick removed while
  // it runs is kept in retired_ until the outermost tick has returned.
  std::vector<TimerId> firing_;
  std::vector<std::shared_ptr<std::function<void()>>> retired_;
  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::atomic<bool> anyPosted_{false};
};

// Milliseconds since 1970-01-01 00:00 of a calendar date and time, and back.
int64_t ToEpochMs(const DataCzas& t);
DataCzas FromEpochMs(int64_t ms);

}  // namespace pelorix

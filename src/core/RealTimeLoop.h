#pragma once
// The clock of the program without windows: wall-clock time and a loop that
// sleeps until the next timer is due or work is posted.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/ClockPort.h"

namespace pelorix {

// The local wall-clock date and time.
DataCzas LocalNow();

class RealTimeLoop : public ClockPort {
 public:
  DataCzas Now() const override { return LocalNow(); }
  TimerId AddTimer(int intervalMs, std::function<void()> tick) override;
  void SetTimerEnabled(TimerId id, bool enabled) override;
  void RemoveTimer(TimerId id) override;
  void Post(std::function<void()> work) override;

  // Runs timers and posted work until Quit (callable from any thread, and
  // from a signal handler through RequestQuit).
  void Run();
  void Quit();
  // Only sets a flag; the loop notices it within its poll interval.
  void RequestQuit() { quitRequested_ = true; }

 private:
  using Clock = std::chrono::steady_clock;
  struct TimerRec {
    Clock::duration interval;
    Clock::time_point due;
    bool enabled;
    std::shared_ptr<std::function<void()>> tick;
  };

  std::map<TimerId, TimerRec> timers_;
  TimerId nextId_ = 1;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<std::function<void()>> posted_;
  bool quit_ = false;
  std::atomic<bool> quitRequested_{false};
};

}  // namespace pelorix

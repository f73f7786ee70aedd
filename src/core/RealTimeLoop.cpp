/*
 * Supplies wall-clock time and a single-threaded event loop. Post and Quit may be called from any
 * thread: they touch only the queue and flag under mutex_ and wake the condition variable. Timers
 * live in timers_, which is not under the mutex, so timer calls belong on the thread running Run,
 * for example inside posted work or a tick. Each pass of Run runs all queued work, then at most
 * one due timer, and otherwise sleeps until the nearest due time (no more than 100 ms ahead) or
 * until work is posted.
 */
#include "core/RealTimeLoop.h"

#include <ctime>
#include <sys/time.h>

namespace pelorix {

DataCzas LocalNow() {
  timeval tv{};
  ::gettimeofday(&tv, nullptr);
  std::tm tm{};
  const time_t secs = tv.tv_sec;
  ::localtime_r(&secs, &tm);
  DataCzas t;
  t.Rok = tm.tm_year + 1900;
  t.Miesiac = tm.tm_mon + 1;
  t.Dzien = tm.tm_mday;
  t.Godzina = tm.tm_hour;
  t.Minuta = tm.tm_min;
  // A leap second can give tm_sec 60; it is clamped to 59.
  t.Sekunda = tm.tm_sec > 59 ? 59 : tm.tm_sec;
  t.Milisekunda = static_cast<int>(tv.tv_usec / 1000);
  // tm_wday counts from 0 for Sunday, so DzienTygodnia runs from 1 (Sunday) to 7 (Saturday).
  t.DzienTygodnia = tm.tm_wday + 1;
  return t;
}

ClockPort::TimerId RealTimeLoop::AddTimer(int intervalMs, std::function<void()> tick) {
  // A zero or negative interval becomes 1 ms, because with a zero interval due would never move
  // forward after a tick.
  const auto interval = std::chrono::milliseconds(intervalMs > 0 ? intervalMs : 1);
  // Ids start at 1 because Run uses 0 to mean "no timer due".
  const TimerId id = nextId_++;
  timers_[id] = TimerRec{interval, Clock::now() + interval, true,
                         std::make_shared<std::function<void()>>(std::move(tick))};
  return id;
}

void RealTimeLoop::SetTimerEnabled(TimerId id, bool enabled) {
  const auto it = timers_.find(id);
  if (it == timers_.end() || it->second.enabled == enabled) return;
  it->second.enabled = enabled;
  // Re-enabling counts a full interval from now, so a timer that was off for a long time does not
  // fire at once.
  if (enabled) it->second.due = Clock::now() + it->second.interval;
}

void RealTimeLoop::RemoveTimer(TimerId id) { timers_.erase(id); }

void RealTimeLoop::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
  }
  wake_.notify_one();
}

void RealTimeLoop::Quit() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
}

void RealTimeLoop::Run() {
  for (;;) {
    std::vector<std::function<void()>> work;
    {
      std::unique_lock lock(mutex_);
      // quitRequested_ is not in the wait predicate below, so it is only seen here, at the latest
      // when the wait times out.
      if (quit_ || quitRequested_) return;
      // The queue is taken under the lock but run outside it, so work may Post more without
      // deadlock; anything it posts runs on the next pass.
      work.swap(posted_);
    }
    for (auto& w : work) w();

    const auto now = Clock::now();
    TimerId dueId = 0;
    Clock::time_point next = now + std::chrono::milliseconds(100);
    for (const auto& [id, rec] : timers_) {
      if (!rec.enabled) continue;
      // Picks the earliest of the timers already due; the map iterates in id order and the
      // comparison is strict, so on a tie the lower id wins.
      if (rec.due <= now && (dueId == 0 || rec.due < timers_[dueId].due)) dueId = id;
      if (rec.due < next) next = rec.due;
    }
    if (dueId != 0) {
      auto& rec = timers_[dueId];
      // Example: interval 1000 ms, due 5000, now 5300 gives due 6000; if now were 7400 instead,
      // the next line gives 8400.
      rec.due += rec.interval;
      // A loop that fell far behind does not fire a burst of late ticks.
      if (rec.due < now) rec.due = now + rec.interval;
      // The callback is copied through its shared_ptr first, so a tick that removes its own timer
      // does not destroy the function while it runs.
      const auto tick = rec.tick;
      (*tick)();
      // Going back to the top runs posted work between any two timer ticks.
      continue;
    }
    std::unique_lock lock(mutex_);
    wake_.wait_until(lock, next, [this] { return quit_ || !posted_.empty(); });
  }
}

}  // namespace pelorix

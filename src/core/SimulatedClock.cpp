/*
 * Virtual time is a millisecond count since 1970 kept in now_. Timers live in timers_, and their
 * due times live in schedule_, sorted descending. Advance always takes the next timer from the
 * back, moves now_ to its due time, reschedules it and runs its tick. Work posted from any thread
 * waits under a mutex until RunPending runs it, which Advance does before each tick and at its
 * end.
 */
#include "core/SimulatedClock.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace pelorix {

int64_t ToEpochMs(const DataCzas& t) {
  using namespace std::chrono;
  const sys_days date =
      year{t.Rok} / month{static_cast<unsigned>(t.Miesiac)} / std::chrono::day{static_cast<unsigned>(t.Dzien)};
  return date.time_since_epoch().count() * int64_t{86400000} + t.CzasDnia();
}

DataCzas FromEpochMs(int64_t ms) {
  using namespace std::chrono;
  int64_t days = ms / 86400000;
  // The remainder takes the sign of ms, so for ms = -1 it is -1 and one day is borrowed: days
  // becomes -1 and rest 86399999, which gives 1969-12-31 23:59:59.999.
  int64_t rest = ms % 86400000;
  if (rest < 0) {
    rest += 86400000;
    --days;
  }
  const sys_days sd{std::chrono::days{days}};
  const year_month_day ymd{sd};
  DataCzas t;
  t.Rok = static_cast<int>(ymd.year());
  t.Miesiac = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.Dzien = static_cast<int>(static_cast<unsigned>(ymd.day()));
  // c_encoding counts Sunday as 0, so the week day runs from 1 (Sunday) to 7 (Saturday).
  t.DzienTygodnia = static_cast<int>(weekday{sd}.c_encoding()) + 1;
  t.Godzina = static_cast<int>(rest / 3600000);
  t.Minuta = static_cast<int>(rest / 60000 % 60);
  t.Sekunda = static_cast<int>(rest / 1000 % 60);
  t.Milisekunda = static_cast<int>(rest % 1000);
  return t;
}

SimulatedClock::SimulatedClock(DataCzas start) : start_(ToEpochMs(start)), now_(start_) {}

DataCzas SimulatedClock::Now() const { return FromEpochMs(now_); }

void SimulatedClock::Schedule(int64_t due, TimerId id) {
  // Descending: the first due, and of those the first added, comes last.
  const std::pair<int64_t, TimerId> key{due, id};
  // Mostly the next due again (the device's step of 10 ms): no search.
  if (schedule_.empty() || key < schedule_.back()) {
    schedule_.push_back(key);
    return;
  }
  // upper_bound with greater places the key after every larger entry, so into [(30,2),(20,1)] the
  // key (25,3) goes between the two. At an equal due time a higher id sorts earlier and so fires
  // after the lower id.
  schedule_.insert(std::upper_bound(schedule_.begin(), schedule_.end(), key, std::greater<>()), key);
}

void SimulatedClock::Unschedule(int64_t due, TimerId id) {
  const std::pair<int64_t, TimerId> key{due, id};
  const auto it = std::lower_bound(schedule_.begin(), schedule_.end(), key, std::greater<>());
  if (it != schedule_.end() && *it == key) schedule_.erase(it);
}

ClockPort::TimerId SimulatedClock::AddTimer(int intervalMs, std::function<void()> tick) {
  const TimerId id = nextId_++;
  // An interval of 0 or less becomes 1 ms, so a timer never falls due again at the instant it
  // fires.
  const int64_t interval = intervalMs > 0 ? intervalMs : 1;
  timers_[id] = TimerRec{interval, now_ + interval, true, std::make_shared<std::function<void()>>(std::move(tick))};
  Schedule(now_ + interval, id);
  return id;
}

void SimulatedClock::SetTimerEnabled(TimerId id, bool enabled) {
  const auto it = timers_.find(id);
  if (it == timers_.end() || it->second.enabled == enabled) return;
  TimerRec& rec = it->second;
  rec.enabled = enabled;
  if (enabled) {
    // Re-enabling starts a full interval from now rather than keeping the old due time.
    rec.due = now_ + rec.interval;
    Schedule(rec.due, id);
  } else {
    Unschedule(rec.due, id);
  }
}

void SimulatedClock::RemoveTimer(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (it->second.enabled) Unschedule(it->second.due, id);
  // A tick that removes its own timer still runs to its end.
  if (std::find(firing_.begin(), firing_.end(), id) != firing_.end()) retired_.push_back(std::move(it->second.tick));
  timers_.erase(it);
}

void SimulatedClock::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
  anyPosted_.store(true, std::memory_order_release);
}

void SimulatedClock::RunPending() {
  // Nothing posted (the common case, checked before every tick): no lock.
  while (anyPosted_.load(std::memory_order_acquire)) {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(postedMutex_);
      work.swap(posted_);
      anyPosted_.store(false, std::memory_order_relaxed);
    }
    for (auto& w : work) w();
  }
}

void SimulatedClock::Advance(int64_t ms) {
  const int64_t target = now_ + (ms > 0 ? ms : 0);
  for (;;) {
    RunPending();
    if (schedule_.empty() || schedule_.back().first > target) break;
    const auto [due, id] = schedule_.back();
    schedule_.pop_back();
    TimerRec& rec = timers_[id];
    now_ = due;
    // The timer is rescheduled before its tick runs, so a tick that disables or removes its own
    // timer finds the entry to take out. With an interval of 10 from time 0, Advance(25) fires at
    // 10 and 20, leaves now_ at 25 and the next due time at 30.
    rec.due += rec.interval;
    Schedule(rec.due, id);
    std::function<void()>& tick = *rec.tick;
    firing_.push_back(id);
    tick();
    firing_.pop_back();
    // retired_ is emptied only when no tick is running, so a removed function outlives every tick
    // still inside it.
    if (firing_.empty()) retired_.clear();
  }
  now_ = target;
  RunPending();
}

}  // namespace pelorix

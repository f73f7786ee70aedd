#include "core/SimulatedClock.h"

#include <chrono>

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
  t.DzienTygodnia = static_cast<int>(weekday{sd}.c_encoding()) + 1;
  t.Godzina = static_cast<int>(rest / 3600000);
  t.Minuta = static_cast<int>(rest / 60000 % 60);
  t.Sekunda = static_cast<int>(rest / 1000 % 60);
  t.Milisekunda = static_cast<int>(rest % 1000);
  return t;
}

SimulatedClock::SimulatedClock(DataCzas start) : start_(ToEpochMs(start)), now_(start_) {}

DataCzas SimulatedClock::Now() const { return FromEpochMs(now_); }

ClockPort::TimerId SimulatedClock::AddTimer(int intervalMs, std::function<void()> tick) {
  const TimerId id = nextId_++;
  const int64_t interval = intervalMs > 0 ? intervalMs : 1;
  timers_[id] = TimerRec{interval, now_ + interval, true, std::make_shared<std::function<void()>>(std::move(tick))};
  return id;
}

void SimulatedClock::SetTimerEnabled(TimerId id, bool enabled) {
  const auto it = timers_.find(id);
  if (it == timers_.end() || it->second.enabled == enabled) return;
  it->second.enabled = enabled;
  if (enabled) it->second.due = now_ + it->second.interval;
}

void SimulatedClock::RemoveTimer(TimerId id) { timers_.erase(id); }

void SimulatedClock::Post(std::function<void()> work) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void SimulatedClock::RunPending() {
  for (;;) {
    std::vector<std::function<void()>> work;
    {
      std::lock_guard lock(postedMutex_);
      work.swap(posted_);
    }
    if (work.empty()) return;
    for (auto& w : work) w();
  }
}

void SimulatedClock::Advance(int64_t ms) {
  const int64_t target = now_ + (ms > 0 ? ms : 0);
  for (;;) {
    RunPending();
    TimerId nextId = 0;
    int64_t nextDue = 0;
    for (const auto& [id, rec] : timers_) {
      if (!rec.enabled || rec.due > target) continue;
      if (nextId == 0 || rec.due < nextDue) {
        nextId = id;
        nextDue = rec.due;
      }
    }
    if (nextId == 0) break;
    auto& rec = timers_[nextId];
    now_ = rec.due;
    rec.due += rec.interval;
    const auto tick = rec.tick;  // the tick may remove its own timer
    (*tick)();
  }
  now_ = target;
  RunPending();
}

}  // namespace pelorix

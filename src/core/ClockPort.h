#pragma once
// Time of day, date, periodic timers and work posted to the user-interface
// thread. QTimer in the program, a plain loop when headless, and a
// simulated clock in tests and rendering that advances virtual time and
// fires every due timer in order.
#include <cstdint>
#include <functional>

namespace pelorix {

struct DataCzas {
  int Rok = 2000;
  int Miesiac = 1;      // 1..12
  int Dzien = 1;        // 1..31
  int Godzina = 0;
  int Minuta = 0;
  int Sekunda = 0;
  int Milisekunda = 0;
  int DzienTygodnia = 7;  // 1 Sunday .. 7 Saturday

  // Milliseconds since midnight.
  int CzasDnia() const { return ((Godzina * 60 + Minuta) * 60 + Sekunda) * 1000 + Milisekunda; }
};

class ClockPort {
 public:
  using TimerId = int;
  virtual ~ClockPort() = default;

  virtual DataCzas Now() const = 0;
  int CzasDnia() const { return Now().CzasDnia(); }

  // A periodic timer, enabled at once. The tick runs on the user-interface
  // thread and must not throw.
  virtual TimerId AddTimer(int intervalMs, std::function<void()> tick) = 0;
  virtual void SetTimerEnabled(TimerId id, bool enabled) = 0;
  virtual void RemoveTimer(TimerId id) = 0;
  // Runs work on the user-interface thread soon; may be called from any thread.
  virtual void Post(std::function<void()> work) = 0;
};

// Owns one timer of a clock and removes it when destroyed.
class Timer {
 public:
  Timer() = default;
  Timer(ClockPort& clock, int intervalMs, std::function<void()> tick)
      : clock_(&clock), id_(clock.AddTimer(intervalMs, std::move(tick))) {}
  ~Timer() { Reset(); }
  Timer(Timer&& other) noexcept : clock_(other.clock_), id_(other.id_) { other.clock_ = nullptr; }
  Timer& operator=(Timer&& other) noexcept {
    if (this != &other) {
      Reset();
      clock_ = other.clock_;
      id_ = other.id_;
      other.clock_ = nullptr;
    }
    return *this;
  }
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetEnabled(bool enabled) {
    if (clock_) clock_->SetTimerEnabled(id_, enabled);
  }
  void Reset() {
    if (clock_) clock_->RemoveTimer(id_);
    clock_ = nullptr;
  }

 private:
  ClockPort* clock_ = nullptr;
  ClockPort::TimerId id_ = 0;
};

}  // namespace pelorix

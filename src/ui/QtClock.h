#pragma once
// The clock port of the program with windows: QTimer ticks and work posted
// to the user-interface thread through Qt's event loop.
#include <QObject>
#include <QTimer>
#include <map>
#include <memory>

#include "core/ClockPort.h"

namespace pelorix {

class QtClock : public ClockPort {
 public:
  QtClock();
  ~QtClock() override;

  DataCzas Now() const override;
  TimerId AddTimer(int intervalMs, std::function<void()> tick) override;
  void SetTimerEnabled(TimerId id, bool enabled) override;
  void RemoveTimer(TimerId id) override;
  void Post(std::function<void()> work) override;

 private:
  QObject context_;
  std::map<TimerId, std::unique_ptr<QTimer>> timers_;
  TimerId nextId_ = 1;
};

}  // namespace pelorix

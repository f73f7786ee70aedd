/*
 * Runs the clock port on Qt's event loop. Each timer is a precise QTimer kept in timers_ under an
 * id counting up from 1, and its ticks, like posted work, are delivered through context_. An
 * unknown or removed id makes SetTimerEnabled and RemoveTimer do nothing.
 */
#include "ui/QtClock.h"

#include "core/RealTimeLoop.h"

namespace pelorix {

QtClock::QtClock() = default;
QtClock::~QtClock() = default;

DataCzas QtClock::Now() const { return LocalNow(); }

ClockPort::TimerId QtClock::AddTimer(int intervalMs, std::function<void()> tick) {
  auto timer = std::make_unique<QTimer>();
  timer->setTimerType(Qt::PreciseTimer);
  // An interval of 0 or less runs at 1 ms.
  timer->setInterval(intervalMs > 0 ? intervalMs : 1);
  QObject::connect(timer.get(), &QTimer::timeout, &context_, [tick = std::move(tick)] { tick(); });
  timer->start();
  const TimerId id = nextId_++;
  timers_[id] = std::move(timer);
  return id;
}

void QtClock::SetTimerEnabled(TimerId id, bool enabled) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  if (enabled && !it->second->isActive()) it->second->start();
  if (!enabled) it->second->stop();
}

void QtClock::RemoveTimer(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // A tick may remove its own timer: delete it once the event loop is back.
  it->second->stop();
  it->second.release()->deleteLater();
  timers_.erase(it);
}

void QtClock::Post(std::function<void()> work) {
  QMetaObject::invokeMethod(&context_, std::move(work), Qt::QueuedConnection);
}

}  // namespace pelorix

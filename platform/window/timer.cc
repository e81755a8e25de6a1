/*
 * Named timers that a window owns and finds again by objectName. The elapsed interval and fire()
 * both run the same stored tick, and fire() runs it only while the timer is active.
 */
#include "platform/window/timer.h"

namespace zadkit::platform::window {

// An empty tick is skipped both here and in fire(), so a timer made without one can still run and
// be fired.
Timer::Timer(QObject* owner, std::function<void()> tick) : QTimer(owner), tick_(std::move(tick)) {
  connect(this, &QTimer::timeout, this, [this] {
    if (tick_) tick_();
  });
}

bool Timer::fire() {
  if (!isActive()) return false;
  if (tick_) tick_();
  return true;
}

Timer* add_timer(QObject* owner, std::string_view name, int interval_ms, std::function<void()> tick, bool enabled) {
  auto* timer = new Timer(owner, std::move(tick));  // owned by `owner`
  timer->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  timer->setInterval(interval_ms);
  if (enabled) timer->start();
  return timer;
}

// Searches every descendant with that objectName, passes over any plain QTimer of the same name,
// and returns the first Timer found.
Timer* find_timer(QObject* owner, std::string_view name) {
  for (QTimer* timer :
       owner->findChildren<QTimer*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())))) {
    if (auto* named = dynamic_cast<Timer*>(timer)) return named;
  }
  return nullptr;
}

}  // namespace zadkit::platform::window

#pragma once
// Named timers: a timer belongs to a window, carries a name (objectName) by
// which the program and tests find it, and runs its tick every interval while
// it is enabled. Tests fire a tick at once instead of waiting (fire()).
#include <QTimer>
#include <functional>
#include <string_view>

namespace zadkit::platform::window {

class Timer : public QTimer {
 public:
  Timer(QObject* owner, std::function<void()> tick);
  // Runs the tick now, as the elapsed interval would, when the timer is
  // enabled; returns whether it ran.
  bool fire();

 private:
  std::function<void()> tick_;
};

// A timer of `owner` named `name`, ticking every `interval_ms` from now on
// when `enabled` (repeatedly, until stopped or its owner is gone).
Timer* add_timer(QObject* owner, std::string_view name, int interval_ms, std::function<void()> tick,
                 bool enabled = true);
// The timer of `owner` (at any depth) named `name`, or null.
Timer* find_timer(QObject* owner, std::string_view name);

}  // namespace zadkit::platform::window

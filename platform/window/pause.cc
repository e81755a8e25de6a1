#include "platform/window/pause.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

namespace zadkit::platform::window {
namespace {

PauseClock* current_clock = nullptr;

std::chrono::system_clock::time_point whole_second(std::chrono::system_clock::time_point time) {
  return std::chrono::floor<std::chrono::seconds>(time);
}

}  // namespace

std::chrono::system_clock::time_point SystemPauseClock::now() const { return std::chrono::system_clock::now(); }

// Handles window events for `length`, resting between passes so that a wait
// never keeps a processor core busy.
void SystemPauseClock::rest(std::chrono::milliseconds length) {
  if (!QCoreApplication::instance()) {
    std::this_thread::sleep_for(length);
    return;
  }
  auto end = std::chrono::steady_clock::now() + length;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto now = std::chrono::steady_clock::now();
    if (now >= end) break;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(10)));
  }
}

PauseClock& pause_clock() {
  static SystemPauseClock system_clock;
  return current_clock ? *current_clock : system_clock;
}

ScopedPauseClock::ScopedPauseClock(PauseClock& clock) : previous_(current_clock) { current_clock = &clock; }
ScopedPauseClock::~ScopedPauseClock() { current_clock = previous_; }

void pause_seconds(double seconds) { pause_seconds(seconds, pause_clock()); }

void pause_seconds(double seconds, PauseClock& clock) {
  constexpr double kLongest = 366.0 * 24 * 60 * 60;  // a year; longer waits are not pauses
  if (!std::isfinite(seconds) || seconds <= 0) return;
  seconds = std::min(seconds, kLongest);
  auto length = std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
  auto end = whole_second(clock.now()) + length;
  while (end > whole_second(clock.now())) clock.rest(kPauseRest);
}

}  // namespace zadkit::platform::window

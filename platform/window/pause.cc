/*
 * Implements pauses and waits for a started program that keep Qt's event handling going.
 * pause_seconds and wait_for_end work on the clock from pause_clock(): the static
 * SystemPauseClock, unless a ScopedPauseClock has put another in current_clock. Nested scopes each
 * restore the pointer they found. The base wait_for_end polls the child between short rests. The
 * system clock's override sleeps in a nested event loop that the child's end descriptor or a timer
 * wakes. It falls back to polling, or to a plain blocking wait, when there is no descriptor or no
 * application.
 */
#include "platform/window/pause.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <thread>

namespace zadkit::platform::window {
namespace {

// Set by the innermost live ScopedPauseClock; null means the system clock is used.
PauseClock* current_clock = nullptr;

std::chrono::system_clock::time_point whole_second(std::chrono::system_clock::time_point time) {
  // Drops the fraction of a second, so 12:00:00.900 and 12:00:00.000 compare equal; pauses count
  // changes of this value.
  return std::chrono::floor<std::chrono::seconds>(time);
}

}  // namespace

std::chrono::system_clock::time_point SystemPauseClock::now() const { return std::chrono::system_clock::now(); }

// Handles window events for `length`, resting between passes so that a wait
// never keeps a processor core busy.
void SystemPauseClock::rest(std::chrono::milliseconds length) {
  // Without an application object there are no events to handle, so the thread sleeps the whole
  // length.
  if (!QCoreApplication::instance()) {
    std::this_thread::sleep_for(length);
    return;
  }
  auto end = std::chrono::steady_clock::now() + length;
  for (;;) {
    // The steady clock bounds the total, so a change of the wall clock neither stretches nor cuts
    // a rest.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto now = std::chrono::steady_clock::now();
    if (now >= end) break;
    // Sleeps no longer than 10 ms and no longer than what is left, so pending events wait about 10
    // ms at most.
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(10)));
  }
}

bool PauseClock::wait_for_end(ChildProcess& child, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (child.running()) {
    // The deadline is checked before each rest, so a zero limit gives false at once for a running
    // child.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    rest(kEndRest);
  }
  return true;
}

bool SystemPauseClock::wait_for_end(ChildProcess& child, std::chrono::milliseconds limit) {
  if (!child.running()) return true;
  if (!QCoreApplication::instance()) return child.wait_for(limit);
  const EndDescriptor end(child);
  // A negative descriptor means none is available; the base polling takes over.
  if (end.get() < 0) return PauseClock::wait_for_end(child, limit);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  QEventLoop loop;
  // The descriptor turns readable when the child ends; that or the timer quits the nested loop.
  QSocketNotifier ended(end.get(), QSocketNotifier::Read);
  QObject::connect(&ended, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
  QTimer bound;
  bound.setSingleShot(true);
  QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
  bound.start(limit);
  loop.exec();
  // The loop may quit on the timer just as the child ends, so running() decides the result, not
  // the signal that fired.
  if (!child.running()) return true;
  // The loop also ends when the program is told to end: the command is
  // still awaited, up to its limit, without windows.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  // Rounds up, so 0.4 ms left becomes 1 ms rather than 0; nothing left means the limit has passed.
  return left.count() > 0 && child.wait_for(left);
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
  // Example: from 12:00:00.900, 2 seconds give an end of 12:00:02.000, reached after 1.1 s. From
  // 12:00:00.000, 1.5 seconds give 12:00:01.500, which only 12:00:02 passes, so the pause lasts 2
  // s.
  auto end = whole_second(clock.now()) + length;
  while (end > whole_second(clock.now())) clock.rest(kPauseRest);
}

bool wait_for_end(ChildProcess& child, std::chrono::milliseconds limit) {
  return pause_clock().wait_for_end(child, limit);
}

}  // namespace zadkit::platform::window

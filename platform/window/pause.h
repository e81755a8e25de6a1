#pragma once
// A pause that keeps the windows alive: waiting a number of seconds while the
// window events go on being handled, measured on the wall clock in whole
// seconds. A pause of N seconds ends at the N-th change of the clock's second
// after it began, so it lasts between N - 1 and N seconds. Between its
// passes the processor rests (a few milliseconds, waking for window events).
//
// The clock can be replaced, so that tests run pauses without waiting.
//
// Waiting for a started program's end keeps the windows alive the same way
// (wait_for_end()).
#include <chrono>

#include "platform/process.h"

namespace zadkit::platform::window {

class PauseClock {
 public:
  virtual ~PauseClock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
  // One rest between two passes: up to `length`, handling window events.
  virtual void rest(std::chrono::milliseconds length) = 0;
  // Handles window events until `child` has ended (it is reaped then) or
  // `limit` has passed on the steady clock; true when it ended. Here it looks
  // whether the program runs between rests of kEndRest; the system clock
  // wakes at the end itself.
  virtual bool wait_for_end(ChildProcess& child, std::chrono::milliseconds limit);
};

// The wall clock; its rests handle window events while they last. Its wait
// for a program's end runs the event loop until the program's end descriptor
// says it ended, or the limit; a close request or a timer is handled at once
// meanwhile, and nothing runs between those events.
class SystemPauseClock : public PauseClock {
 public:
  std::chrono::system_clock::time_point now() const override;
  void rest(std::chrono::milliseconds length) override;
  bool wait_for_end(ChildProcess& child, std::chrono::milliseconds limit) override;
};

inline constexpr std::chrono::milliseconds kPauseRest{10};
inline constexpr std::chrono::milliseconds kEndRest{2};

// The clock that pauses use: the system clock unless replaced.
PauseClock& pause_clock();
// Replaces the clock while it lives; the previous one returns afterwards.
class ScopedPauseClock {
 public:
  explicit ScopedPauseClock(PauseClock& clock);
  ~ScopedPauseClock();
  ScopedPauseClock(const ScopedPauseClock&) = delete;
  ScopedPauseClock& operator=(const ScopedPauseClock&) = delete;

 private:
  PauseClock* previous_;
};

// Handles window events until `seconds` (whole or not) have passed on the
// clock, counted from the start of its current second.
void pause_seconds(double seconds);
void pause_seconds(double seconds, PauseClock& clock);

// Waits for a started program's end with the windows alive, on the clock that
// pauses use (PauseClock::wait_for_end()).
bool wait_for_end(ChildProcess& child, std::chrono::milliseconds limit);

}  // namespace zadkit::platform::window

#pragma once
// A pause that keeps the windows alive: waiting a number of seconds while the
// window events go on being handled, measured on the wall clock in whole
// seconds. A pause of N seconds ends at the N-th change of the clock's second
// after it began, so it lasts between N - 1 and N seconds. Between its
// passes the processor rests (a few milliseconds, waking for window events).
//
// The clock can be replaced, so that tests run pauses without waiting.
#include <chrono>

namespace zadkit::platform::window {

class PauseClock {
 public:
  virtual ~PauseClock() = default;
  virtual std::chrono::system_clock::time_point now() const = 0;
  // One rest between two passes: up to `length`, handling window events.
  virtual void rest(std::chrono::milliseconds length) = 0;
};

// The wall clock; its rests handle window events while they last.
class SystemPauseClock : public PauseClock {
 public:
  std::chrono::system_clock::time_point now() const override;
  void rest(std::chrono::milliseconds length) override;
};

inline constexpr std::chrono::milliseconds kPauseRest{10};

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

}  // namespace zadkit::platform::window

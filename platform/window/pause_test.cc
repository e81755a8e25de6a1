// The window layer's pauses that keep windows alive.
#include "platform/window/pause.h"

#include <gtest/gtest.h>

#include <QTimer>

#include "platform/window/testing/control_testing.h"

namespace zadkit::platform::window {
namespace {
namespace wt = window::testing;

TEST(Pause, EndsAtTheNthChangeOfTheClocksSecond) {
  using namespace std::chrono;
  // Starts one second before midnight, so the measured pauses cross into the next day.
  const auto noon = sys_days(2026y / 12 / 31) + 23h + 59min + 59s;  // across midnight, too
  struct Case {
    milliseconds start;
    double seconds;
    milliseconds length;
  } cases[] = {{900ms, 1, 100ms}, {900ms, 2, 1100ms}, {0ms, 2, 2000ms}, {500ms, 0, 0ms}, {500ms, -1, 0ms}};
  for (const Case& c : cases) {
    wt::ManualClock clock(noon + c.start);
    pause_seconds(c.seconds, clock);
    // The time the clock moved during the pause is the pause's length.
    EXPECT_EQ(duration_cast<milliseconds>(clock.now() - (noon + c.start)), c.length) << c.start.count();
  }
}

TEST(Pause, WindowEventsAreHandledWhileItWaits) {
  wt::ManualClock clock(std::chrono::sys_days(std::chrono::January / 1 / 2027));
  ScopedPauseClock use(clock);
  int answer = 234;
  // A zero-delay timer fires only when events are handled, so the loop ends only if pauses on the
  // installed clock handle them.
  QTimer::singleShot(0, [&] { answer = 6; });
  while (answer == 234) pause_seconds(1);
  EXPECT_EQ(answer, 6);
  // The scope is still alive, so pause_clock() gives the manual clock.
  EXPECT_EQ(&pause_clock(), &clock);
}

TEST(Pause, TheSystemClockHandlesEventsWhileItRests) {
  bool fired = false;
  QTimer::singleShot(30, [&] { fired = true; });
  // The 30 ms timer falls inside the 200 ms rest and fires only if the rest handles events.
  SystemPauseClock().rest(std::chrono::milliseconds(200));
  EXPECT_TRUE(fired);
}

// The road's wait for a command: the windows' events go on, and the wait
// ends with the program or at its limit, on either clock.
TEST(Pause, WaitingForAProgramsEndKeepsTheWindowsAlive) {
  wt::ManualClock manual(std::chrono::sys_days(std::chrono::January / 1 / 2027));
  SystemPauseClock system;
  struct Case {
    const char* clock_name;
    PauseClock& clock;
    const char* script;
    std::chrono::milliseconds limit;
    bool ended;
  } cases[] = {
      {"system", system, "sleep 0.2", std::chrono::seconds(20), true},
      {"system", system, "sleep 30", std::chrono::milliseconds(100), false},
      {"manual", manual, "sleep 0.2", std::chrono::seconds(20), true},
      {"manual", manual, "sleep 30", std::chrono::milliseconds(100), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clock_name) + ": " + c.script);
    // Each case installs its clock for one pass of the loop only.
    ScopedPauseClock use(c.clock);
    std::string error;
    auto child = start_process({"/bin/sh", "-c", c.script}, StartOptions::hidden({}), &error);
    ASSERT_TRUE(child) << error;
    bool handled = false;
    // Fires during the wait even under the 100 ms limit, showing events go on while waiting.
    QTimer::singleShot(10, [&] { handled = true; });
    EXPECT_EQ(wait_for_end(*child, c.limit), c.ended);
    EXPECT_TRUE(handled);
    // An ended child has been reaped, so it no longer runs; one cut off by its limit still runs.
    EXPECT_EQ(child->running(), !c.ended);
    // Ends the 30-second sleep and its group so that it does not outlive the case.
    if (!c.ended) child->end_with_group();
  }
}

}  // namespace
}  // namespace zadkit::platform::window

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
  const auto noon = sys_days(2026y / 12 / 31) + 23h + 59min + 59s;  // across midnight, too
  struct Case {
    milliseconds start;
    double seconds;
    milliseconds length;
  } cases[] = {{900ms, 1, 100ms}, {900ms, 2, 1100ms}, {0ms, 2, 2000ms}, {500ms, 0, 0ms}, {500ms, -1, 0ms}};
  for (const Case& c : cases) {
    wt::ManualClock clock(noon + c.start);
    pause_seconds(c.seconds, clock);
    EXPECT_EQ(duration_cast<milliseconds>(clock.now() - (noon + c.start)), c.length) << c.start.count();
  }
}

TEST(Pause, WindowEventsAreHandledWhileItWaits) {
  wt::ManualClock clock(std::chrono::sys_days(std::chrono::January / 1 / 2027));
  ScopedPauseClock use(clock);
  int answer = 234;
  QTimer::singleShot(0, [&] { answer = 6; });
  while (answer == 234) pause_seconds(1);
  EXPECT_EQ(answer, 6);
  EXPECT_EQ(&pause_clock(), &clock);
}

TEST(Pause, TheSystemClockHandlesEventsWhileItRests) {
  bool fired = false;
  QTimer::singleShot(30, [&] { fired = true; });
  SystemPauseClock().rest(std::chrono::milliseconds(200));
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace zadkit::platform::window

// The window layer's timers.
#include "platform/window/timer.h"

#include <gtest/gtest.h>

#include <QTest>

#include "platform/window/testing/control_testing.h"

namespace zadkit::platform::window {
namespace {
namespace wt = window::testing;

TEST(Timer, TestsFindStopAndFireTimers) {
  QWidget form;
  int ticks = 0;
  // Enabled by default, so the timer is running at once; no event loop runs before qWait below, so
  // until then only fire() can tick.
  add_timer(&form, "Timer1", 1500, [&] { ++ticks; });
  EXPECT_TRUE(wt::timer_running(&form, "Timer1"));
  EXPECT_TRUE(wt::fire_timer(&form, "Timer1"));
  EXPECT_EQ(ticks, 1);
  find_timer(&form, "Timer1")->stop();
  EXPECT_FALSE(wt::fire_timer(&form, "Timer1"));
  EXPECT_EQ(ticks, 1);
  // A real tick runs the same code.
  find_timer(&form, "Timer1")->start(1);
  // Polls for at most 500 waits of 10 ms, about five seconds, so a slow machine still sees the
  // real 1 ms tick before the check.
  for (int wait = 0; wait < 500 && ticks < 2; ++wait) QTest::qWait(10);
  EXPECT_GE(ticks, 2);
}

}  // namespace
}  // namespace zadkit::platform::window

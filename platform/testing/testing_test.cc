// The test helpers themselves, where a fault of theirs would hide faults of
// the programs under test.
#include "platform/testing/testing.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>

namespace zadkit::testing {
namespace {

// A program that would run for a minute, given a tenth of a second.
void run_past_the_limit() {
  RunOptions options;
  options.time_limit = std::chrono::milliseconds(100);
  const auto start = std::chrono::steady_clock::now();
  RunResult run = run_program("/bin/sleep", {"60"}, options);
  EXPECT_EQ(run.exit_code, -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(RunProgram, KillsAProgramThatDoesNotEndAndFailsTheTest) {
  EXPECT_NONFATAL_FAILURE(run_past_the_limit(), "did not end within 100 ms and was killed");
  RunResult quick = run_program("/bin/sh", {"-c", "printf out; exit 3"});
  EXPECT_EQ(quick.exit_code, 3);
  EXPECT_EQ(quick.out, "out");
}

}  // namespace
}  // namespace zadkit::testing

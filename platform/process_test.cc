/*
 * Tests start_process and ChildProcess: arguments reach the program with no shell reading them, a
 * failed start reports only the system's reason, polling reaps an ended program, wait_for returns
 * at the end or at its limit, and end_with_group leaves no program of the group running.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {
using zadkit::testing::TempDir;

TEST(Process, RunsWithArgumentVectorAndRedirects) {
  TempDir dir;
  StartOptions options;
  options.working_folder = dir.path();
  options.output = Redirect::to_file(dir / "out");
  std::string error;
  // A name full of shell characters reaches the program as one argument.
  auto child = start_process({"/bin/echo", "$(touch x);'a b'"}, options, &error);
  ASSERT_TRUE(child) << error;
  EXPECT_EQ(child->wait(), 0);
  EXPECT_EQ(zadkit::testing::read_file(dir / "out"), "$(touch x);'a b'\n");
  // touch would have made x only if a shell had read the argument, so its absence shows that none
  // did.
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

TEST(Process, ReportsAProgramThatCannotStart) {
  std::string error;
  EXPECT_FALSE(start_process({"/nonexistent/program"}, {}, &error));
  EXPECT_EQ(error, "No such file or directory");
}

TEST(Process, PollingReapsAnEndedChild) {
  std::string error;
  auto child = start_process({"/bin/sh", "-c", "exit 3"}, {}, &error);
  ASSERT_TRUE(child) << error;
  // Polls up to 500 times at 10 ms, about five seconds; running() reaps the ended shell, which is
  // what sets exit_code().
  for (int i = 0; i < 500 && child->running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(child->running());
  EXPECT_EQ(child->exit_code(), 3);
}

TEST(Process, WaitingForTheEndEndsWithTheProgramOrAtTheLimit) {
  struct Case {
    const char* script;
    std::chrono::milliseconds limit;
    bool ended;
    int exit_code;
  } cases[] = {
      {"exit 3", std::chrono::seconds(20), true, 3},
      {"sleep 0.1; exit 4", std::chrono::seconds(20), true, 4},
      {"sleep 30", std::chrono::milliseconds(50), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    // A hidden start is detached, so the shell leads its own group and end_with_group also reaches
    // its sleep.
    auto child = start_process({"/bin/sh", "-c", c.script}, StartOptions::hidden({}), &error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->wait_for(c.limit), c.ended);
    if (c.ended) {
      EXPECT_EQ(child->exit_code(), c.exit_code);
    } else {
      EXPECT_TRUE(child->running());
      // The case that hits its limit still runs, so it is ended here rather than left to outlive
      // the test.
      child->end_with_group();
    }
  }
}

TEST(Process, EndingAGroupEndsEveryProgramInIt) {
  // A detached shell whose second program, in the same group, waits at a
  // pipe and would then write a file.
  TempDir dir;
  ASSERT_EQ(0, mkfifo((dir / "gate").c_str(), 0600));
  std::string error;
  auto child = start_process(
      {"/bin/sh", "-c", "(echo > started; cat gate > /dev/null; echo late > late) & sleep 30"},
      StartOptions::hidden(dir.path()), &error);
  ASSERT_TRUE(child) << error;
  // The background subshell writes started before it blocks at the pipe, so the group is known to
  // hold it before it is ended.
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "started"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(child->running());

  EXPECT_EQ(child->end_with_group(), 128 + SIGKILL);
  EXPECT_FALSE(child->running());
  // No reader waits at the pipe: the second program has ended too.
  EXPECT_LT(open((dir / "gate").c_str(), O_WRONLY | O_NONBLOCK), 0);
  EXPECT_EQ(errno, ENXIO);
  EXPECT_FALSE(std::filesystem::exists(dir / "late"));
}

}  // namespace
}  // namespace zadkit::platform

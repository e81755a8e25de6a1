// A run ended by a signal: its folders go, and so do the programs it started
// for itself; a program of the user's stays.
#include "platform/run_cleanup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/process.h"
#include "platform/run_folder.h"
#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {
namespace fs = std::filesystem;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// What a run in a child process says once it is under way.
struct RunUnderWay {
  pid_t run = -1;
  fs::path folder;
  pid_t awaited = -1;    // its own program, which leads a process group
  pid_t outliving = -1;  // a program it started for the user
};

// A run in a child process, as Nubbin's build is: it makes its folder in
// `parent` with a file in it, starts `awaited` as its own and a program of
// the user's that outlives it, says all three, and waits for its own.
RunUnderWay start_run(const fs::path& parent, const std::vector<std::string>& awaited) {
  int ends[2];
  EXPECT_EQ(0, pipe2(ends, O_CLOEXEC));
  RunUnderWay under_way;
  under_way.run = fork();
  if (under_way.run == 0) {
    close(ends[0]);
    std::string error;
    std::optional<RunFolder> folder = RunFolder::create(parent, &error);
    if (!folder) _exit(2);
    write_file(*folder / "a.tmp", "exchange");
    StartOptions own = StartOptions::hidden(folder->path());
    own.end_with_parent = true;
    std::optional<ChildProcess> program = start_process(awaited, own, &error);
    std::optional<ChildProcess> users = start_process({"/bin/sleep", "60"}, StartOptions::hidden({}), &error);
    if (!program || !users) _exit(3);
    const std::string said =
        folder->path().string() + "\n" + std::to_string(program->pid()) + "\n" + std::to_string(users->pid()) + "\n";
    [[maybe_unused]] auto written = write(ends[1], said.data(), said.size());
    close(ends[1]);
    program->wait();
    _exit(0);
  }
  close(ends[1]);
  const std::string said = zadkit::testing::read_until_end(ends[0]);
  close(ends[0]);
  std::istringstream lines(said);
  std::string folder;
  std::getline(lines, folder);
  under_way.folder = folder;
  lines >> under_way.awaited >> under_way.outliving;
  return under_way;
}

bool group_ends_within(pid_t group, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (process_group_runs(group)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool ignored(int signal_number) {
  struct sigaction action {};
  sigaction(signal_number, nullptr, &action);
  return action.sa_handler == SIG_IGN;
}

TEST(RunCleanup, ARunEndedBySignalTakesItsFolderAndItsProgramsWithIt) {
  // A program whose process group holds a second program.
  const std::vector<std::string> with_a_second = {"/bin/sh", "-c", "sleep 60 & exec sleep 60"};
  struct Case {
    int signal_number;
    std::vector<std::string> awaited;
    bool folder_removed;  // else it waits for the next run's sweep
  };
  const Case cases[] = {
      {SIGTERM, with_a_second, true},
      {SIGINT, with_a_second, true},
      {SIGHUP, with_a_second, true},
      // Cannot be caught: the program ends by its death signal.
      {SIGKILL, {"/bin/sleep", "60"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signal_number));
    if (ignored(c.signal_number)) continue;  // as under nohup: the run rightly goes on
    TempDir parent;
    const RunUnderWay run = start_run(parent.path(), c.awaited);
    ASSERT_GT(run.awaited, 0);
    ASSERT_TRUE(fs::exists(run.folder / "a.tmp"));

    kill(run.run, c.signal_number);
    int status = 0;
    ASSERT_EQ(waitpid(run.run, &status, 0), run.run);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number) << status;
    EXPECT_TRUE(group_ends_within(run.awaited, std::chrono::seconds(5)));
    EXPECT_TRUE(process_group_runs(run.outliving));
    EXPECT_EQ(fs::exists(run.folder), !c.folder_removed);
    std::string error;
    EXPECT_TRUE(RunFolder::create(parent.path(), &error)) << error;
    EXPECT_FALSE(fs::exists(run.folder));

    if (process_group_runs(run.awaited)) kill(-run.awaited, SIGKILL);
    kill(-run.outliving, SIGKILL);
  }
}

}  // namespace
}  // namespace zadkit::platform

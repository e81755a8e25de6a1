/*
 * Tests RunFolder from outside. Two runs in one parent get different 0700 folders that vanish with
 * their objects, even after a move and with a link inside pointing out. The next create sweeps an
 * ended run's folder and an unlocked hidden one, but leaves a live run's folder, links, files, the
 * user's own folders and another user's folder. A missing parent gives an error carrying the
 * system's reason. RunElsewhere forks a child that creates a run folder and reports its path
 * through a pipe, so a test can keep that run alive or kill it outright.
 */
#include "platform/run_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {
namespace fs = std::filesystem;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

TEST(RunFolder, EachRunHasItsOwnAndLeavesNothing) {
  TempDir dir;
  write_file(dir / "outside", "kept");
  std::string error;
  {
    auto first = RunFolder::create(dir.path(), &error);
    auto second = RunFolder::create(dir.path(), &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(first->path(), second->path());
    EXPECT_EQ(first->path().parent_path(), dir.path());
    struct stat info {};
    ASSERT_EQ(stat(first->path().c_str(), &info), 0);
    // Only the permission bits are compared: 0777 masks off the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    write_file(*first / "a.tmp", "one");
    write_file(*second / "a.tmp", "two");
    // A link out to the kept file: the final check that "outside" still reads "kept" shows that
    // removal deleted the link and did not follow it.
    fs::create_symlink(dir / "outside", *first / "link");
    EXPECT_EQ(read_file(*first / "a.tmp"), "one");
    // After the move the file is still reachable through `moved`, so moving did not remove the
    // folder.
    RunFolder moved = std::move(*first);
    EXPECT_TRUE(fs::exists(moved / "a.tmp"));
  }
  EXPECT_EQ(zadkit::testing::names_in(dir.path()), std::vector<std::string>{"outside"});
  EXPECT_EQ(read_file(dir / "outside"), "kept");
}

// A run in another process: it makes its folder in `parent`, puts a file
// into it, says the folder's path and goes on until it is killed.
class RunElsewhere {
 public:
  explicit RunElsewhere(const fs::path& parent) {
    int ends[2];
    EXPECT_EQ(0, pipe2(ends, O_CLOEXEC));
    pid_ = fork();
    // Child: writes the folder's path (empty if create failed), then closes its write end; the
    // parent's read_until_end returns only then, so the folder exists once the constructor
    // returns.
    if (pid_ == 0) {
      close(ends[0]);
      std::string error;
      std::optional<RunFolder> run = RunFolder::create(parent, &error);
      const std::string said = run ? run->path().string() : std::string();
      if (run) write_file(*run / "a.tmp", std::string(100000, 'x'));
      [[maybe_unused]] auto written = write(ends[1], said.data(), said.size());
      close(ends[1]);
      // pause() forever keeps the process, and so its lock on the folder, alive until
      // kill_outright.
      for (;;) pause();
    }
    // The parent must close its own write end too, or read_until_end would never see the end of
    // the pipe.
    close(ends[1]);
    folder_ = zadkit::testing::read_until_end(ends[0]);
    close(ends[0]);
  }
  ~RunElsewhere() { kill_outright(); }
  RunElsewhere(const RunElsewhere&) = delete;
  RunElsewhere& operator=(const RunElsewhere&) = delete;

  const std::string& folder() const { return folder_; }
  // SIGKILL: nothing of the run can tidy up.
  void kill_outright() {
    // pid_ is -1 after a kill (and when fork failed), so the destructor after an explicit kill
    // does nothing.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    // Reaping the child makes sure it is gone, and its lock released, before the next create
    // sweeps.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  std::string folder_;
};

TEST(RunFolder, TheNextRunSweepsTheFoldersOfRunsThatHaveEnded) {
  using Runs = std::vector<std::unique_ptr<RunElsewhere>>;
  struct Case {
    const char* what;
    // Leaves something in the parent, with a folder "outside" beside it;
    // gives the name to look at afterwards.
    std::function<fs::path(const fs::path& parent, Runs& runs)> leave;
    // Whether the create after `leave` must have removed what it left.
    bool swept;
    bool needs_root = false;
  };
  const std::vector<Case> cases = {
      {"the folder of a run killed outright",
       [](const fs::path& parent, Runs& runs) {
         runs.push_back(std::make_unique<RunElsewhere>(parent));
         runs.back()->kill_outright();
         return fs::path(runs.back()->folder());
       },
       true},
      {"the folder of a run that goes on in another process",
       [](const fs::path& parent, Runs& runs) {
         runs.push_back(std::make_unique<RunElsewhere>(parent));
         // The child stays alive holding its lock, so the sweep must leave this folder.
         return fs::path(runs.back()->folder());
       },
       false},
      {"a folder made by a run that died before it locked it",
       [](const fs::path& parent, Runs&) {
         // The hidden name with no lock on it, as a run that died before locking leaves it; being
         // empty it is swept.
         fs::create_directory(parent / ".zadkit-run-Ab12Cd");
         return parent / ".zadkit-run-Ab12Cd";
       },
       true},
      {"a link under a run's name (its folder is not emptied)",
       [](const fs::path& parent, Runs&) {
         fs::create_directory_symlink(parent / "outside", parent / "zadkit-run-link01");
         return parent / "zadkit-run-link01";
       },
       false},
      {"a file under a run's name",
       [](const fs::path& parent, Runs&) {
         write_file(parent / "zadkit-run-file01", "x");
         return parent / "zadkit-run-file01";
       },
       false},
      {"a folder of the user's in the same place",
       [](const fs::path& parent, Runs&) {
         fs::create_directory(parent / "run-2024ab");
         return parent / "run-2024ab";
       },
       false},
      {"another user's folder under a run's name",
       [](const fs::path& parent, Runs&) {
         fs::create_directory(parent / "zadkit-run-other1");
         EXPECT_EQ(0, chown((parent / "zadkit-run-other1").c_str(), 54321, 54321));
         return parent / "zadkit-run-other1";
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without root the case is skipped, since chown to another user would fail.
    if (c.needs_root && geteuid() != 0) continue;  // only root can give a folder to another user
    TempDir parent;
    fs::create_directory(parent / "outside");
    write_file(parent / "outside" / "kept", "kept");
    Runs runs;
    // `runs` lives until the end of the iteration, so a live child still holds its lock during the
    // create below.
    const fs::path left = c.leave(parent.path(), runs);
    ASSERT_TRUE(fs::exists(fs::symlink_status(left))) << left;

    std::string error;
    std::optional<RunFolder> next = RunFolder::create(parent.path(), &error);
    ASSERT_TRUE(next) << error;
    // symlink_status checks the link itself, not the folder it points to.
    EXPECT_EQ(!fs::exists(fs::symlink_status(left)), c.swept);
    EXPECT_EQ(read_file(parent / "outside" / "kept"), "kept");
  }
}

TEST(RunFolder, SaysWhyItCannotBeMade) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(RunFolder::create(dir / "missing", &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace zadkit::platform

#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {
using zadkit::testing::hex;
using zadkit::testing::names_in;
using zadkit::testing::read_file;
using zadkit::testing::ScopedEnv;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
using zadkit::testing::write_read_only_file;

size_t files_in(const TempDir& dir) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++count;
  return count;
}

TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
  TempDir dir;
  write_file(dir / "out.lib", "old");
  {
    AtomicFile file;
    ASSERT_TRUE(file.open(dir / "out.lib", TargetName::kNamedByUser));
    file.stream() << "new content";
    file.stream().seekp(0);
    file.stream() << "N";
    EXPECT_EQ(read_file(dir / "out.lib"), "old");
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(read_file(dir / "out.lib"), "New content");
  EXPECT_EQ(files_in(dir), 1u);
}

TEST(AtomicFile, LeavesNothingWhenNotCommitted) {
  TempDir dir;
  write_file(dir / "out.lib", "old");
  {
    AtomicFile file;
    ASSERT_TRUE(file.open(dir / "out.lib", TargetName::kNamedByUser));
    file.stream() << "half";
  }
  EXPECT_EQ(read_file(dir / "out.lib"), "old");
  EXPECT_EQ(files_in(dir), 1u);
}

TEST(AtomicFile, TellsWhetherATargetStoodThere) {
  TempDir dir;
  write_file(dir / "old", "old");
  std::filesystem::create_symlink("old", dir / "link");
  std::filesystem::create_symlink("none", dir / "dangling");
  struct Case {
    const char* name;
    TargetName target_name;
    bool existed;
  } cases[] = {{"old", TargetName::kNamedByUser, true},      {"new", TargetName::kNamedByUser, false},
               {"link", TargetName::kNamedByUser, true},     {"dangling", TargetName::kNamedByUser, false},
               {"dangling", TargetName::kDerived, true}};
  for (const auto& c : cases) {
    AtomicFile file;
    ASSERT_TRUE(file.open(dir / c.name, c.target_name)) << c.name;
    EXPECT_EQ(file.target_existed(), c.existed) << c.name;
  }
}

TEST(AtomicFile, TakesTheLongestNamesAndRefusesMissingFolders) {
  TempDir dir;
  const std::string longest(255, 'n');
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / longest, TargetName::kDerived));
  file.stream() << "x";
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read_file(dir / longest), "x");
  EXPECT_EQ(files_in(dir), 1u);
  EXPECT_FALSE(AtomicFile().open(dir / "missing" / "out.lib", TargetName::kDerived));
}

TEST(AtomicFile, WritesWhereALinkLeadsAndKeepsTheMode) {
  TempDir dir;
  write_file(dir / "real.bda", "old");
  ASSERT_EQ(chmod((dir / "real.bda").c_str(), 0600), 0);
  std::filesystem::create_symlink("real.bda", dir / "link.bda");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "link.bda", TargetName::kNamedByUser));
  file.stream() << "new";
  ASSERT_TRUE(file.commit());
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.bda"));
  EXPECT_EQ(read_file(dir / "real.bda"), "new");
  struct stat info {};
  ASSERT_EQ(stat((dir / "real.bda").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(files_in(dir), 2u);
}

TEST(AtomicFile, AKilledWriterLeavesNothingBehind) {
  TempDir dir;
  write_file(dir / "out.lib", "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file;
    if (!file.open(dir / "out.lib", TargetName::kNamedByUser)) _exit(2);
    file.stream() << std::string(200000, 'x');
    file.stream().flush();
    _exit(0);  // no destructor runs, as when the process is killed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(read_file(dir / "out.lib"), "old");
  EXPECT_EQ(files_in(dir), 1u);
}

TEST(AtomicFile, TellsWhyItFailed) {
  TempDir dir;
  AtomicFile file;
  EXPECT_FALSE(file.open(dir / "missing" / "out.lib", TargetName::kNamedByUser));
  EXPECT_EQ(file.last_error(), ENOENT);
  // "无法写入文件: <name>: No such file or directory"
  EXPECT_EQ(file.error(), hex("CE DE B7 A8 D0 B4 C8 EB CE C4 BC FE 3A 20") + (dir / "missing" / "out.lib").string() +
                              ": No such file or directory");
  std::string error;
  EXPECT_FALSE(write_file_atomically(dir / "missing" / "out.lib", "x", TargetName::kDerived, &error));
  EXPECT_EQ(error, file.error());
  // A folder is never replaced, and keeps what it holds.
  std::filesystem::create_directory(dir / "folder");
  write_file(dir / "folder" / "inside", "x");
  EXPECT_FALSE(write_file_atomically(dir / "folder", "new", TargetName::kNamedByUser, &error));
  EXPECT_EQ(error, hex("CE DE B7 A8 D0 B4 C8 EB CE C4 BC FE 3A 20") + (dir / "folder").string() + ": Is a directory");
  EXPECT_EQ(read_file(dir / "folder" / "inside"), "x");
  EXPECT_EQ(files_in(dir), 1u);
}

TEST(AtomicFile, WritesInPiecesAndTakesNulBytes) {
  TempDir dir;
  write_file(dir / "out", "a longer earlier content");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "out", TargetName::kDerived));
  ASSERT_TRUE(file.write(std::string("new\0", 4)) && file.write("bytes"));
  EXPECT_EQ(files_in(dir), 1u);  // the new file has no name until it is complete
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read_file(dir / "out"), std::string("new\0bytes", 9));
  EXPECT_EQ(files_in(dir), 1u);
}

TEST(AtomicFile, AFullDiskKeepsTheOldFile) {
  TempDir dir;
  zadkit::testing::SmallDisk disk(dir / "disk", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
  write_file(dir / "disk" / "out.lib", "old");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "disk" / "out.lib", TargetName::kNamedByUser));
  file.stream() << std::string(256 * 1024, 'x');
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.last_error(), ENOSPC);
  EXPECT_EQ(read_file(dir / "disk" / "out.lib"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "disk"), {}), 1);
}

// What the writer does with what stands at the target: a file the user may
// not write, a link at a name the program derived, something that would block.
TEST(AtomicFile, KeepsWhatTheUserProtected) {
  namespace fs = std::filesystem;
  enum class Setup { kReadOnly, kReadOnlyBehindLink, kLinkToFile, kDanglingLink, kFifo, kFifoBehindLink, kNullDevice };
  enum class Expect { kRefused, kRefusedAsKind, kWrittenAtName, kWrittenWhereLinkLeads, kWrittenInPlace };
  struct Case {
    const char* name;
    Setup setup;
    TargetName target_name;
    Expect expect;
  } cases[] = {
      {"read-only, named", Setup::kReadOnly, TargetName::kNamedByUser, Expect::kRefused},
      {"read-only, derived", Setup::kReadOnly, TargetName::kDerived, Expect::kRefused},
      {"link to a read-only file, named", Setup::kReadOnlyBehindLink, TargetName::kNamedByUser, Expect::kRefused},
      {"link to a read-only file, derived", Setup::kReadOnlyBehindLink, TargetName::kDerived, Expect::kWrittenAtName},
      {"link, named", Setup::kLinkToFile, TargetName::kNamedByUser, Expect::kWrittenWhereLinkLeads},
      {"link, derived", Setup::kLinkToFile, TargetName::kDerived, Expect::kWrittenAtName},
      {"dangling link, derived", Setup::kDanglingLink, TargetName::kDerived, Expect::kWrittenAtName},
      {"fifo, named", Setup::kFifo, TargetName::kNamedByUser, Expect::kRefusedAsKind},
      {"fifo, derived", Setup::kFifo, TargetName::kDerived, Expect::kRefusedAsKind},
      {"link to a fifo, named", Setup::kFifoBehindLink, TargetName::kNamedByUser, Expect::kRefusedAsKind},
      {"link to a fifo, derived", Setup::kFifoBehindLink, TargetName::kDerived, Expect::kWrittenAtName},
      {"null device, named", Setup::kNullDevice, TargetName::kNamedByUser, Expect::kWrittenInPlace},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path elsewhere = dir / "elsewhere";
    fs::path target = dir / "out";
    switch (c.setup) {
      case Setup::kReadOnly:
        write_read_only_file(target, "old");
        break;
      case Setup::kReadOnlyBehindLink:
        write_read_only_file(elsewhere, "old");
        fs::create_symlink(elsewhere, target);
        break;
      case Setup::kLinkToFile:
        write_file(elsewhere, "old");
        fs::create_symlink(elsewhere, target);
        break;
      case Setup::kDanglingLink:
        fs::create_symlink(elsewhere, target);
        break;
      case Setup::kFifo:
        ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
        break;
      case Setup::kFifoBehindLink:
        ASSERT_EQ(mkfifo(elsewhere.c_str(), 0600), 0);
        fs::create_symlink(elsewhere, target);
        break;
      case Setup::kNullDevice:
        target = "/dev/null";
        break;
    }
    AtomicFile file;
    const bool opened = file.open(target, c.target_name) && file.write("new") && file.commit();
    switch (c.expect) {
      case Expect::kRefused:
        EXPECT_FALSE(opened);
        EXPECT_EQ(file.reason(), "Permission denied");
        EXPECT_EQ(read_file(c.setup == Setup::kReadOnly ? target : elsewhere), "old");
        break;
      case Expect::kRefusedAsKind:
        EXPECT_FALSE(opened);
        EXPECT_EQ(file.reason(), hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE"));  // 不是普通文件
        break;
      case Expect::kWrittenAtName:
        EXPECT_TRUE(opened) << file.error();
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(read_file(target), "new");
        if (fs::is_regular_file(elsewhere)) {
          EXPECT_EQ(read_file(elsewhere), "old");
        }
        break;
      case Expect::kWrittenWhereLinkLeads:
        EXPECT_TRUE(opened) << file.error();
        EXPECT_TRUE(fs::is_symlink(target));
        EXPECT_EQ(read_file(elsewhere), "new");
        break;
      case Expect::kWrittenInPlace:
        EXPECT_TRUE(opened) << file.error();
        break;
    }
    if (target.parent_path() == dir.path()) {
      EXPECT_EQ(files_in(dir), fs::exists(elsewhere) || fs::is_symlink(elsewhere) ? 2u : 1u);
    }
  }
}

// A file made read-only while its new content was being written is not
// replaced either.
TEST(AtomicFile, ChecksTheTargetAgainAtCommit) {
  TempDir dir;
  write_file(dir / "out", "old");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "out", TargetName::kNamedByUser));
  file.write("new");
  ASSERT_EQ(chmod((dir / "out").c_str(), 0400), 0);
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.last_error(), EACCES);
  EXPECT_EQ(read_file(dir / "out"), "old");
  EXPECT_EQ(files_in(dir), 1u);
}


namespace fs = std::filesystem;

struct stat status_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// --- Syncing ---------------------------------------------------------------

TEST(AtomicFileSync, SyncsTheFileBeforeItsNameAndTheFolderAfter) {
  struct Case {
    const char* name;
    bool exists;
    bool hard_link;
    bool named_aside;
    std::vector<std::string> steps;
  } cases[] = {
      {"a new file", false, false, false, {"sync file", "link", "rename", "sync folder"}},
      {"a replaced file", true, false, false, {"sync file", "link", "rename", "sync folder"}},
      {"a named aside file", true, false, true, {"sync file", "rename", "sync folder"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
    if (c.exists) write_file(dir / "out.lib", "old");
    if (c.hard_link) fs::create_hard_link(dir / "out.lib", dir / "other.lib");
    std::vector<std::string> steps;
    atomic_file_testing::set_named_aside_files_only(c.named_aside);
    atomic_file_testing::record_steps(&steps);
    std::string error;
    EXPECT_TRUE(write_file_atomically(dir / "out.lib", "new", TargetName::kNamedByUser, &error)) << error;
    atomic_file_testing::record_steps(nullptr);
    atomic_file_testing::set_named_aside_files_only(false);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(read_file(dir / "out.lib"), "new");
  }
}

// --- The named aside file ----------------------------------------------------

// Where anonymous files are not used, the file beside the target is readable
// by its owner alone while it is filled and gets the target's mode at the end.
TEST(AtomicFileAside, IsTheOwnersAloneUntilCommit) {
  struct Case {
    const char* name;
    std::optional<mode_t> existing_mode;  // nullopt: a new file
    mode_t umask_bits;
    mode_t final_mode;
  } cases[] = {
      {"a 0640 file", 0640, 022, 0640},
      {"a 0666 file", 0666, 077, 0666},
      {"a new file, umask 022", std::nullopt, 022, 0644},
      {"a new file, umask 027", std::nullopt, 027, 0640},
  };
  atomic_file_testing::set_named_aside_files_only(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.existing_mode) {
      write_file(dir / "out.lib", "old");
      ASSERT_EQ(chmod((dir / "out.lib").c_str(), *c.existing_mode), 0);
    }
    const mode_t saved_umask = umask(c.umask_bits);
    AtomicFile file;
    ASSERT_TRUE(file.open(dir / "out.lib", TargetName::kNamedByUser)) << file.error();
    file.write("secret");
    file.stream().flush();
    std::vector<std::string> names = names_in(dir.path());
    std::erase(names, "out.lib");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("out.lib.part", 0), 0u) << names[0];
    EXPECT_EQ(status_of(dir / names[0]).st_mode & 07777, 0600u);
    EXPECT_TRUE(file.commit()) << file.error();
    umask(saved_umask);
    EXPECT_EQ(status_of(dir / "out.lib").st_mode & 07777, c.final_mode);
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"out.lib"});
  }
  atomic_file_testing::set_named_aside_files_only(false);
}

// A run killed while it fills a named aside file leaves it behind; the next
// write of the same target removes it, and leaves alone what is not such a
// file of a dead run.
TEST(AtomicFileAside, TheNextWriteSweepsWhatKilledRunsLeft) {
  atomic_file_testing::set_named_aside_files_only(true);
  TempDir dir;
  write_file(dir / "out.lib", "old");
  AtomicFile live;  // a writer that is still running
  ASSERT_TRUE(live.open(dir / "out.lib", TargetName::kNamedByUser));
  const std::vector<std::string> only_live = names_in(dir.path());
  ASSERT_EQ(only_live.size(), 2u);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file;
    if (!file.open(dir / "out.lib", TargetName::kNamedByUser)) _exit(2);
    file.write(std::string(100000, 'x'));
    file.stream().flush();
    _exit(0);  // as when the process is killed: nothing is cleaned up
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(names_in(dir.path()).size(), 3u) << "a killed run leaves its aside file";

  struct Planted {
    const char* name;
    bool swept;
  } planted[] = {
      {"out.lib.part000042", true},     // left by a dead run
      {".part123456", true},            // the short name used beside a long target name
      {"out.lib.part12345", false},     // not the writer's pattern
      {"out.lib.part1234567", false},
      {"out.lib.partabcdef", false},
      {"other.lib.part123456", false},  // another target's
      {"out.lib.part222222", false},    // a link, not a file
  };
  for (const Planted& p : planted) {
    if (std::string_view(p.name) == "out.lib.part222222") {
      fs::create_symlink("out.lib", dir / p.name);
    } else {
      write_file(dir / p.name, "left");
    }
  }

  std::string error;
  EXPECT_TRUE(write_file_atomically(dir / "out.lib", "new", TargetName::kNamedByUser, &error)) << error;
  std::vector<std::string> expected = only_live;  // the live writer's file stays
  for (const Planted& p : planted) {
    if (!p.swept) expected.push_back(p.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
  live.write("newer");
  EXPECT_TRUE(live.commit()) << live.error();
  EXPECT_EQ(read_file(dir / "out.lib"), "newer");
  atomic_file_testing::set_named_aside_files_only(false);
}

}  // namespace
}  // namespace zadkit::platform

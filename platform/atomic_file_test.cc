/*
 * Tests AtomicFile and write_file_atomically on real temporary folders: each test sets up what
 * stands at a target (a plain file, a link, a FIFO, a second hard link, a file of another owner, a
 * nearly full small disk), writes through the writer, and then checks the content, inode, mode,
 * owner and the folder's listing. Two seams change the writer for the whole process:
 * set_named_aside_files_only forces the named "<target>.partNNNNNN" path, and record_steps
 * captures the durable steps of a commit. Each test that sets a seam sets it back on its normal
 * path, because later tests expect the defaults. A forked child that ends with _exit stands in for
 * a killed run. Tests that need root or a mountable small file system skip themselves where those
 * are missing.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// Counts every entry directly in the folder, hidden names and links included, so a leftover aside
// file shows up as one extra; subfolders are not descended into.
size_t files_in(const TempDir& dir) {
  size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++count;
  return count;
}

// Seeking back to offset 0 and writing "N" turns "new content" into "New content", which proves
// the stream writes into a seekable file rather than appending.
TEST(AtomicFile, ReplacesTheTargetOnlyOnCommit) {
  TempDir dir;
  write_file(dir / "out.lib", "old");
  {
    AtomicFile file;
    ASSERT_TRUE(file.open(dir / "out.lib", TargetName::kNamedByUser));
    file.stream() << "new content";
    file.stream().seekp(0);
    file.stream() << "N";
    // Eleven bytes are already in the stream, yet the target must still read as its old content
    // until commit().
    EXPECT_EQ(read_file(dir / "out.lib"), "old");
    ASSERT_TRUE(file.commit());
  }
  EXPECT_EQ(read_file(dir / "out.lib"), "New content");
  EXPECT_EQ(files_in(dir), 1u);
}

// The writer leaves scope without commit(), so its destructor must drop the new file and leave
// out.lib as the folder's only entry.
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

// For a name the user gave, the link is followed: "link" leads to "old" (true) and "dangling"
// leads to nothing (false). For a derived name the dangling link itself stands at the name and is
// what gets replaced, so it counts as an existing target.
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

// A 255-byte name is the usual limit for one path component, so "<target>.partNNNNNN" cannot be
// formed beside it; the write must still succeed and leave exactly one entry.
TEST(AtomicFile, TakesTheLongestNamesAndRefusesMissingFolders) {
  TempDir dir;
  const std::string longest(255, 'n');
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / longest, TargetName::kDerived));
  file.stream() << "x";
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read_file(dir / longest), "x");
  EXPECT_EQ(files_in(dir), 1u);
  // The folder is missing, so no file beside the target can be created and open() fails.
  EXPECT_FALSE(AtomicFile().open(dir / "missing" / "out.lib", TargetName::kDerived));
}

// A user-given link is followed: after commit the link must still be a link, the file it leads to
// gets the content and keeps 0600, and the folder holds just those two entries.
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

// The child exits with 0 only when open() succeeded, so a failed open cannot pass as "nothing left
// behind".
TEST(AtomicFile, AKilledWriterLeavesNothingBehind) {
  TempDir dir;
  write_file(dir / "out.lib", "old");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AtomicFile file;
    if (!file.open(dir / "out.lib", TargetName::kNamedByUser)) _exit(2);
    // flush() makes the stream hand its bytes to the new file, so the file really holds data when
    // the child exits.
    file.stream() << std::string(200000, 'x');
    file.stream().flush();
    _exit(0);  // no destructor runs, as when the process is killed
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // With the seam off, the new file has no name, so a run that never commits leaves the target and
  // its folder unchanged.
  EXPECT_EQ(read_file(dir / "out.lib"), "old");
  EXPECT_EQ(files_in(dir), 1u);
}

// The failure text is the GBK prefix, the target path, ": " and the system's message for the error
// number.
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
  // The same missing folder gives the same text from write_file_atomically, although this call
  // passes kDerived and the first passed kNamedByUser.
  EXPECT_EQ(error, file.error());
  // A folder is never replaced, and keeps what it holds.
  std::filesystem::create_directory(dir / "folder");
  write_file(dir / "folder" / "inside", "x");
  // A folder at the target is refused with the system's "Is a directory" message, not with the
  // writer's own text for a wrong kind.
  EXPECT_FALSE(write_file_atomically(dir / "folder", "new", TargetName::kNamedByUser, &error));
  EXPECT_EQ(error, hex("CE DE B7 A8 D0 B4 C8 EB CE C4 BC FE 3A 20") + (dir / "folder").string() + ": Is a directory");
  EXPECT_EQ(read_file(dir / "folder" / "inside"), "x");
  // The only entry left in dir is the folder itself.
  EXPECT_EQ(files_in(dir), 1u);
}

// The old content is longer than the new one, so an exact match afterwards also shows that no tail
// of the old bytes survives.
TEST(AtomicFile, WritesInPiecesAndTakesNulBytes) {
  TempDir dir;
  write_file(dir / "out", "a longer earlier content");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "out", TargetName::kDerived));
  // The four-byte string holds an embedded NUL; constructing it with an explicit length keeps that
  // byte, which a plain literal would cut off.
  ASSERT_TRUE(file.write(std::string("new\0", 4)) && file.write("bytes"));
  // Still one entry after two writes, because the new file gets a name only at commit.
  EXPECT_EQ(files_in(dir), 1u);  // the new file has no name until it is complete
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read_file(dir / "out"), std::string("new\0bytes", 9));
  EXPECT_EQ(files_in(dir), 1u);
}

TEST(AtomicFile, AFullDiskKeepsTheOldFile) {
  TempDir dir;
  // A 64 KiB file system, so the 256 KiB content below cannot fit.
  zadkit::testing::SmallDisk disk(dir / "disk", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
  write_file(dir / "disk" / "out.lib", "old");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "disk" / "out.lib", TargetName::kNamedByUser));
  file.stream() << std::string(256 * 1024, 'x');
  // The bytes may sit in the stream until commit(), so running out of room is reported by commit()
  // with ENOSPC.
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.last_error(), ENOSPC);
  EXPECT_EQ(read_file(dir / "disk" / "out.lib"), "old");
  // Counts the entries on the small disk: only out.lib, so the partial new file is gone as well.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "disk"), {}), 1);
}

// What the writer does with what stands at the target: a file the user may
// not write, a link at a name the program derived, something that would block.
TEST(AtomicFile, KeepsWhatTheUserProtected) {
  namespace fs = std::filesystem;
  // Setup is what stands at "out" before the write; Expect is the outcome each case must show.
  enum class Setup { kReadOnly, kReadOnlyBehindLink, kLinkToFile, kDanglingLink, kFifo, kFifoBehindLink, kNullDevice };
  // kRefused is the system's "Permission denied"; kRefusedAsKind is the writer's own GBK text for
  // a target that is not a regular file; kWrittenAtName means a new regular file replaces a link.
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
        // A character device: it is written in place, and its folder is not the test folder, so
        // the entry count below is skipped.
        target = "/dev/null";
        break;
    }
    AtomicFile file;
    // The chain stops at the first step that fails, so opened is true only when open, write and
    // commit all succeeded, and reason() then describes that failing step.
    const bool opened = file.open(target, c.target_name) && file.write("new") && file.commit();
    switch (c.expect) {
      case Expect::kRefused:
        EXPECT_FALSE(opened);
        EXPECT_EQ(file.reason(), "Permission denied");
        // When the read-only file sits behind a link, it is the file at "elsewhere" that must keep
        // its old content.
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
        // "elsewhere" is read only when it is a regular file: in the dangling case it does not
        // exist, and reading a FIFO would block.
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
      // dir holds "out" plus "elsewhere" whenever that was created (a file or a FIFO), and only
      // "out" in the dangling-link case, where nothing exists at "elsewhere".
      EXPECT_EQ(files_in(dir), fs::exists(elsewhere) || fs::is_symlink(elsewhere) ? 2u : 1u);
    }
  }
}

// A file made read-only while its new content was being written is not
// replaced either.
TEST(AtomicFile, ChecksTheTargetAgainAtCommit) {
  // The file loses its write bits only after open(), so commit() must look at the target again
  // rather than trust what open() found.
  TempDir dir;
  write_file(dir / "out", "old");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "out", TargetName::kNamedByUser));
  file.write("new");
  ASSERT_EQ(chmod((dir / "out").c_str(), 0400), 0);
  EXPECT_FALSE(file.commit());
  // EACCES is expected whichever user runs the test, so the refusal has to come from the writer's
  // own check of the write bits and not only from the system.
  EXPECT_EQ(file.last_error(), EACCES);
  EXPECT_EQ(read_file(dir / "out"), "old");
  EXPECT_EQ(files_in(dir), 1u);
}


namespace fs = std::filesystem;

// Uses lstat, so a link is described rather than what it leads to; a failing lstat records a test
// failure and returns an all-zero stat.
struct stat status_of(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// --- Syncing ---------------------------------------------------------------

TEST(AtomicFileSync, SyncsTheFileBeforeItsNameAndTheFolderAfter) {
  // A replaced file gets its name by "link" and then "rename". An aside file that already has a
  // name skips "link". A second hard link forces the write in place, which syncs a copy of the old
  // content first and removes it last.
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
      {"in place", true, true, false, {"sync backup", "write in place", "sync file", "remove backup"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // The private folder that holds the copy of the old content lies under XDG_RUNTIME_DIR, so it
    // is pointed into the temporary folder.
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path().string());
    if (c.exists) write_file(dir / "out.lib", "old");
    if (c.hard_link) fs::create_hard_link(dir / "out.lib", dir / "other.lib");
    std::vector<std::string> steps;
    atomic_file_testing::set_named_aside_files_only(c.named_aside);
    atomic_file_testing::record_steps(&steps);
    std::string error;
    EXPECT_TRUE(write_file_atomically(dir / "out.lib", "new", TargetName::kNamedByUser, &error)) << error;
    // Recording is switched off before steps goes out of scope, because the writer appends to that
    // vector for as long as it is set.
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
  // An existing file keeps its own mode whatever the umask is (0666 stays 0666 under 077). A new
  // one gets 0666 less the umask: 022 gives 0644, 027 gives 0640.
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
    // The umask is process-wide and is read when the new file is made, so it is set before open()
    // and restored only after commit().
    const mode_t saved_umask = umask(c.umask_bits);
    AtomicFile file;
    ASSERT_TRUE(file.open(dir / "out.lib", TargetName::kNamedByUser)) << file.error();
    file.write("secret");
    file.stream().flush();
    std::vector<std::string> names = names_in(dir.path());
    // Once out.lib is removed from the list, exactly one entry must remain: the aside file being
    // filled.
    std::erase(names, "out.lib");
    ASSERT_EQ(names.size(), 1u);
    // rfind with a start of 0 is a starts-with test for the "out.lib.part" prefix.
    EXPECT_EQ(names[0].rfind("out.lib.part", 0), 0u) << names[0];
    // While it is being filled, the aside file has mode 0600 whatever the target's final mode will
    // be.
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
  // The live writer keeps its aside file open for the whole test, so the sweep must leave a
  // running writer's file alone.
  atomic_file_testing::set_named_aside_files_only(true);
  TempDir dir;
  write_file(dir / "out.lib", "old");
  AtomicFile live;  // a writer that is still running
  ASSERT_TRUE(live.open(dir / "out.lib", TargetName::kNamedByUser));
  const std::vector<std::string> only_live = names_in(dir.path());
  // out.lib plus the live writer's aside file.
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
  // Three entries: out.lib, the live writer's file and the file the child left.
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
    // This planted name matches the pattern but is a symbolic link to out.lib, and it must survive
    // because it is not a file.
    if (std::string_view(p.name) == "out.lib.part222222") {
      fs::create_symlink("out.lib", dir / p.name);
    } else {
      write_file(dir / p.name, "left");
    }
  }

  std::string error;
  EXPECT_TRUE(write_file_atomically(dir / "out.lib", "new", TargetName::kNamedByUser, &error)) << error;
  // The child's aside file is not in this list, so the write must have swept it.
  std::vector<std::string> expected = only_live;  // the live writer's file stays
  for (const Planted& p : planted) {
    if (!p.swept) expected.push_back(p.name);
  }
  // Sorted because names_in is compared as an ordered list.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);
  // The live writer can still commit after the sweep, and its content replaces the one that
  // write_file_atomically just wrote.
  live.write("newer");
  EXPECT_TRUE(live.commit()) << live.error();
  EXPECT_EQ(read_file(dir / "out.lib"), "newer");
  atomic_file_testing::set_named_aside_files_only(false);
}

// --- What a replaced file keeps, and where the writer writes in place -------

// Users and groups that no account on a test machine has.
constexpr uid_t kOwner = 54321;
// kColleague and kColleaguesGroup share one number, as a user and the user's own group.
constexpr uid_t kColleague = 54322;
constexpr gid_t kColleaguesGroup = 54322;
constexpr gid_t kSharedGroup = 54323;

// True when the writer's private folder under `runtime` holds no copy of an
// old content (or was never made).
bool no_copy_left(const fs::path& runtime) {
  // The private folder is "zadkit" under the runtime folder; a folder that is absent or empty
  // means no copy was left.
  return !fs::exists(runtime / "zadkit") || fs::is_empty(runtime / "zadkit");
}

// Reads the attribute of the path itself, not through a link. A failure (no such attribute, or a
// value over 256 bytes) yields an empty string, so a missing attribute compares as "".
std::string attribute_of(const fs::path& path, const char* name) {
  std::string value(256, '\0');
  const ssize_t size = lgetxattr(path.c_str(), name, value.data(), value.size());
  value.resize(size < 0 ? 0 : static_cast<size_t>(size));
  return value;
}

// An access list in the kernel's form: the owner rw-, user kColleague r--,
// the group r--, the mask r--, others ---: mode 0640 with one extra reader.
std::string access_list() {
  return hex("02 00 00 00"                     // version 2
             "01 00 06 00 FF FF FF FF"         // owner: rw-
             "02 00 04 00 32 D5 00 00"         // user 54322: r--
             "04 00 04 00 FF FF FF FF"         // group: r--
             "10 00 04 00 FF FF FF FF"         // mask: r--
             "20 00 00 00 FF FF FF FF");       // others: ---
}

// Writes as the test's root user would through sudo: the file belongs to
// someone else, and keeps its owner, group, mode and extended attributes.
TEST(AtomicFileOwnership, AReplacedFileKeepsOwnerGroupModeAndAttributes) {
  // Root can give a new file any owner, so each case expects a replacement and not a write in
  // place.
  if (geteuid() != 0) GTEST_SKIP() << "only root can make files of other users";
  struct Case {
    const char* name;
    TargetName target_name;
    bool named_aside;
    mode_t mode;
    bool with_access_list;
  } cases[] = {
      {"stamphead on a user's 0600 file", TargetName::kNamedByUser, false, 0600, false},
      {"a derived output with an access list", TargetName::kDerived, false, 0640, true},
      {"a named aside file", TargetName::kNamedByUser, true, 0664, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path target = dir / "u.gut";
    write_file(target, "old");
    // The owner and group are set before the mode, so the mode set next is the one the file ends
    // with.
    ASSERT_EQ(chown(target.c_str(), kOwner, kSharedGroup), 0);
    ASSERT_EQ(chmod(target.c_str(), c.mode), 0);
    ASSERT_EQ(lsetxattr(target.c_str(), "user.origin", "kept", 4, 0), 0);
    if (c.with_access_list) {
      // The list's owner, mask and others entries agree with mode 0640, so setting it leaves the
      // mode as the case expects.
      ASSERT_EQ(lsetxattr(target.c_str(), "system.posix_acl_access", access_list().data(), access_list().size(), 0),
                0);
    }
    const ino_t before = status_of(target).st_ino;
    atomic_file_testing::set_named_aside_files_only(c.named_aside);
    std::string error;
    EXPECT_TRUE(write_file_atomically(target, "new", c.target_name, &error)) << error;
    atomic_file_testing::set_named_aside_files_only(false);
    const struct stat after = status_of(target);
    EXPECT_EQ(read_file(target), "new");
    // A new inode shows the file was replaced; the remaining checks show that the owner, group,
    // mode and attributes were carried over to it.
    EXPECT_NE(after.st_ino, before) << "replaced, not written in place";
    EXPECT_EQ(after.st_uid, kOwner);
    EXPECT_EQ(after.st_gid, kSharedGroup);
    EXPECT_EQ(after.st_mode & 07777, c.mode);
    EXPECT_EQ(attribute_of(target, "user.origin"), "kept");
    if (c.with_access_list) {
      EXPECT_BYTES_EQ(access_list(), attribute_of(target, "system.posix_acl_access"));
    }
    EXPECT_EQ(files_in(dir), 1u);
  }
}

// The writer as another user (a forked child that drops to kColleague, a
// member of kSharedGroup): where the new file cannot get the old one's owner,
// or the folder cannot be written, the file is written in place.
TEST(AtomicFileOwnership, WritesInPlaceWhereTheNewFileCannotKeepWhatTheOldHad) {
  // A group member cannot give a new file another user's ownership, and nobody can create a file
  // in a folder they cannot write: both of those go in place. An own file whose group is another
  // of the user's own groups can be recreated with that group, so it is replaced.
  if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
  enum class Expect { kInPlace, kReplaced };
  struct Case {
    const char* name;
    uid_t folder_owner;
    mode_t folder_mode;
    uid_t file_owner;
    gid_t file_group;
    mode_t file_mode;
    TargetName target_name;
    Expect expect;
  } cases[] = {
      {"a group member writes another user's file in a shared folder", kOwner, 02775, kOwner, kSharedGroup, 0664,
       TargetName::kNamedByUser, Expect::kInPlace},
      {"the same as a derived output", kOwner, 02775, kOwner, kSharedGroup, 0664, TargetName::kDerived,
       Expect::kInPlace},
      {"an own writable file in an own read-only folder", kColleague, 0555, kColleague, kColleaguesGroup, 0644,
       TargetName::kNamedByUser, Expect::kInPlace},
      {"the same as a derived output", kColleague, 0555, kColleague, kColleaguesGroup, 0644, TargetName::kDerived,
       Expect::kInPlace},
      {"an own file of another own group", kColleague, 0755, kColleague, kSharedGroup, 0640, TargetName::kNamedByUser,
       Expect::kReplaced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path runtime = dir / "runtime";  // the colleague's private folder lives here
    fs::create_directory(runtime);
    // The runtime folder belongs to the colleague with mode 0700, so the child can still create
    // its private folder there after dropping root.
    ASSERT_EQ(chown(runtime.c_str(), kColleague, kColleaguesGroup), 0);
    ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
    const fs::path folder = dir / "shared";
    fs::create_directory(folder);
    const fs::path target = folder / "1-1.gut";
    write_file(target, "old content");
    ASSERT_EQ(chown(target.c_str(), c.file_owner, c.file_group), 0);
    ASSERT_EQ(chmod(target.c_str(), c.file_mode), 0);
    ASSERT_EQ(chown(folder.c_str(), c.folder_owner, kSharedGroup), 0);
    ASSERT_EQ(chmod(folder.c_str(), c.folder_mode), 0);
    const ino_t before = status_of(target).st_ino;

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const gid_t groups[] = {kSharedGroup};
      setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
      // The supplementary groups and the group are changed before the user, since they can no
      // longer be changed once the process has stopped being root; exit code 3 marks a failed
      // drop.
      if (setgroups(1, groups) != 0 || setgid(kColleaguesGroup) != 0 || setuid(kColleague) != 0) _exit(3);
      std::string error;
      if (write_file_atomically(target, "new", c.target_name, &error)) _exit(0);
      // The writer's failure text goes to stderr, so a failing case shows why.
      std::fprintf(stderr, "%s\n", error.c_str());
      _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const struct stat after = status_of(target);
    EXPECT_EQ(read_file(target), "new");
    if (c.expect == Expect::kInPlace) {
      EXPECT_EQ(after.st_ino, before);
    } else {
      EXPECT_NE(after.st_ino, before);
    }
    // The owner, group and mode must match the old file whether it was written in place or
    // replaced.
    EXPECT_EQ(after.st_uid, c.file_owner);
    EXPECT_EQ(after.st_gid, c.file_group);
    EXPECT_EQ(after.st_mode & 07777, c.file_mode);
    // The shared folder holds only the target: neither an aside file nor a copy ended up there.
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"1-1.gut"});
    EXPECT_TRUE(no_copy_left(runtime)) << "the copy of the old content is gone once the write is complete";
  }
}

// Named: the target is written in place, so both names show the new content on one inode; forcing
// named aside files changes nothing here, because the write in place uses none. Derived: the
// second name counts as a planted link, so out.lib is replaced and other.lib keeps the old
// content.
TEST(AtomicFileOwnership, KeepsAHardLinkOnlyForANameTheUserGave) {
  struct Case {
    const char* name;
    TargetName target_name;
    bool named_aside;
    bool link_kept;
  } cases[] = {
      {"named: written in place", TargetName::kNamedByUser, false, true},
      {"named, named aside file: written in place", TargetName::kNamedByUser, true, true},
      {"derived: a planted link, replaced", TargetName::kDerived, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    TempDir runtime;
    ScopedEnv runtime_env("XDG_RUNTIME_DIR", runtime.path().string());
    write_file(dir / "out.lib", "old");
    fs::create_hard_link(dir / "out.lib", dir / "other.lib");
    atomic_file_testing::set_named_aside_files_only(c.named_aside);
    std::string error;
    EXPECT_TRUE(write_file_atomically(dir / "out.lib", "new", c.target_name, &error)) << error;
    atomic_file_testing::set_named_aside_files_only(false);
    EXPECT_EQ(read_file(dir / "out.lib"), "new");
    EXPECT_EQ(read_file(dir / "other.lib"), c.link_kept ? "new" : "old");
    EXPECT_EQ(status_of(dir / "out.lib").st_ino == status_of(dir / "other.lib").st_ino, c.link_kept);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"other.lib", "out.lib"}));
    EXPECT_TRUE(no_copy_left(runtime.path()));
  }
}

// A copy of the old content that cannot be made refuses the write; a write in
// place that fails puts the old content back.
TEST(AtomicFileOwnership, AWriteInPlaceNeverLosesTheOldContent) {
  // In the first case the copy of the old content cannot be made, so the write is refused before
  // anything changes. In the second the write in place runs out of room midway, so the old content
  // is written back from the copy.
  struct Case {
    const char* name;
    bool private_folder_full;  // else the target's disk is full
  } cases[] = {{"no room for the copy", true}, {"no room for the new content", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    zadkit::testing::SmallDisk disk(dir / "disk", 64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
    // In the first case the private folder lies on the small disk and the files lie outside it; in
    // the second it is the other way round.
    const fs::path runtime = c.private_folder_full ? dir / "disk" : dir.path();
    const fs::path folder = c.private_folder_full ? dir / "files" : dir / "disk";
    fs::create_directories(folder);
    ScopedEnv runtime_env("XDG_RUNTIME_DIR", runtime.string());
    // The second case fits the old content and the new one beside it on the
    // 64 KiB disk, but not the new content twice: the write in place fails
    // after the file was emptied.
    const std::string old_content(c.private_folder_full ? 200 * 1024 : 8 * 1024, 'o');
    write_file(folder / "out.lib", old_content);
    fs::create_hard_link(folder / "out.lib", folder / "other.lib");
    AtomicFile file;
    ASSERT_TRUE(file.open(folder / "out.lib", TargetName::kNamedByUser)) << file.error();
    // Only 16 new bytes in the first case, so the sole thing that can run out of room is the copy.
    file.write(std::string(c.private_folder_full ? 16 : 40 * 1024, 'n'));
    EXPECT_FALSE(file.commit());
    // ENOSPC in both cases: from the copy in the first, from the target's disk in the second.
    EXPECT_EQ(file.last_error(), ENOSPC);
    if (c.private_folder_full) {
      // "无法备份原有内容: " (cannot copy the old content away)
      EXPECT_EQ(file.reason().rfind(hex("CE DE B7 A8 B1 B8 B7 DD D4 AD D3 D0 C4 DA C8 DD 3A 20"), 0), 0u)
          << file.reason();
    } else {
      // When the write itself fails, reason() is the system's message without the writer's prefix.
      EXPECT_EQ(file.reason(), "No space left on device");
    }
    // Comparing with == inside EXPECT_TRUE keeps a failure message short instead of printing both
    // contents in full.
    EXPECT_TRUE(read_file(folder / "out.lib") == old_content) << "the old content is kept";
    // Both names still share one inode, so even after the failure the file was not replaced, and
    // its hard link survives.
    EXPECT_EQ(status_of(folder / "out.lib").st_ino, status_of(folder / "other.lib").st_ino);
    EXPECT_EQ(names_in(folder), (std::vector<std::string>{"other.lib", "out.lib"}));
    // The copy in the private folder is removed once the old content is back on disk.
    EXPECT_TRUE(no_copy_left(runtime));
  }
}

}  // namespace
}  // namespace zadkit::platform

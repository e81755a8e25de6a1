#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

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
    ASSERT_TRUE(file.open(dir / "out.lib"));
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
    ASSERT_TRUE(file.open(dir / "out.lib"));
    file.stream() << "half";
  }
  EXPECT_EQ(read_file(dir / "out.lib"), "old");
  EXPECT_EQ(files_in(dir), 1u);
}

TEST(AtomicFile, TakesTheLongestNamesAndRefusesMissingFolders) {
  TempDir dir;
  const std::string longest(255, 'n');
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / longest));
  file.stream() << "x";
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(read_file(dir / longest), "x");
  EXPECT_EQ(files_in(dir), 1u);
  EXPECT_FALSE(AtomicFile().open(dir / "missing" / "out.lib"));
}

TEST(AtomicFile, WritesWhereALinkLeadsAndKeepsTheMode) {
  TempDir dir;
  write_file(dir / "real.bda", "old");
  ASSERT_EQ(chmod((dir / "real.bda").c_str(), 0600), 0);
  std::filesystem::create_symlink("real.bda", dir / "link.bda");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "link.bda"));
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
    if (!file.open(dir / "out.lib")) _exit(2);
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
  EXPECT_FALSE(file.open(dir / "missing" / "out.lib"));
  EXPECT_EQ(file.last_error(), ENOENT);
}

TEST(AtomicFile, AFullDiskKeepsTheOldFile) {
  TempDir dir;
  zadkit::testing::SmallDisk disk(dir / "disk", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
  write_file(dir / "disk" / "out.lib", "old");
  AtomicFile file;
  ASSERT_TRUE(file.open(dir / "disk" / "out.lib"));
  file.stream() << std::string(256 * 1024, 'x');
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(file.last_error(), ENOSPC);
  EXPECT_EQ(read_file(dir / "disk" / "out.lib"), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "disk"), {}), 1);
}

}  // namespace
}  // namespace zadkit::platform

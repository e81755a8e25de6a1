#include "platform/atomic_file.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zadkit::platform

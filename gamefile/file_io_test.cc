/*
 * Checks that an atomic write replaces a file whole and leaves no sibling behind, and that failed
 * reads and writes report an error without side effects.
 */
#include "gamefile/file_io.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {

using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

std::size_t files_in(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(FileIo, AtomicWriteReplacesTheWholeFile) {
  TempDir dir;
  write_file(dir / "out", "a longer earlier content");
  std::string error;
  // The embedded 0 byte and the longer earlier content check that the write neither stops at a NUL
  // nor keeps an old tail.
  ASSERT_TRUE(write_file_atomically(dir / "out", std::string("new\0bytes", 9), &error)) << error;
  EXPECT_EQ(read_file(dir / "out"), std::string("new\0bytes", 9));
  EXPECT_EQ(files_in(dir.path()), 1u);

  std::string bytes;
  ASSERT_TRUE(read_whole_file(dir / "out", &bytes, &error));
  EXPECT_EQ(bytes, std::string("new\0bytes", 9));
}

TEST(FileIo, FailuresLeaveNothingBehind) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(write_file_atomically(dir / "missing" / "out", "x", &error));
  EXPECT_FALSE(error.empty());
  std::filesystem::create_directory(dir / "folder");
  write_file(dir / "folder" / "inside", "x");
  EXPECT_FALSE(write_file_atomically(dir / "folder", "x", &error));  // a folder is not replaced
  // Only folder remains: the missing path was never created and no part file was left beside it.
  EXPECT_EQ(files_in(dir.path()), 1u);

  std::string bytes = "kept";
  EXPECT_FALSE(read_whole_file(dir / "missing", &bytes, &error));
  EXPECT_FALSE(read_whole_file(dir / "folder", &bytes, &error));
  EXPECT_EQ(bytes, "kept");
}

}  // namespace
}  // namespace zadkit::gamefile

#include "platform/run_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    write_file(*first / "a.tmp", "one");
    write_file(*second / "a.tmp", "two");
    fs::create_symlink(dir / "outside", *first / "link");
    EXPECT_EQ(read_file(*first / "a.tmp"), "one");
    RunFolder moved = std::move(*first);
    EXPECT_TRUE(fs::exists(moved / "a.tmp"));
  }
  EXPECT_EQ(zadkit::testing::names_in(dir.path()), std::vector<std::string>{"outside"});
  EXPECT_EQ(read_file(dir / "outside"), "kept");
}

TEST(RunFolder, SaysWhyItCannotBeMade) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(RunFolder::create(dir / "missing", &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace zadkit::platform

#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/file.h"
#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

TEST(Paths, SplitsAtTheLastSeparator) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  } cases[] = {{"game.lib", "", "game.lib"}, {"dir/game.lib", "dir/", "game.lib"},
               {"/a/b/c.txt", "/a/b/", "c.txt"}, {"dir/", "dir/", ""}};
  for (const auto& c : cases) {
    auto parts = split_path(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
  EXPECT_EQ(join_path("dir", "x"), "dir/x");
  EXPECT_EQ(join_path("dir/", "x"), "dir/x");
  EXPECT_EQ(join_path("", "x"), "x");
}

TEST(Paths, PrivateFolderIsMadeForThisUserOnly) {
  zadkit::testing::TempDir home;
  setenv("XDG_RUNTIME_DIR", home.path().c_str(), 1);
  unsetenv("TEMP");
  auto folder = temp_folder();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, home.path() / "zadkit" / "tmp");
  struct stat info {};
  ASSERT_EQ(stat(folder->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(Paths, TempIsTakenOnlyWhenNobodyElseCanWriteIntoIt) {
  zadkit::testing::TempDir dir;
  std::filesystem::create_directory(dir / "own");
  std::filesystem::create_directory(dir / "shared");
  ASSERT_EQ(chmod((dir / "shared").c_str(), 01777), 0);
  std::filesystem::create_directory(dir / "group");
  ASSERT_EQ(chmod((dir / "group").c_str(), 0770), 0);
  std::filesystem::create_directory_symlink(dir / "own", dir / "link");
  struct Case {
    std::string name;
    bool taken;
  } cases[] = {{"own", true}, {"shared", false}, {"group", false}, {"link", false}, {"missing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("TEMP", (dir / c.name).c_str(), 1);
    std::string error;
    auto folder = temp_folder(&error);
    EXPECT_EQ(folder.has_value(), c.taken);
    if (folder) {
      EXPECT_EQ(*folder, dir / c.name);
    } else {
      EXPECT_NE(error.find(c.name), std::string::npos) << error;
      // A folder that is not there is not called another user's.
      EXPECT_EQ(error.find("No such file or directory") != std::string::npos, c.name == "missing") << error;
    }
  }
  unsetenv("TEMP");
}

TEST(Paths, GbkNames) {
  EXPECT_EQ(path_to_gbk("游戏.txt"), zadkit::testing::hex("D3 CE CF B7") + ".txt");
  EXPECT_EQ(path_from_gbk(zadkit::testing::hex("D3 CE CF B7")), std::filesystem::path("游戏"));
  EXPECT_EQ(path_to_gbk("\xF0\x9F\x98\x80"), std::nullopt);
}

TEST(Paths, SameFileThroughLinksAndSpellings) {
  zadkit::testing::TempDir dir;
  zadkit::testing::write_file(dir / "a.txt", "a");
  zadkit::testing::write_file(dir / "b.txt", "b");
  std::filesystem::create_directory(dir / "sub");
  std::filesystem::create_symlink(dir / "a.txt", dir / "link.txt");
  EXPECT_TRUE(same_file(dir / "a.txt", dir / "sub" / ".." / "a.txt"));
  EXPECT_TRUE(same_file(dir / "link.txt", dir / "a.txt"));
  std::filesystem::create_hard_link(dir / "a.txt", dir / "hard.txt");
  EXPECT_TRUE(same_file(dir / "hard.txt", dir / "link.txt"));
  EXPECT_FALSE(same_file(dir / "a.txt", dir / "b.txt"));
  EXPECT_FALSE(same_file(dir / "a.txt", dir / "missing.txt"));
  EXPECT_FALSE(same_file(dir / "missing.txt", dir / "missing.txt"));
}

}  // namespace
}  // namespace zadkit::platform

namespace zadkit::platform {
namespace {

TEST(Paths, UserDataFolderFollowsXdgDataHomeThenHome) {
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(user_data_folder(), std::filesystem::path("/data/zadkit"));
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(user_data_folder(), std::filesystem::path("/home/u/.local/share/zadkit"));
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace zadkit::platform

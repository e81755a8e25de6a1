#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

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
  setenv("TEMP", "/elsewhere", 1);
  EXPECT_EQ(*temp_folder(), std::filesystem::path("/elsewhere"));
  unsetenv("TEMP");
  unsetenv("XDG_RUNTIME_DIR");
}

TEST(Paths, UserDataFolderIsMadeWhenFirstNeeded) {
  zadkit::testing::TempDir home;
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  EXPECT_EQ(user_data_folder(), home / "data" / "zadkit");
  EXPECT_TRUE(std::filesystem::is_directory(home / "data" / "zadkit"));
  const char* old_home = std::getenv("HOME");
  const std::string saved_home = old_home != nullptr ? old_home : "";
  setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the XDG rules say
  setenv("HOME", home.path().c_str(), 1);
  EXPECT_EQ(user_data_folder(), home / ".local" / "share" / "zadkit");
  unsetenv("XDG_DATA_HOME");
  if (old_home != nullptr) setenv("HOME", saved_home.c_str(), 1);
}

TEST(Paths, GbkNames) {
  EXPECT_EQ(path_to_gbk("游戏.txt"), zadkit::testing::hex("D3 CE CF B7") + ".txt");
  EXPECT_EQ(path_from_gbk(zadkit::testing::hex("D3 CE CF B7")), std::filesystem::path("游戏"));
  EXPECT_EQ(path_to_gbk("\xF0\x9F\x98\x80"), std::nullopt);
}

}  // namespace
}  // namespace zadkit::platform

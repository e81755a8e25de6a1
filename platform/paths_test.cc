#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

using zadkit::testing::ScopedEnv;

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
  ScopedEnv runtime("XDG_RUNTIME_DIR", home.path().string());
  ScopedEnv temp("TEMP", std::nullopt);
  auto folder = temp_folder();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, home.path() / "zadkit" / "tmp");
  struct stat info {};
  ASSERT_EQ(stat(folder->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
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
    ScopedEnv temp("TEMP", (dir / c.name).string());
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
}

TEST(Paths, GbkNames) {
  EXPECT_EQ(path_to_gbk("游戏.txt"), zadkit::testing::hex("D3 CE CF B7") + ".txt");
  EXPECT_EQ(path_from_gbk(zadkit::testing::hex("D3 CE CF B7")), std::filesystem::path("游戏"));
  EXPECT_EQ(path_to_gbk("\xF0\x9F\x98\x80"), std::nullopt);
}

// A message names a character GBK cannot hold by its code and keeps the rest
// of the path, its Chinese too; a name that is no UTF-8 stands as its bytes.
TEST(Paths, MessagesNameWhatGbkCannotHold) {
  using zadkit::testing::hex;
  // 游戏😀/a.lib
  const std::filesystem::path emoji = "\xE6\xB8\xB8\xE6\x88\x8F\xF0\x9F\x98\x80/a.lib";
  EXPECT_EQ(path_for_message(emoji), hex("D3 CE CF B7") + "[U+1F600]/a.lib");
  EXPECT_EQ(path_for_message(emoji, "<", ">"), hex("D3 CE CF B7") + "<U+1F600>/a.lib");
  EXPECT_EQ(path_for_message("\xFF\xFE.bda"), "\xFF\xFE.bda");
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

TEST(Paths, FileIdentityChangesOnlyWithTheFileAtTheName) {
  zadkit::testing::TempDir dir;
  zadkit::testing::write_file(dir / "a.txt", "a");
  std::filesystem::create_symlink(dir / "a.txt", dir / "link.txt");
  const std::optional<FileIdentity> a = file_identity(dir / "a.txt");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, file_identity(dir / "a.txt"));
  EXPECT_NE(a, file_identity(dir / "link.txt"));  // the link itself, not where it leads
  EXPECT_EQ(std::nullopt, file_identity(dir / "missing.txt"));

  // The same bytes written anew, as the writer does, make another file.
  std::string error;
  ASSERT_TRUE(write_file_atomically(dir / "a.txt", "a", TargetName::kNamedByUser, &error)) << error;
  EXPECT_NE(a, file_identity(dir / "a.txt"));
}

}  // namespace
}  // namespace zadkit::platform

namespace zadkit::platform {
namespace {

using zadkit::testing::ScopedEnv;

TEST(Paths, UserDataFolderFollowsXdgDataHomeThenHome) {
  {
    ScopedEnv data("XDG_DATA_HOME", "/data");
    EXPECT_EQ(user_data_folder(), std::filesystem::path("/data/zadkit"));
  }
  ScopedEnv data("XDG_DATA_HOME", "relative");  // not absolute: ignored
  ScopedEnv home("HOME", "/home/u");
  EXPECT_EQ(user_data_folder(), std::filesystem::path("/home/u/.local/share/zadkit"));
}

}  // namespace
}  // namespace zadkit::platform

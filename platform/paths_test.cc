/*
 * Tests for the path helpers: splitting and joining names, how the private and temporary folders
 * are chosen and checked, GBK names in paths and messages, file sameness and identity, and the
 * user data folder. Environment variables are set through ScopedEnv within each test's scope. The
 * runtime-folder test switches to another user in a forked child and sends back one line per case
 * through a pipe. The relative TEMP test starts a separate probe program, because TEMP is made
 * absolute only as a program starts.
 */
#include "platform/paths.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

using zadkit::testing::ScopedEnv;

// split_path keeps the separator in the folder part, so "dir/" splits into "dir/" and an empty
// name. join_path adds a separator only to a folder that is not empty and does not already end in
// one.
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

// With TEMP unset, temp_folder goes through private_folder, which puts its folder under
// XDG_RUNTIME_DIR and adds "tmp" there with mode 0700.
TEST(Paths, PrivateFolderIsMadeForThisUserOnly) {
  zadkit::testing::TempDir home;
  ScopedEnv runtime("XDG_RUNTIME_DIR", home.path().string());
  ScopedEnv temp("TEMP", std::nullopt);
  auto folder = temp_folder();
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, home.path() / "zadkit" / "tmp");
  struct stat info {};
  ASSERT_EQ(stat(folder->c_str(), &info), 0);
  // Masking with 0777 drops the file-type bits, leaving only the permissions to compare.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Paths, TempIsTakenOnlyWhenNobodyElseCanWriteIntoIt) {
  zadkit::testing::TempDir dir;
  std::filesystem::create_directory(dir / "own");
  std::filesystem::create_directory(dir / "shared");
  // 01777 and 0770 both leave the group or others write bit set, which is_private_folder rejects
  // through its 022 test. The link fails because lstat sees a link, not a folder.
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
      // Every error text names the folder through path_for_message, so the case name shows up in
      // it.
      EXPECT_NE(error.find(c.name), std::string::npos) << error;
      // A folder that is not there is not called another user's.
      EXPECT_EQ(error.find("No such file or directory") != std::string::npos, c.name == "missing") << error;
    }
  }
}

// XDG_RUNTIME_DIR holds the private folder only when it is a folder of the
// user's own that only the user may write; set but unusable, it counts as
// unset: the cache folder in HOME.
TEST(Paths, AnUnusableRuntimeFolderFallsBackToTheCacheFolder) {
  // lchown to another owner and setuid both need root.
  if (geteuid() != 0) {
    GTEST_SKIP() << "acts as another user (uid 54321), which needs root";
  }
  namespace fs = std::filesystem;
  constexpr uid_t kUser = 54321;
  zadkit::testing::TempDir dir;
  // Mode 0711 lets uid 54321 search through dir to reach its home and runtime folders without
  // listing dir.
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  // Only the owner of a link is changed, because chmod would follow the link and change its target
  // instead.
  auto users = [](const fs::path& path, mode_t mode) {
    EXPECT_EQ(0, lchown(path.c_str(), kUser, kUser));
    if (!fs::is_symlink(path)) {
      EXPECT_EQ(0, chmod(path.c_str(), mode));
    }
  };
  fs::create_directory(dir / "home");
  users(dir / "home", 0755);
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    bool used;
  };
  // Only the first case passes usable_runtime_folder. The others fail on the folder test, on
  // lstat, on the owner, on the 022 write bits, on faccessat W_OK, and on the link seen by lstat.
  // Each of them falls back to HOME.
  const std::vector<Case> cases = {
      {"a folder of the user's alone", [&](const fs::path& p) { fs::create_directory(p); users(p, 0700); }, true},
      {"not a folder", [&](const fs::path& p) { zadkit::testing::write_file(p, ""); users(p, 0600); }, false},
      {"missing", [](const fs::path&) {}, false},
      {"another user's", [](const fs::path& p) { fs::create_directory(p); chmod(p.c_str(), 0755); }, false},
      {"writable by others", [&](const fs::path& p) { fs::create_directory(p); users(p, 0777); }, false},
      {"not writable by the user", [&](const fs::path& p) { fs::create_directory(p); users(p, 0500); }, false},
      {"a link to a folder of the user's",
       [&](const fs::path& p) {
         fs::create_directory(p.string() + "-real");
         users(p.string() + "-real", 0700);
         fs::create_directory_symlink(p.string() + "-real", p);
         users(p, 0);
       },
       false},
  };
  // The runtime folders are named by case index, so the child and the parent both work out the
  // same path for each case.
  for (size_t i = 0; i < cases.size(); ++i) cases[i].make(dir / ("runtime" + std::to_string(i)));

  // The user asks for the private folder under each runtime folder in turn.
  int ends[2];
  ASSERT_EQ(0, pipe2(ends, O_CLOEXEC));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ends[0]);
    // setgid must come before setuid, since a process that has left root may no longer change its
    // group. Exit code 2 makes the parent's status check fail.
    if (setgid(kUser) != 0 || setuid(kUser) != 0) _exit(2);
    ScopedEnv home("HOME", (dir / "home").string());
    std::string said;
    for (size_t i = 0; i < cases.size(); ++i) {
      ScopedEnv runtime("XDG_RUNTIME_DIR", (dir / ("runtime" + std::to_string(i))).string());
      // "-" stands in the output for no folder, one line per case, in case order.
      said += private_folder().value_or("-").string() + "\n";
    }
    // _exit skips the atexit handlers and static destructors that the forked copy of the test
    // program would otherwise run.
    [[maybe_unused]] auto written = write(ends[1], said.data(), said.size());
    _exit(0);
  }
  // The parent closes its write end, so the read sees end of file once the child exits.
  close(ends[1]);
  const std::string said = zadkit::testing::read_until_end(ends[0]);
  close(ends[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::istringstream lines(said);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    std::string line;
    std::getline(lines, line);
    const fs::path runtime = dir / ("runtime" + std::to_string(i));
    EXPECT_EQ(fs::path(line), cases[i].used ? runtime / "zadkit" : dir / "home" / ".cache" / "zadkit");
  }
}

// A relative TEMP means the folder it names from where the program started,
// whatever folder the program's runs work in later.
TEST(Paths, ARelativeTempIsMadeAbsoluteAsTheProgramStarts) {
  zadkit::testing::TempDir dir;
  std::filesystem::create_directory(dir / "tmp");
  // Owner-only permissions let is_private_folder accept the folder once TEMP is resolved.
  std::filesystem::permissions(dir / "tmp", std::filesystem::perms::owner_all);
  ScopedEnv temp("TEMP", "tmp");
  ScopedEnv tests_own("TMPDIR", dir.path().string());  // where the test's helpers keep their files
  zadkit::testing::RunOptions options;
  options.working_folder = dir.path();
  // The probe starts in dir, so it resolves "tmp" against dir before anything else runs and
  // reports dir/tmp.
  auto run = zadkit::testing::run_program(ZADKIT_TEMP_FOLDER_PROBE, {}, options);
  EXPECT_EQ(run.exit_code, 0) << run.out;
  EXPECT_EQ(run.out, (dir / "tmp").string());
}

TEST(Paths, GbkNames) {
  EXPECT_EQ(path_to_gbk("游戏.txt"), zadkit::testing::hex("D3 CE CF B7") + ".txt");
  EXPECT_EQ(path_from_gbk(zadkit::testing::hex("D3 CE CF B7")), std::filesystem::path("游戏"));
  // U+1F600 has no GBK form, so the whole name gives nullopt.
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
  // Bytes that are not UTF-8 make the GBK conversion fail, and value_or returns the path's own
  // bytes.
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
  // equivalent reports an error for a missing file, and same_file turns that error into false,
  // even when both names are the same.
  EXPECT_FALSE(same_file(dir / "missing.txt", dir / "missing.txt"));
}

TEST(Paths, FileIdentityChangesOnlyWithTheFileAtTheName) {
  zadkit::testing::TempDir dir;
  zadkit::testing::write_file(dir / "a.txt", "a");
  std::filesystem::create_symlink(dir / "a.txt", dir / "link.txt");
  const std::optional<FileIdentity> a = file_identity(dir / "a.txt");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, file_identity(dir / "a.txt"));
  // file_identity uses lstat, so the link has an inode of its own.
  EXPECT_NE(a, file_identity(dir / "link.txt"));  // the link itself, not where it leads
  EXPECT_EQ(std::nullopt, file_identity(dir / "missing.txt"));

  // The same bytes written anew, as the writer does, make another file.
  std::string error;
  // The atomic writer puts a new file in place by renaming, so the name gets a new identity even
  // though the bytes are the same.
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
  // A relative XDG_DATA_HOME is skipped, and the folder is taken from HOME instead.
  ScopedEnv data("XDG_DATA_HOME", "relative");  // not absolute: ignored
  ScopedEnv home("HOME", "/home/u");
  EXPECT_EQ(user_data_folder(), std::filesystem::path("/home/u/.local/share/zadkit"));
}

}  // namespace
}  // namespace zadkit::platform

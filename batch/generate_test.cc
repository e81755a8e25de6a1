#include "batch/generate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/interpreter/launch.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"

namespace zadkit::batch {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::names_in;
using zadkit::testing::hex;
using zadkit::testing::program_path;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
using Outcome = GenerateOutcome::Outcome;

// GUTEVENT 1 start / start: / SAY 1 hi / GOTO start, and its compiled image.
const std::string kScript = "GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start\r\n";
const std::string kImage = hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00");
const std::string kDefaultComment = hex("CE D2 CF B2 BB B6 D7 F6 D3 CE CF B7");  // 我喜欢做游戏
const std::string kBatchName = "游戏脚本编译文件.bat";
const std::string kOlderBatch = "@echo older\r\n";

class GenerateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(scripts);
    for (const char* name : {"1-1.txt", "2 5.txt", "3_12@boss.txt", "4-1@a b.txt"}) write_file(scripts / name, kScript);
    request.script_folder = scripts.string();
    request.output_folder = out.string();
    request.program_folder = program_path("test").parent_path();
  }
  void pick(std::initializer_list<const char*> names) {
    for (const char* name : names) request.items.push_back(scripts / name);
  }
  // Runs the batch file through the interpreter with the real test and
  // stamphead, hidden, its pauses answered by the end of its input.
  void run_batch(const GenerateOutcome& outcome) {
    std::string error;
    std::optional<platform::ChildProcess> run = platform::start_hidden(
        "\"" + *platform::path_to_gbk(outcome.batch_file) + "\"", scripts, program_path("batchrun"), &error);
    ASSERT_TRUE(run) << error;
    run->wait();
  }

  TempDir dir;
  fs::path scripts = dir / "我的 脚本";
  fs::path out = dir / "out";
  GenerateRequest request;
};

struct RefusalCase {
  const char* what;
  std::function<void(GenerateRequest&, const fs::path& scripts)> change;
  Outcome outcome;
  std::string named;  // the end of the path the outcome names
  std::optional<size_t> selected;
};

TEST_F(GenerateTest, RefusalsTouchNothing) {
  const RefusalCase cases[] = {
      {"no files", [](GenerateRequest& r, const fs::path&) { r.items.clear(); }, Outcome::kNoFiles, "", std::nullopt},
      {"no output folder", [](GenerateRequest& r, const fs::path&) { r.output_folder.clear(); },
       Outcome::kNoOutputFolder, "", std::nullopt},
      {"the scripts' folder", [](GenerateRequest& r, const fs::path& s) { r.output_folder = s.string(); },
       Outcome::kSameFolder, "/", std::nullopt},
      {"the scripts' folder picked with a separator",
       [](GenerateRequest& r, const fs::path& s) {
         r.script_folder = s.string() + "/";
         r.output_folder = s.string();
       },
       Outcome::kSameFolder, "/", std::nullopt},
      {"the scripts' folder spelt otherwise",
       [](GenerateRequest& r, const fs::path& s) { r.output_folder = (s / ".." / s.filename()).string(); },
       Outcome::kSameFolder, "/", std::nullopt},
      {"the folder of a script of an earlier pick",
       [](GenerateRequest& r, const fs::path& s) {
         fs::create_directories(s.parent_path() / "old");
         r.items.push_back(s.parent_path() / "old" / "6-2.txt");
         r.output_folder = (s.parent_path() / "old" / ".." / "old").string();
       },
       Outcome::kSameFolder, "/", std::nullopt},
      {"a bad name after good ones",
       [](GenerateRequest& r, const fs::path& s) { r.items.insert(r.items.begin() + 1, s / "-5.txt"); },
       Outcome::kBadName, "/-5.txt", 1},
      {"a double quote", [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / "5-1@a\"b.txt"); },
       Outcome::kDoubleQuote, "/5-1@a\"b.txt", 2},
      {"a line end", [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / "5-1@a\nb.txt"); },
       Outcome::kControlCharacter, "/5-1@a\nb.txt", 2},
      {"a terminal's title sequence",
       [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / "5-1@\x1B]2;x\x07.txt"); },
       Outcome::kControlCharacter, "/5-1@\x1B]2;x\x07.txt", 2},
      {"a C1 control (U+009B)", [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / "5-1@\xC2\x9B" "8m.txt"); },
       Outcome::kControlCharacter, "/5-1@\xC2\x9B" "8m.txt", 2},
      {"a control character in the output folder",
       [](GenerateRequest& r, const fs::path&) { r.output_folder += "\x7F"; }, Outcome::kControlCharacter,
       "out\x7F/", std::nullopt},
      {"a name in GBK bytes", [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / "\xD3\xCE-1.txt"); },
       Outcome::kNotUtf8, "/\xD3\xCE-1.txt", 2},
      {"a file name over test's 49 bytes",
       [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / ("5-1@" + std::string(42, 'x') + ".txt")); },
       Outcome::kNameTooLong, "x.txt", 2},
      {"a base name over test's 45 bytes",
       [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / ("5-1@" + std::string(43, 'x'))); },
       Outcome::kNameTooLong, "xxx", 2},
      {"a name GBK cannot hold",
       [](GenerateRequest& r, const fs::path& s) { r.items.push_back(s / "5-1@\xF0\x9F\x98\x80.txt"); },
       Outcome::kOutsideGbk, "/5-1@\xF0\x9F\x98\x80.txt", 2},
      {"an output folder GBK cannot hold",
       [](GenerateRequest& r, const fs::path&) { r.output_folder += "\xE2\x82\xA9"; },  // ₩
       Outcome::kOutsideGbk, "out\xE2\x82\xA9/", std::nullopt},
  };
  write_file(scripts / kBatchName, kOlderBatch);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GenerateRequest changed = request;
    changed.items = {scripts / "1-1.txt", scripts / "2 5.txt"};
    c.change(changed, scripts);
    GenerateOutcome outcome = generate_batch_file(changed);
    EXPECT_EQ(c.outcome, outcome.outcome);
    const std::string named = outcome.path.string();
    EXPECT_TRUE(named.ends_with(c.named)) << named;
    EXPECT_EQ(c.named.empty(), named.empty()) << named;
    EXPECT_EQ(c.selected, outcome.selected_item);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(kOlderBatch, read_file(scripts / kBatchName));
    EXPECT_EQ((std::vector<std::string>{"1-1.txt", "2 5.txt", "3_12@boss.txt", "4-1@a b.txt", kBatchName}),
              names_in(scripts));
  }
}

// Blanks at the ends of the output folder's text are refused, each named:
// the folder made would carry them, and the user would look for it without.
TEST_F(GenerateTest, BlanksAroundTheOutputFolderAreRefusedAndNamed) {
  const struct {
    std::string typed;  // after the test's folder
    std::u32string leading, trailing;
  } cases[] = {
      {"/out ", U"", U" "},
      {"/out\t", U"", U"\t"},
      {"/out \xE3\x80\x80", U"", U" \u3000"},  // a blank, then an ideographic one
      {"/out\xC2\xA0", U"", U"\u00A0"},
  };
  pick({"1-1.txt"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    for (const bool leading : {false, true}) {
      GenerateRequest changed = request;
      changed.output_folder = (leading ? " " : "") + dir.path().string() + c.typed;
      GenerateOutcome outcome = generate_batch_file(changed);
      EXPECT_EQ(Outcome::kOutputFolderBlanks, outcome.outcome);
      EXPECT_EQ(changed.output_folder, outcome.path.string());
      EXPECT_EQ(leading ? U" " : U"", outcome.leading_blanks);
      EXPECT_EQ(c.trailing, outcome.trailing_blanks);
      EXPECT_EQ((std::vector<std::string>{"我的 脚本"}), names_in(dir.path()));
    }
  }
  // Blanks alone are no folder.
  request.output_folder = " \t ";
  EXPECT_EQ(Outcome::kNoOutputFolder, generate_batch_file(request).outcome);
  // Blanks inside a name are the user's own.
  request.output_folder = (dir / "my out").string();
  EXPECT_TRUE(generate_batch_file(request).ok());
}

// The toolkit folder, however it is spelt, is neither a folder the batch file
// works in (it would delete there, the programs too) nor the output folder.
TEST_F(GenerateTest, TheToolkitFolderIsRefused) {
  const fs::path toolkit = dir / "toolkit";
  fs::create_directory(toolkit);
  for (const char* program : {"test", "stamphead"}) {
    fs::copy_file(program_path(program), toolkit / program, fs::copy_options::copy_symlinks);
  }
  write_file(toolkit / "1-1.txt", kScript);
  fs::create_directory_symlink(toolkit, dir / "link");
  const struct {
    const char* what;
    std::function<void(GenerateRequest&)> change;
    Outcome outcome;
    fs::path named;
  } cases[] = {
      {"scripts picked from the toolkit folder",
       [&](GenerateRequest& r) {
         r.script_folder = toolkit.string();
         r.items = {toolkit / "1-1.txt"};
       },
       Outcome::kScriptsInToolkit, toolkit},
      {"through a link",
       [&](GenerateRequest& r) {
         r.script_folder = (dir / "link").string() + "/";
         r.items = {dir / "link" / "1-1.txt"};
       },
       Outcome::kScriptsInToolkit, dir / "link"},
      {"a script of an earlier pick there, spelt with ..",
       [&](GenerateRequest& r) { r.items.push_back(toolkit / ".." / "toolkit" / "1-1.txt"); },
       Outcome::kScriptsInToolkit, toolkit / ".." / "toolkit"},
      {"the output folder", [&](GenerateRequest& r) { r.output_folder = toolkit.string(); },
       Outcome::kOutputInToolkit, toolkit / ""},
      {"the output folder through a link", [&](GenerateRequest& r) { r.output_folder = (dir / "link").string() + "/"; },
       Outcome::kOutputInToolkit, dir / "link" / ""},
  };
  pick({"1-1.txt"});
  request.program_folder = toolkit;
  request.delete_programs = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GenerateRequest changed = request;
    c.change(changed);
    GenerateOutcome outcome = generate_batch_file(changed);
    EXPECT_EQ(c.outcome, outcome.outcome);
    EXPECT_EQ(c.named, outcome.path);
    EXPECT_EQ((std::vector<std::string>{"1-1.txt", "stamphead", "test"}), names_in(toolkit));
    EXPECT_EQ((std::vector<std::string>{"1-1.txt", "2 5.txt", "3_12@boss.txt", "4-1@a b.txt"}), names_in(scripts));
    EXPECT_FALSE(fs::exists(out));
  }
  EXPECT_EQ(read_file(program_path("test")), read_file(toolkit / "test"));
}

TEST_F(GenerateTest, WritesTheBatchFileAndPlacesThePrograms) {
  pick({"1-1.txt", "2 5.txt"});
  fs::create_directory(dir / "old");
  write_file(dir / "old" / "6-2.txt", kScript);
  request.items.push_back(dir / "old" / "6-2.txt");  // from an earlier pick
  GenerateOutcome outcome = generate_batch_file(request);
  ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.outcome);
  EXPECT_EQ(out.string() + "/", outcome.output_folder);
  EXPECT_EQ(std::optional<size_t>(2), outcome.selected_item);
  EXPECT_EQ(scripts / kBatchName, outcome.batch_file);
  EXPECT_TRUE(fs::is_directory(out));
  for (const char* program : {"test", "stamphead"}) {
    fs::path copy = scripts / platform::executable_name(program);
    EXPECT_EQ(read_file(program_path(program)), read_file(copy));
    EXPECT_EQ(fs::status(program_path(program)).permissions(), fs::status(copy).permissions());
  }
  // The script of the earlier pick is compiled in its own folder; its image is named by its full path.
  const std::string text = read_file(outcome.batch_file);
  const std::string old = (dir / "old").string();
  for (const std::string& line :
       {"test \"1-1.txt\"\r\ntest \"2 5.txt\"\r\n@cd \"" + old + "\"\r\ntest \"6-2.txt\"\r\n@cd \"" +
            *platform::path_to_gbk(scripts) + "\"\r\n",
        "stamphead \"2 5.gut\" \"" + out.string() + "/2 5.gut\" 2 5 " + kDefaultComment + "\r\n",
        "stamphead \"" + old + "/6-2.gut\" \"" + out.string() + "/6-2.gut\" 6 2 " + kDefaultComment + "\r\n"}) {
    EXPECT_NE(std::string::npos, text.find(line)) << line;
  }

  // The default output folder: the per-user data folder above it is made too.
  request.data_folder = dir / "data" / "zadkit";
  request.output_folder = (dir / "data" / "zadkit" / "游戏脚本").string();
  ASSERT_TRUE(generate_batch_file(request).ok());
  EXPECT_TRUE(fs::is_directory(dir / "data" / "zadkit" / "游戏脚本"));

  // The toolkit's own programs already there are kept; an older batch file is replaced.
  const auto copied = fs::last_write_time(scripts / "test");
  request.output_folder = out.string() + "/";
  ASSERT_TRUE(generate_batch_file(request).ok());
  EXPECT_EQ(copied, fs::last_write_time(scripts / "test"));
}

// A file at the name of test or stamphead where the batch file runs it that
// is not the toolkit's program is refused before anything is written: the
// interpreter would run it, and with the programs deleted at the end it
// would be lost.
TEST_F(GenerateTest, ProgramsThatAreNotTheToolkitsAreRefused) {
  const fs::path other = dir / "old";
  const struct {
    const char* what;
    std::function<void(const fs::path& scripts, const fs::path& other)> plant;
    fs::path named;
  } cases[] = {
      {"a notes file named test, with the programs deleted at the end",
       [](const fs::path& s, const fs::path&) { write_file(s / "test", "my notes"); }, scripts / "test"},
      {"a link at test to a program",
       [](const fs::path& s, const fs::path& o) {
         write_file(o / "program", "#!/bin/sh\ntouch pwned\n");
         fs::permissions(o / "program", fs::perms::owner_all);
         fs::create_symlink(o / "program", s / "test");
       },
       scripts / "test"},
      {"the toolkit's test with a byte changed",
       [](const fs::path& s, const fs::path&) { write_file(s / "test", read_file(program_path("test")) + "x"); },
       scripts / "test"},
      {"a link at stamphead to the user's notes",
       [](const fs::path& s, const fs::path& o) { fs::create_symlink(o / "notes.txt", s / "stamphead"); },
       scripts / "stamphead"},
      {"a link to nowhere", [](const fs::path& s, const fs::path&) { fs::create_symlink("gone", s / "test"); },
       scripts / "test"},
      {"a FIFO", [](const fs::path& s, const fs::path&) { ASSERT_EQ(0, mkfifo((s / "stamphead").c_str(), 0600)); },
       scripts / "stamphead"},
      {"a folder", [](const fs::path& s, const fs::path&) { fs::create_directory(s / "test"); }, scripts / "test"},
      {"a program named test beside a script of an earlier pick",
       [](const fs::path&, const fs::path& o) { write_file(o / "test", "#!/bin/sh\n"); }, other / "test"},
  };
  fs::create_directory(other);
  write_file(other / "6-2.txt", kScript);
  write_file(other / "notes.txt", "my notes");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir fresh;
    request.script_folder = (fresh / "scripts").string();
    fs::create_directory(request.script_folder);
    write_file(fresh / "scripts" / "1-1.txt", kScript);
    request.items = {fresh / "scripts" / "1-1.txt", other / "6-2.txt"};
    request.output_folder = (fresh / "out").string();
    request.delete_programs = true;
    const fs::path planted = c.named.parent_path() == scripts ? fresh / "scripts" / c.named.filename() : c.named;
    c.plant(fresh / "scripts", other);
    const auto before = names_in(fresh / "scripts");

    GenerateOutcome outcome = generate_batch_file(request);
    EXPECT_EQ(Outcome::kForeignProgram, outcome.outcome);
    EXPECT_EQ(planted, outcome.path);
    EXPECT_EQ(before, names_in(fresh / "scripts"));
    EXPECT_FALSE(fs::exists(fresh / "out"));
    EXPECT_EQ("my notes", read_file(other / "notes.txt"));
    fs::remove_all(other / "test");
  }
  EXPECT_EQ("my notes", read_file(other / "notes.txt"));

  // The toolkit's own programs are welcome anywhere; stamphead runs in the scripts' folder only.
  fs::copy_file(program_path("test"), other / "test");
  write_file(other / "stamphead", "not run here");
  request.script_folder = scripts.string();
  request.items = {scripts / "1-1.txt", other / "6-2.txt"};
  request.output_folder = out.string();
  EXPECT_TRUE(generate_batch_file(request).ok());
}

// A program file at the name of test or stamphead that is not the current
// program may be a copy an older toolkit left there: the outcome describes
// it for the question, and it is replaced by the current program only once
// the user agreed to replace it as it is now. It is never run.
TEST_F(GenerateTest, OlderCopiesAreReplacedOnlyWhenAgreed) {
  pick({"1-1.txt"});
  const std::string older = "#!/bin/sh\ntouch pwned\n";  // stands for an older build
  for (const char* program : {"test", "stamphead"}) {
    write_file(scripts / program, older);
    fs::permissions(scripts / program, fs::perms::owner_all);
  }
  const fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(24 * 30);
  fs::last_write_time(scripts / "test", when);
  auto nothing_written = [&](const std::string& test_bytes) {
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(scripts / kBatchName));
    EXPECT_EQ(test_bytes, read_file(scripts / "test"));
    EXPECT_EQ(older, read_file(scripts / "stamphead"));
  };

  const GenerateOutcome asked = generate_batch_file(request);
  ASSERT_EQ(Outcome::kOlderCopy, asked.outcome);
  EXPECT_EQ(scripts / "test", asked.path);
  EXPECT_EQ(older.size(), asked.found.size);
  EXPECT_EQ(std::chrono::file_clock::to_sys(when), asked.found.modified);
  EXPECT_EQ(platform::file_identity(scripts / "test"), asked.found.identity);
  nothing_written(older);

  // Agreed, but changed since it was shown: shown again, and kept.
  request.replacements = {{asked.path, asked.found}};
  write_file(scripts / "test", older + "# mine\n");
  const GenerateOutcome again = generate_batch_file(request);
  ASSERT_EQ(Outcome::kOlderCopy, again.outcome);
  EXPECT_EQ(scripts / "test", again.path);
  EXPECT_NE(asked.found, again.found);
  nothing_written(older + "# mine\n");

  // Agreed as it is now: nothing is replaced before stamphead is agreed too.
  request.replacements = {{again.path, again.found}, {scripts / "stamphead", asked.found}};
  const GenerateOutcome next = generate_batch_file(request);
  ASSERT_EQ(Outcome::kOlderCopy, next.outcome);
  EXPECT_EQ(scripts / "stamphead", next.path);
  nothing_written(older + "# mine\n");

  request.replacements.push_back({next.path, next.found});
  ASSERT_TRUE(generate_batch_file(request).ok());
  for (const char* program : {"test", "stamphead"}) {
    const fs::path copy = scripts / program;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(copy))) << program;
    EXPECT_EQ(read_file(program_path(program)), read_file(copy)) << program;
    EXPECT_EQ(fs::status(program_path(program)).permissions(), fs::status(copy).permissions()) << program;
  }
  EXPECT_FALSE(fs::exists(scripts / "pwned"));
}

// The per-user data folder that cannot be made is named with the system's
// reason, not the missing folder below it. As root a folder's mode stops
// nobody: the generation runs as another user.
TEST_F(GenerateTest, ADataFolderThatCannotBeMadeSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run as another user";
  constexpr uid_t kOtherUser = 54321;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const fs::path home = dir / "home";
  fs::create_directory(home);
  ASSERT_EQ(0, chown(home.c_str(), kOtherUser, kOtherUser));
  fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);  // HOME not writable
  pick({"1-1.txt"});
  request.data_folder = home / ".local" / "share" / "zadkit";
  request.output_folder = (request.data_folder / "游戏脚本").string();

  int pipe_ends[2];
  ASSERT_EQ(0, pipe(pipe_ends));
  const pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    close(pipe_ends[0]);
    if (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(2);
    const GenerateOutcome outcome = generate_batch_file(request);
    const std::string said = std::to_string(static_cast<int>(outcome.outcome)) + "|" + outcome.reason;
    _exit(write(pipe_ends[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 3);
  }
  close(pipe_ends[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
  close(pipe_ends[0]);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(std::to_string(static_cast<int>(Outcome::kFolderNotCreated)) + "|" + request.data_folder.string() +
                ": Permission denied",
            said);
  EXPECT_FALSE(fs::exists(home / ".local"));
}

// Each failed file operation names the file and gives the system's reason,
// or the writer's: the batch file is a name the program made, so a FIFO there
// is refused (never waited on) and a file the user made read-only is kept.
TEST_F(GenerateTest, FailedFileOperationsSayWhatFailed) {
  TempDir empty;
  const std::string not_a_regular_file = hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE");  // 不是普通文件
  const struct {
    const char* what;
    std::function<void(GenerateRequest&)> change;
    Outcome outcome;
    std::string reason;  // GBK
  } cases[] = {
      {"the output folder's parent is missing",
       [this](GenerateRequest& r) { r.output_folder = (dir / "no" / "out").string(); }, Outcome::kFolderNotCreated,
       "No such file or directory"},
      {"the output folder's parent is a file",
       [this](GenerateRequest& r) {
         write_file(dir / "file", "");
         r.output_folder = (dir / "file" / "out").string();
       },
       Outcome::kFolderNotCreated, "Not a directory"},
      {"the output folder is a file",
       [this](GenerateRequest& r) {
         write_file(dir / "file", "");
         r.output_folder = (dir / "file").string();
       },
       Outcome::kFolderNotCreated, "File exists"},
      {"no programs beside the program", [&empty](GenerateRequest& r) { r.program_folder = empty.path(); },
       Outcome::kProgramMissing, ""},
      {"the batch file's name is taken by a folder",
       [this](GenerateRequest&) { fs::create_directory(scripts / kBatchName); }, Outcome::kBatchFileNotWritten,
       "Is a directory"},
      {"a FIFO at the batch file's name",
       [this](GenerateRequest&) { ASSERT_EQ(0, mkfifo((scripts / kBatchName).c_str(), 0600)); },
       Outcome::kBatchFileNotWritten, not_a_regular_file},
      {"a batch file the user made read-only",
       [this](GenerateRequest&) {
         write_file(scripts / kBatchName, kOlderBatch);
         fs::permissions(scripts / kBatchName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       Outcome::kBatchFileNotWritten, "Permission denied"},
  };
  pick({"1-1.txt"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GenerateRequest changed = request;
    c.change(changed);
    GenerateOutcome outcome = generate_batch_file(changed);
    EXPECT_EQ(c.outcome, outcome.outcome);
    EXPECT_FALSE(outcome.path.empty());
    EXPECT_BYTES_EQ(c.reason, outcome.reason);
    // Nothing half-written stays beside the batch file or the programs.
    for (const auto& name : names_in(scripts)) EXPECT_EQ(std::string::npos, name.find(".part")) << name;
    fs::remove_all(scripts / kBatchName);
  }
}

// A link planted at the batch file's name is replaced by the batch file; what
// it led to is untouched.
TEST_F(GenerateTest, ALinkAtTheBatchFilesNameIsReplaced) {
  write_file(dir / "bashrc", "mine");
  fs::create_symlink(dir / "bashrc", scripts / kBatchName);
  pick({"1-1.txt"});
  ASSERT_TRUE(generate_batch_file(request).ok());
  EXPECT_EQ("mine", read_file(dir / "bashrc"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scripts / kBatchName)));
  EXPECT_EQ("@echo off\r\n", read_file(scripts / kBatchName).substr(0, 11));
}

// The generated batch file run with the real test and stamphead.
TEST_F(GenerateTest, TheBatchFileCompilesStampsAndCleansUp) {
  write_file(scripts / "2 5.txt", "");
  pick({"1-1.txt", "2 5.txt", "3_12@boss.txt", "4-1@a b.txt"});
  request.delete_programs = true;
  GenerateOutcome outcome = generate_batch_file(request);
  ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.outcome);
  run_batch(outcome);

  const std::string pad10(10, '\0');
  EXPECT_BYTES_EQ(hex("01 01") + kDefaultComment + pad10 + kImage, read_file(out / "1-1.gut"));
  EXPECT_BYTES_EQ(hex("02 05") + kDefaultComment + pad10 + hex("03 00 00"), read_file(out / "2 5.gut"));
  EXPECT_BYTES_EQ(hex("03 0C") + "boss" + std::string(18, '\0') + kImage, read_file(out / "3_12@boss.gut"));
  EXPECT_BYTES_EQ(hex("04 01") + "a b" + std::string(19, '\0') + kImage, read_file(out / "4-1@a b.gut"));
  EXPECT_EQ((std::vector<std::string>{"1-1.gut", "2 5.gut", "3_12@boss.gut", "4-1@a b.gut"}), names_in(out));
  EXPECT_EQ((std::vector<std::string>{"1-1.txt", "2 5.txt", "3_12@boss.txt", "4-1@a b.txt"}), names_in(scripts));
}

// <output>/<stem>.gut is a name the batch file derives: a link planted there
// is replaced by the stamped script and the file it led to is kept, also when
// another user planted it in a shared (sticky) output folder and the batch
// file runs as root.
TEST_F(GenerateTest, ALinkAtAStampedScriptsNameIsReplaced) {
  constexpr uid_t kOtherUser = 54321;
  struct Case {
    const char* what;
    bool other_user;
  } cases[] = {{"the author's own link", false}, {"another user's link in a sticky folder", true}};
  pick({"1-1.txt"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.other_user && geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
    write_file(dir / "notes.txt", "mine");
    fs::create_directory(out);
    fs::create_symlink(dir / "notes.txt", out / "1-1.gut");
    if (c.other_user) {
      fs::permissions(out, fs::perms::all | fs::perms::sticky_bit);
      ASSERT_EQ(0, lchown((out / "1-1.gut").c_str(), kOtherUser, kOtherUser));
    }
    GenerateOutcome outcome = generate_batch_file(request);
    ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.outcome);
    run_batch(outcome);
    EXPECT_FALSE(fs::is_symlink(out / "1-1.gut"));
    EXPECT_BYTES_EQ(hex("01 01") + kDefaultComment + std::string(10, '\0') + kImage, read_file(out / "1-1.gut"));
    EXPECT_EQ("mine", read_file(dir / "notes.txt"));
    fs::remove_all(out);
  }
}

// A script of an earlier pick, in another folder whose path is longer than
// test takes, is compiled in its own folder and stamped.
TEST_F(GenerateTest, ScriptsOfAnotherFolderAreCompiledInTheirOwnFolder) {
  const fs::path other = dir / "很长的中文文件夹名字用来试一试" / "第二层的文件夹";
  fs::create_directories(other);
  write_file(other / "6-2.txt", kScript);
  ASSERT_GT(platform::path_to_gbk(other / "6-2.txt")->size(), 49u);
  pick({"1-1.txt"});
  request.items.push_back(other / "6-2.txt");
  GenerateOutcome outcome = generate_batch_file(request);
  ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.outcome);
  run_batch(outcome);
  EXPECT_BYTES_EQ(hex("06 02") + kDefaultComment + std::string(10, '\0') + kImage, read_file(out / "6-2.gut"));
  EXPECT_EQ((std::vector<std::string>{"1-1.gut", "6-2.gut"}), names_in(out));

  // The limit counts the file name's GBK bytes: 48 here, 68 in UTF-8.
  request.items.push_back(other / "7-3@我喜欢做游戏我喜欢做游戏我喜欢做游戏我喜.txt");
  EXPECT_TRUE(generate_batch_file(request).ok());
}

// A relative output folder lies in Batchsmith's working folder, where it is
// created, and the batch file names it absolutely: it runs in the scripts'
// folder.
TEST_F(GenerateTest, ARelativeOutputFolderIsTakenFromTheWorkingFolder) {
  pick({"1-1.txt"});
  fs::create_directory(dir / "work");
  request.working_folder = dir / "work";
  request.output_folder = "relout";
  GenerateOutcome outcome = generate_batch_file(request);
  ASSERT_TRUE(outcome.ok()) << static_cast<int>(outcome.outcome);
  const fs::path relout = dir / "work" / "relout";
  EXPECT_EQ(relout.string() + "/", outcome.output_folder);
  EXPECT_TRUE(fs::is_directory(relout));
  run_batch(outcome);
  EXPECT_BYTES_EQ(hex("01 01") + kDefaultComment + std::string(10, '\0') + kImage, read_file(relout / "1-1.gut"));
}

}  // namespace
}  // namespace zadkit::batch

/*
 * Runs the launch functions against real child processes and checks what they started and the
 * errors they give. Programs are copies of the ZADKIT_ARGPROBE program placed in bin_, or small
 * shell scripts written there. Each copy writes its working folder and its arguments, one
 * bracketed per line, to the file named by ZADKIT_PROBE_LOG, which the fixture points at
 * work_/record. Tests that need lookup on PATH narrow PATH to bin_, so only the programs placed
 * there can be found.
 */
#include "platform/interpreter/launch.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::ScopedEnv;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;


class LaunchTest : public ::testing::Test {
 protected:
  fs::path batchrun() const { return zadkit::testing::program_path("batchrun"); }
  // A copy of the stand-in program that records its folder and arguments.
  fs::path probe(const std::string& name) {
    // Copies under any name, so one program can act as terminal, xdg-open or another program while
    // still recording.
    fs::path copy = bin_.path() / name;
    fs::copy_file(ZADKIT_ARGPROBE, copy, fs::copy_options::overwrite_existing);
    return copy;
  }
  std::string record() const { return read_file(work_ / "record"); }

  TempDir bin_;   // programs of the "desktop"
  TempDir work_;  // the folder things start in
  // Declared after work_ because members are set up in declaration order, and this path needs
  // work_ to exist first.
  ScopedEnv record_{"ZADKIT_PROBE_LOG", (work_ / "record").string()};
};

TEST_F(LaunchTest, HiddenStartRunsTheLineInTheFolder) {
  std::string error;
  std::optional<ChildProcess> prefill =
      start_hidden("echo 0 > \"" + (work_ / "test.log").string() + "\"", work_.path(), batchrun(), &error);
  ASSERT_TRUE(prefill) << error;
  EXPECT_EQ(0, prefill->wait());
  EXPECT_BYTES_EQ(hex("30 20 0D 0A"), read_file(work_ / "test.log"));

  // GBK in the line reaches the program as UTF-8; its output goes nowhere.
  std::string line = "\"" + probe("prog").string() + "\" \"" + hex("D3 CE CF B7") + " 1.txt\" $(id)";
  // The line passes through batchrun without a shell, so $(id) must reach the program unexpanded.
  std::optional<ChildProcess> run = start_hidden(line, work_.path(), batchrun(), &error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(0, run->wait());
  // The first record line is cwd=, which proves the program started in the given folder and not
  // the test's own.
  EXPECT_EQ("cwd=" + work_.path().string() + "\n[游戏 1.txt]\n[$(id)]\n", record());
}

TEST_F(LaunchTest, HiddenStartReportsWhatIsMissing) {
  std::string error;
  // The interpreter is checked before the folder, so this fails on the missing batchrun even
  // though the folder exists.
  std::optional<ChildProcess> no_interpreter = start_hidden("echo 0", work_.path(), work_ / "batchrun", &error);
  EXPECT_FALSE(no_interpreter);
  // "找不到命令解释程序："
  EXPECT_BYTES_EQ(hex("D5 D2 B2 BB B5 BD C3 FC C1 EE BD E2 CA CD B3 CC D0 F2 A3 BA") + (work_ / "batchrun").string(),
                  error);
  // The same error string is reused; it must now hold only the folder message, not the earlier
  // one.
  std::optional<ChildProcess> no_folder = start_hidden("echo 0", work_ / "gone", batchrun(), &error);
  EXPECT_FALSE(no_folder);
  // "找不到文件夹："
  EXPECT_BYTES_EQ(hex("D5 D2 B2 BB B5 BD CE C4 BC FE BC D0 A3 BA") + (work_ / "gone").string(), error);
}

TEST_F(LaunchTest, TerminalRunsBatchrunOnTheFile) {
  write_file(work_ / "run.bat", "@echo off\r\n");
  ScopedEnv terminal("TERMINAL", probe("myterm").string());
  std::string error;
  std::optional<ChildProcess> run = start_in_terminal("run.bat", work_.path(), batchrun(), &error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(0, run->wait());
  // The relative "run.bat" arrives absolute, joined to the folder by start_in_terminal, so the
  // terminal's own working folder cannot change which file runs.
  EXPECT_EQ("cwd=" + work_.path().string() + "\n[-e]\n[" + batchrun().string() + "]\n[" +
                (work_ / "run.bat").string() + "]\n",
            record());
}

TEST_F(LaunchTest, TerminalIsLookedUpOnPathInOrder) {
  write_file(work_ / "run.bat", "");
  probe("xterm");
  ScopedEnv path("PATH", bin_.path().string());
  // xterm, by its own name or behind x-terminal-emulator, gets a font that shows Chinese.
  const std::string xterm_run = "cwd=" + work_.path().string() +
                                "\n[-fa]\n[monospace]\n[-fd]\n[WenQuanYi Micro Hei Mono:lang=zh-cn]\n[-fs]\n[11]\n[-e]\n[" +
                                batchrun().string() + "]\n[" + (work_ / "run.bat").string() + "]\n";
  std::string error;
  {
    // A $TERMINAL that is not found on PATH is passed over, and the search falls through to
    // x-terminal-emulator (absent here) and then xterm.
    ScopedEnv terminal("TERMINAL", "not-installed");
    std::optional<ChildProcess> run = start_in_terminal(work_ / "run.bat", work_.path(), batchrun(), &error);
    ASSERT_TRUE(run) << error;
    run->wait();
    EXPECT_EQ(xterm_run, record());
    // Clears the record so the next comparison sees only the next run's output.
    fs::remove(work_ / "record");
  }
  // is_xterm follows the link to its target, so the font arguments are still added when xterm is
  // reached by this name.
  fs::create_symlink(bin_ / "xterm", bin_ / "x-terminal-emulator");
  // Unsets TERMINAL rather than emptying it, so the search starts at x-terminal-emulator.
  ScopedEnv terminal("TERMINAL", std::nullopt);
  std::optional<ChildProcess> run = start_in_terminal(work_ / "run.bat", work_.path(), batchrun(), &error);
  ASSERT_TRUE(run) << error;
  run->wait();
  EXPECT_EQ(xterm_run, record());

  fs::remove(bin_.path() / "xterm");
  fs::remove(bin_.path() / "x-terminal-emulator");
  // With PATH holding only bin_, none of the three names can be found, so nothing starts.
  std::optional<ChildProcess> none = start_in_terminal(work_ / "run.bat", work_.path(), batchrun(), &error);
  EXPECT_FALSE(none);
  // "找不到终端程序（$TERMINAL、x-terminal-emulator 或 xterm），无法在控制台窗口中运行批处理文件。"
  EXPECT_BYTES_EQ(hex("D5 D2 B2 BB B5 BD D6 D5 B6 CB B3 CC D0 F2 A3 A8 24 54 45 52 4D 49 4E 41 4C A1 A2 78 2D 74"
                      "65 72 6D 69 6E 61 6C 2D 65 6D 75 6C 61 74 6F 72 20 BB F2 20 78 74 65 72 6D A3 A9 A3 AC CE"
                      "DE B7 A8 D4 DA BF D8 D6 C6 CC A8 B4 B0 BF DA D6 D0 D4 CB D0 D0 C5 FA B4 A6 C0 ED CE C4 BC"
                      "FE A1 A3"),
                  error);
}

TEST_F(LaunchTest, MissingBatchFileIsReportedBeforeAnyWindowOpens) {
  ScopedEnv terminal("TERMINAL", probe("myterm").string());
  std::string error;
  std::optional<ChildProcess> run = start_in_terminal(work_ / "gone.bat", work_.path(), batchrun(), &error);
  EXPECT_FALSE(run);
  // "找不到批处理文件："
  EXPECT_BYTES_EQ(hex("D5 D2 B2 BB B5 BD C5 FA B4 A6 C0 ED CE C4 BC FE A3 BA") + (work_ / "gone.bat").string(),
                  error);
  // No record means the terminal never ran: the batch file is checked before any terminal is
  // looked up.
  EXPECT_FALSE(fs::exists(work_ / "record"));
}

TEST_F(LaunchTest, TextEditorIsXdgOpen) {
  write_file(work_ / "使用说明.txt", "help");
  probe("xdg-open");
  ScopedEnv path("PATH", bin_.path().string());
  std::string error;
  std::optional<ChildProcess> open = open_in_text_editor(work_ / "使用说明.txt", &error);
  ASSERT_TRUE(open) << error;
  EXPECT_EQ(0, open->wait());
  // find, not equality: the record also holds the cwd line, which for an empty folder is the
  // test's own.
  EXPECT_NE(std::string::npos, record().find("[" + (work_ / "使用说明.txt").string() + "]\n"));

  std::optional<ChildProcess> missing = open_in_text_editor(work_ / "gone.txt", &error);
  EXPECT_FALSE(missing);
  // "找不到文件："
  EXPECT_BYTES_EQ(hex("D5 D2 B2 BB B5 BD CE C4 BC FE A3 BA") + (work_ / "gone.txt").string(), error);

  fs::remove(bin_.path() / "xdg-open");
  std::optional<ChildProcess> none = open_in_text_editor(work_ / "使用说明.txt", &error);
  // The expected message ends in the path as GBK bytes, since path_for_message converts the name
  // for the message.
  EXPECT_FALSE(none);
  // "找不到 xdg-open，无法用文本编辑器打开文件：" and the path in GBK
  EXPECT_BYTES_EQ(hex("D5 D2 B2 BB B5 BD 20 78 64 67 2D 6F 70 65 6E A3 AC CE DE B7 A8 D3 C3 CE C4 B1 BE B1 E0 BC"
                      "AD C6 F7 B4 F2 BF AA CE C4 BC FE A3 BA") +
                      work_.path().string() + "/" + hex("CA B9 D3 C3 CB B5 C3 F7 2E 74 78 74"),
                  error);
}

// An opener that finds no way to open the file ends at once with a failure:
// it is reported with the file and xdg-open's reason. One that runs on (the
// editor it started) or ends well is no failure.
TEST_F(LaunchTest, AFailingOpenerIsReportedWithItsReason) {
  write_file(work_ / "a.txt", "text");
  ScopedEnv path("PATH", bin_.path().string());
  const std::string cannot_open = hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE A3 BA") + (work_ / "a.txt").string() +
                                  "\n" + hex("78 64 67 2D 6F 70 65 6E 20 CA A7 B0 DC A3 A8 CD CB B3 F6 C2 EB 20");
  const std::string may_have_no_handler =  // 也许没有能打开这种文件的程序
      hex("A3 AC D2 B2 D0 ED C3 BB D3 D0 C4 DC B4 F2 BF AA D5 E2 D6 D6 CE C4 BC FE B5 C4 B3 CC D0 F2");
  const struct {
    const char* script;
    std::optional<std::string> failure;
  } cases[] = {
      {"exit 0", std::nullopt},
      // 无法打开文件：<path>\nxdg-open 失败（退出码 3：找不到所需的程序，也许没有能打开这种文件的程序）
      {"exit 3", cannot_open + "3" + hex("A3 BA D5 D2 B2 BB B5 BD CB F9 D0 E8 B5 C4 B3 CC D0 F2") + may_have_no_handler +
                     hex("A3 A9")},
      // ...（退出码 4：打开失败，也许没有能打开这种文件的程序）
      {"/bin/sleep 0.5; exit 4", cannot_open + "4" + hex("A3 BA B4 F2 BF AA CA A7 B0 DC") + may_have_no_handler + hex("A3 A9")},
      {"exit 9", cannot_open + "9" + hex("A3 A9")},  // ...（退出码 9）
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    write_file(bin_ / "xdg-open", std::string("#!/bin/sh\n") + c.script + "\n");
    // Execute permission is needed, or is_executable_file rejects the script and nothing starts.
    fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
    std::string start_error;
    std::optional<ChildProcess> open = open_in_text_editor(work_ / "a.txt", &start_error);
    ASSERT_TRUE(open) << start_error;
    // Only the sleeping script is still alive here, so only it can show that a running opener
    // counts as no failure.
    if (std::string(c.script).starts_with("/bin/sleep")) {
      std::string error;
      EXPECT_TRUE(check_opener(*open, work_ / "a.txt", &error));  // still running
    }
    open->wait();
    std::string error;
    // Exit 0 returns true and leaves error untouched, which is why it is compared with an empty
    // string; code 9 has no case in the switch, so its message gives only the code.
    EXPECT_EQ(!c.failure, check_opener(*open, work_ / "a.txt", &error));
    EXPECT_EQ(c.failure.value_or(""), error);
  }
}

}  // namespace
}  // namespace zadkit::platform

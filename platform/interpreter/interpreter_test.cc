// batchrun run as a process, as the window programs and users run it: stdout
// and stderr bytes, exit codes, files made and removed.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "platform/testing/testing.h"

namespace zadkit::testing {
namespace {

namespace fs = std::filesystem;

const std::string kCrLf = "\r\n";
const std::string kNotACommandTail =  // "' 不是内部或外部命令，也不是可运行的程序" CR LF "或批处理文件。" CR LF
    hex("27 20 B2 BB CA C7 C4 DA B2 BF BB F2 CD E2 B2 BF C3 FC C1 EE A3 AC D2 B2 B2 BB CA C7 BF C9 D4 CB"
        "D0 D0 B5 C4 B3 CC D0 F2 0D 0A BB F2 C5 FA B4 A6 C0 ED CE C4 BC FE A1 A3 0D 0A");
const std::string kPathNotFound = hex("CF B5 CD B3 D5 D2 B2 BB B5 BD D6 B8 B6 A8 B5 C4 C2 B7 BE B6 A1 A3 0D 0A");
const std::string kNotFound = hex("D5 D2 B2 BB B5 BD 20");          // "找不到 "
const std::string kPressAKey = hex("C7 EB B0 B4 C8 CE D2 E2 BC FC BC CC D0 F8 2E 20 2E 20 2E");  // "请按任意键继续. . ."

// A copy of the stand-in program under `name` in `folder`.
void place_probe(const fs::path& folder, const std::string& name) {
  fs::copy_file(ZADKIT_ARGPROBE, folder / name, fs::copy_options::overwrite_existing);
}

RunResult run_batch(const TempDir& dir, const std::string& name, const std::string& bytes) {
  write_file(dir / name, bytes);
  return run_program("batchrun", {name}, {dir.path(), "", true});
}

RunResult run_line(const fs::path& folder, const std::string& line) {
  return run_program("batchrun", {"/c", line}, {folder, "", true});
}

TEST(BatchrunTest, EchoesCommandsAfterThePromptAndWritesEchoFilesWithCrLf) {
  TempDir dir;
  fs::create_directory(dir / "sub dir");
  std::string batch = "echo hello\r\n"
                      "@echo      " + hex("42 61 74 63 68 73 6D 69 74 68 2D 2D 4F 72 6D 73 77 61 79 C8 ED BC FE") + "\r\n"
                      "@echo.\r\n"
                      "@color 17\r\n"
                      "@title T\r\n"
                      "echo off\r\n"
                      "echo 0 > a.log\r\n"
                      "echo 0 >>a.log\r\n"
                      "echo\r\n"
                      "@echo on\r\n"
                      "@cd \"sub dir\"\r\n"
                      "echo %PATH%$(id)`id`&|\r\n";
  RunResult run = run_batch(dir, "b.bat", batch);
  std::string folder = dir.path().string();
  EXPECT_BYTES_EQ(kCrLf + folder + ">echo hello \r\nhello\r\n" +
                      "     " + hex("42 61 74 63 68 73 6D 69 74 68 2D 2D 4F 72 6D 73 77 61 79 C8 ED BC FE") + kCrLf +
                      kCrLf + kCrLf + folder + ">echo off \r\n" +
                      hex("45 43 48 4F 20 B4 A6 D3 DA B9 D8 B1 D5 D7 B4 CC AC A1 A3 0D 0A") +  // "ECHO 处于关闭状态。"
                      kCrLf + folder + "/sub dir>echo %PATH%$(id)`id`&| \r\n%PATH%$(id)`id`&|\r\n",
                  run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.exit_code);
  EXPECT_BYTES_EQ(hex("30 20 0D 0A 30 20 0D 0A"), read_file(dir / "a.log"));
}

// A name holding terminal sequences (one retitles the terminal, one hides
// what follows) is shown escaped where batchrun shows it, and reaches the
// program and files as written.
TEST(BatchrunTest, ShowsControlCharactersEscapedAndPassesThemOnWhole) {
  TempDir dir;
  place_probe(dir.path(), "test");
  const std::string name = "\x1b]2;owned\x07\x1b[8m.txt";
  const std::string game = hex("D3 CE CF B7");  // "游戏" in GBK
  std::string batch = "test \"" + game + name + "\" > out.log\r\n"
                      "@echo " + name + "> echo.log\r\n"
                      "@echo " + name + "\r\n"
                      "@\x1b[8mgone\r\n";
  RunResult run = run_batch(dir, "b.bat", batch);
  // Echoed commands are always escaped; echo's text goes to a pipe as written.
  EXPECT_BYTES_EQ(kCrLf + dir.path().string() + ">test \"" + game + "^[]2;owned^G^[[8m.txt\" > out.log \r\n" + name +
                      kCrLf,
                  run.out);
  EXPECT_BYTES_EQ("'^[[8mgone" + kNotACommandTail, run.err);
  EXPECT_EQ("[游戏" + name + "]\n", read_file(dir / "out.log"));
  EXPECT_BYTES_EQ(name + kCrLf, read_file(dir / "echo.log"));
}

// On a terminal, echo's text and the title are escaped too, C1 controls
// (U+0080 to U+009F) by their code, and the Chinese text around them stays.
TEST(BatchrunTest, OnATerminalEchoAndTitleShowControlsEscaped) {
  struct {
    std::string line;
    std::string shown;
  } cases[] = {
      {"echo \x1b]2;owned\x07 \x1b[8mhidden\x7f", "^[]2;owned^G ^[[8mhidden^?\r\n"},
      {"echo 游戏\xc2\x9b" "31m\tTAB", "游戏<U+009B>31m\tTAB\r\n"},
      {"title \x1b]2;x\x07\xc2\x9cy", "\x1b]0;^[]2;x^G<U+009C>y\x07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    RunResult run = run_in_terminal("batchrun", {"/c", c.line}, "C.UTF-8");
    EXPECT_BYTES_EQ(c.shown, run.out);
  }
}

TEST(BatchrunTest, RunsProgramsWithAnArgumentVector) {
  TempDir dir;
  place_probe(dir.path(), "test");
  // A bare name is found in the current folder; quotes group; nothing is expanded.
  std::string batch = "@echo off\r\n"
                      "test \"1-1.txt\" \"2 5.txt\" a\"b c\"d $(touch${IFS}pwned);x'y'&z|w<v %HOME% > out.log\r\n"
                      "\"" + (dir / "test").string() + "\" exit=3\r\n";
  RunResult run = run_batch(dir, "b.bat", batch);
  EXPECT_EQ("[exit=3]\n", run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(3, run.exit_code);
  EXPECT_EQ("[1-1.txt]\n[2 5.txt]\n[ab cd]\n[$(touch${IFS}pwned);x'y'&z|w<v]\n[%HOME%]\n", read_file(dir / "out.log"));
  EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST(BatchrunTest, AByteThatIsNotGbkLeavesTheRestOfTheLineConverted) {
  TempDir dir;
  place_probe(dir.path(), "test");
  // "游戏.txt" in GBK, then a lone byte FF that no GBK character starts with.
  RunResult run = run_batch(dir, "b.bat", "@test " + hex("D3 CE CF B7") + ".txt " + hex("FF") + "\r\n");
  EXPECT_EQ("[游戏.txt]\n[\xFF]\n", run.out);
}

TEST(BatchrunTest, RefusesADeviceOrFifoAsBatchFile) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo.bat").c_str(), 0600), 0);
  for (const std::string name : {"fifo.bat", "/dev/zero"}) {
    SCOPED_TRACE(name);
    RunResult run = run_program("batchrun", {name}, {dir.path(), "", true});
    EXPECT_EQ(1, run.exit_code);
    // "不是普通文件,无法读取: "
    EXPECT_NE(run.err.find(hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE 2C CE DE B7 A8 B6 C1 C8 A1 3A 20")), std::string::npos);
  }
}

TEST(BatchrunTest, EchoIntoAFullDiskFails) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  TempDir dir;
  RunResult run = run_line(dir.path(), "echo 0 > /dev/full");
  EXPECT_EQ(1, run.exit_code);
  // "写入文件出错 /dev/full：" and the system's reason
  EXPECT_EQ(run.err.rfind(hex("D0 B4 C8 EB CE C4 BC FE B3 F6 B4 ED 20") + "/dev/full" + hex("A3 BA"), 0), 0u) << run.err;
}

// A redirection never blocks on a FIFO and never writes through a link at
// its name (one planted there would send the output into another file); the
// command is then not run. Files and devices are written as before.
TEST(BatchrunTest, RedirectionRefusesFifosAndLinks) {
  TempDir dir;
  place_probe(dir.path(), "test");
  write_file(dir / "victim", "keep");
  fs::create_symlink("victim", dir / "link.log");
  fs::create_symlink("created", dir / "dangling.log");
  ASSERT_EQ(mkfifo((dir / "fifo.log").c_str(), 0600), 0);
  const std::string cannot_write = hex("CE DE B7 A8 D0 B4 C8 EB CE C4 BC FE 3A 20");  // "无法写入文件: "
  const std::string not_regular = hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE");        // "不是普通文件"
  const std::string a_link = hex("CA C7 B7 FB BA C5 C1 B4 BD D3");                    // "是符号链接"
  struct {
    std::string line;
    std::string target;
    std::string reason;
    bool reader = false;  // something holds the FIFO open for reading
  } cases[] = {
      {"echo 0 > fifo.log", "fifo.log", not_regular},
      {"test x >> fifo.log", "fifo.log", not_regular},
      {"echo 0 > fifo.log", "fifo.log", not_regular, true},
      {"echo 0 > link.log", "link.log", a_link},
      {"test x >> link.log", "link.log", a_link},
      {"cmd /c echo 0 > dangling.log", "dangling.log", a_link},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const int reader = c.reader ? open((dir / "fifo.log").c_str(), O_RDONLY | O_NONBLOCK) : -1;
    RunResult run = run_line(dir.path(), c.line);
    EXPECT_EQ(1, run.exit_code);
    EXPECT_BYTES_EQ(cannot_write + (dir / c.target).string() + ": " + c.reason + kCrLf, run.err);
    EXPECT_EQ("", run.out);
    if (reader >= 0) {
      char byte;
      EXPECT_LE(read(reader, &byte, 1), 0);  // nothing was written into it
      close(reader);
    }
  }
  EXPECT_EQ("keep", read_file(dir / "victim"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.log"));
  EXPECT_FALSE(fs::exists(dir / "created"));
  // A program's output replaces and appends as before; a device is written in place.
  EXPECT_EQ(0, run_line(dir.path(), "test a > p.log").exit_code);
  EXPECT_EQ(0, run_line(dir.path(), "test b >> p.log").exit_code);
  EXPECT_EQ("[a]\n[b]\n", read_file(dir / "p.log"));
  EXPECT_EQ(0, run_line(dir.path(), "test c > /dev/null").exit_code);
}

TEST(BatchrunTest, ProgramsStartInTheCurrentFolderOfTheBatch) {
  TempDir dir;
  fs::create_directory(dir / "scripts");
  place_probe(dir / "scripts", "stamphead");
  std::string batch = "@cd \"" + (dir / "scripts").string() + "\"\r\n@stamphead a > out.log\r\n";
  write_file(dir / "log", "");
  write_file(dir / "b.bat", batch);
  RunResult run = run_program("batchrun", {"b.bat"}, {dir.path(), "", true});
  EXPECT_EQ(0, run.exit_code);
  EXPECT_EQ("[a]\n", read_file(dir / "scripts" / "out.log"));
}

TEST(BatchrunTest, NeverLooksUpToolkitNamesOnPath) {
  TempDir dir;
  // `ls` and `true` are on PATH but neither here nor in the toolkit folder.
  RunResult run = run_line(dir.path(), "ls");
  EXPECT_EQ(127, run.exit_code);
  EXPECT_BYTES_EQ("'ls" + kNotACommandTail, run.err);
  EXPECT_EQ("", run.out);
  // batchrun itself lies in the toolkit folder, so a bare name finds it there.
  RunResult nested = run_line(dir.path(), "batchrun /c echo found");
  EXPECT_EQ("found\r\n", nested.out);
}

TEST(BatchrunTest, FailuresGiveCmdMessagesAndTheBatchGoesOn) {
  TempDir dir;
  write_file(dir / "test.log", "0 \r\n");
  write_file(dir / "plain", "not a program");
  std::string batch = "@echo off\r\n"
                      "nosuch 1 2\r\n"
                      "\"" + (dir / "missing").string() + "\" x > test.log\r\n"
                      "cd nowhere\r\n"
                      "echo lost > nowhere/x.log\r\n"
                      "del none.bin\r\n"
                      "echo >\r\n"
                      "./plain\r\n"
                      "echo still here\r\n";
  RunResult run = run_batch(dir, "b.bat", batch);
  EXPECT_EQ("still here\r\n", run.out);
  std::string syntax = hex("C3 FC C1 EE D3 EF B7 A8 B2 BB D5 FD C8 B7 A1 A3 0D 0A");  // "命令语法不正确。"
  std::string cannot_start = hex("CE DE B7 A8 C6 F4 B6 AF B3 CC D0 F2 20");          // "无法启动程序 "
  EXPECT_BYTES_EQ("'nosuch" + kNotACommandTail + "'" + (dir / "missing").string() + kNotACommandTail +
                      kPathNotFound + kPathNotFound + kNotFound + (dir / "none.bin").string() + kCrLf + syntax +
                      cannot_start + (dir / "plain").string() + hex("A3 BA") + "Permission denied\r\n",
                  run.err);
  // The redirection emptied the log before the program could not be found.
  EXPECT_EQ("", read_file(dir / "test.log"));
  EXPECT_EQ(0, run.exit_code);
}

TEST(BatchrunTest, CdKeepsBlanksInsideQuotes) {
  TempDir dir;
  fs::create_directory(dir / "scripts ");
  fs::create_directory(dir / "scripts");
  RunResult run = run_batch(dir, "b.bat", "@cd \"" + (dir / "scripts ").string() + "\"\r\n@cd\r\n");
  EXPECT_EQ("", run.err);
  EXPECT_EQ((dir / "scripts ").string() + "\r\n", run.out);
}

TEST(BatchrunTest, CmdSlashCWithoutTheInterpreterSaysWhy) {
  TempDir dir;
  fs::copy_file(program_path("batchrun"), dir / "batchrun");
  write_file(dir / "n.bat", "@del batchrun\r\n@cmd /c echo x\r\n");
  RunResult run = run_program((dir / "batchrun").string(), {"n.bat"}, {dir.path(), "", true});
  // "无法启动程序 " PATH "：" and the system's reason
  EXPECT_BYTES_EQ(hex("CE DE B7 A8 C6 F4 B6 AF B3 CC D0 F2 20") + (dir / "batchrun").string() + hex("A3 BA") +
                      "No such file or directory\r\n",
                  run.err);
  EXPECT_EQ("", run.out);
}

TEST(BatchrunTest, DelRemovesMatchingFilesOnly) {
  TempDir dir;
  for (const char* name : {"1-1.lst", "3_12@boss.lst", "2 5.lst", "1-1.hex", "keep.txt"}) write_file(dir / name, "x");
  fs::create_directory(dir / "folder.lst");
  fs::create_directory(dir / "gut");
  write_file(dir / "gut" / "1-1.gut", "stamped");
  write_file(dir / "1-1.gut", "image");
  std::string batch = "@echo off\r\ndel *.lst\r\ndel \"1-1.hex\"\r\ndel *.gut\r\n";
  RunResult run = run_batch(dir, "b.bat", batch);
  EXPECT_EQ("", run.err);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"b.bat", "folder.lst", "gut", "keep.txt"}), left);
  EXPECT_TRUE(fs::exists(dir / "gut" / "1-1.gut"));
}

TEST(BatchrunTest, BatchThatDeletesItselfEndsItsLastLines) {
  TempDir dir;
  std::string name = hex("D3 CE CF B7 BD C5 B1 BE B1 E0 D2 EB CE C4 BC FE 2E 62 61 74");  // 游戏脚本编译文件.bat, GBK
  std::string batch = "@echo off\r\n@del " + name + "\r\n@echo after\r\n@pause >nul";
  write_file(dir / "游戏脚本编译文件.bat", batch);
  RunResult run = run_program("batchrun", {"游戏脚本编译文件.bat"}, {dir.path(), "", true});
  EXPECT_EQ("after\r\n", run.out);
  EXPECT_EQ("", run.err);
  EXPECT_EQ(0, run.exit_code);
  EXPECT_FALSE(fs::exists(dir / "游戏脚本编译文件.bat"));
}

TEST(BatchrunTest, PauseReturnsAtOnceWithoutATerminal) {
  TempDir dir;
  RunResult shown = run_batch(dir, "a.bat", "@pause\r\n@pause >nul\r\n@echo done\r\n");
  EXPECT_BYTES_EQ(kPressAKey + kCrLf + "done\r\n", shown.out);
  // Standard input that is a pipe with data is no terminal either.
  RunResult piped = run_program("batchrun", {"/c", "pause"}, {dir.path(), "x\n", false});
  EXPECT_BYTES_EQ(kPressAKey + kCrLf, piped.out);
}

TEST(BatchrunTest, CmdSlashCRunsANestedLine) {
  TempDir dir;
  // Talewright's stamp batch file for a name without "-" holds this line.
  write_file(dir / "stamphead.log", "old");
  std::string line = "cmd /c echo 0 > \"" + (dir / "stamphead.log").string() + "\"";
  write_file(dir / "stamphead.bat", line);
  RunResult run = run_line(dir.path(), "\"" + (dir / "stamphead.bat").string() + "\"");
  EXPECT_EQ(0, run.exit_code);
  EXPECT_BYTES_EQ(hex("30 20 0D 0A"), read_file(dir / "stamphead.log"));
  // A batch file named on a line runs with echo on, and from inside a batch
  // file control passes to the one it names.
  write_file(dir / "first.bat", "@echo off\r\n@second.bat\r\n@echo not reached\r\n");
  write_file(dir / "second.bat", "@echo second\r\n");
  EXPECT_EQ("second\r\n", run_line(dir.path(), "first.bat").out);
}

TEST(BatchrunTest, WrongUseShowsTheUsage) {
  TempDir dir;
  RunResult run = run_program("batchrun", {}, {dir.path(), "", true});
  EXPECT_EQ(1, run.exit_code);
  // "用法：batchrun 批处理文件" CR LF "      batchrun /c 命令行" CR LF
  EXPECT_BYTES_EQ(hex("D3 C3 B7 A8 A3 BA") + "batchrun " + hex("C5 FA B4 A6 C0 ED CE C4 BC FE 0D 0A") +
                      "      batchrun /c " + hex("C3 FC C1 EE D0 D0 0D 0A"),
                  run.err);
  RunResult missing = run_program("batchrun", {"none.bat"}, {dir.path(), "", true});
  EXPECT_EQ(1, missing.exit_code);
  EXPECT_BYTES_EQ("'none.bat" + kNotACommandTail, missing.err);
}

// Reads from the terminal's master side until `wanted` shows or 10 s pass.
bool read_until(int master, std::string& seen, const std::string& wanted) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (seen.find(wanted) == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) return false;
    char buffer[256];
    ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

TEST(BatchrunTest, OnATerminalPauseWaitsForAKeyAndColourAndTitleAreShown) {
  TempDir dir;
  write_file(dir / "t.bat", "@color 17\r\n@title Batchsmith\r\n@pause\r\n@echo done\r\n");
  std::string program = program_path("batchrun").string();
  int master = -1;
  ScopedEnv locale("LC_ALL", "C.UTF-8");  // the child's terminal takes UTF-8
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(126);
    execl(program.c_str(), program.c_str(), "t.bat", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string seen;
  ASSERT_TRUE(read_until(master, seen, "请按任意键继续. . .")) << seen;
  // The colours fill the whole window: set, then the screen cleared with them.
  EXPECT_NE(std::string::npos, seen.find("\x1b[37;44m\x1b[2J\x1b[H"));
  EXPECT_NE(std::string::npos, seen.find("\x1b]0;Batchsmith\x07"));
  // Still waiting a moment later: nothing more has been written.
  pollfd ready{master, POLLIN, 0};
  EXPECT_EQ(0, poll(&ready, 1, 300));
  ASSERT_EQ(1, write(master, "k", 1));
  EXPECT_TRUE(read_until(master, seen, "\x1b[0m")) << seen;
  EXPECT_NE(std::string::npos, seen.find("done"));
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace zadkit::testing

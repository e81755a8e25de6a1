/*
 * Tests Unweaver at two levels: output_path, parse_arguments and with_crlf are called directly,
 * and the built program is run as a process in temporary folders. The process tests check exit
 * codes, standard output and error byte for byte, the files written, and that the inputs and files
 * the user protected are kept. example_script provides one stamped script, and expect_text_file
 * checks a written text's two header lines before comparing its body.
 */
#include "decompiler/unweaver.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/testing/testing.h"

namespace zadkit::decompiler {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::run_program;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// These texts must match the program's own banner, usage and closing lines byte for byte.
constexpr std::string_view kBanner = "Unweaver\tVer 1.0\nScript decompiler of the RIR's RPG.\n\n";
constexpr std::string_view kUsage =
    "-s --no-splash\tDon't show the version information\n-o --output\tSet the path of output file\n\n";
constexpr std::string_view kThanks = "Thanks for you use!\n";
constexpr std::string_view kAllDone = "All Done!\n";
const std::string kNoFile = hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE");  // 不是普通文件

// Each run's working folder is the temporary folder, so relative argument paths resolve inside it.
zadkit::testing::RunOptions in(const TempDir& dir) {
  zadkit::testing::RunOptions options;
  options.working_folder = dir.path();
  return options;
}

// The worked example: GUTEVENT 1 start / start: / SAY 1 hi / GOTO start,
// stamped as type 1, index 2.
std::string example_script() {
  // 24 header bytes followed by a 14-byte image; 14 is the Length the progress line reports.
  return hex("01 02 D3 CE CF B7 BF AA CA BC 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
             "0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00");
}

// The example's text as the output file holds it, after the date line.
constexpr std::string_view kExampleBody =
    "\r\n\r\n\r\nlabel_5:\r\nSay 1 \"hi\"\r\nGoto label_5\r\n\r\n@======GutEvent======\r\nGutEvent 1 label_5\r\n";

// Checks a written text file: the two header lines (the date in its fixed
// 24-character layout), then `body`.
void expect_text_file(const fs::path& path, std::string_view body) {
  std::string text = read_file(path);
  std::string_view head = "@ This file was decompiled by Unweaver!\r\n@ Datetime:\t";
  ASSERT_EQ(text.substr(0, head.size()), head);
  // The date is taken as 24 characters; only the blanks at 3 and 7 and the colons at 13 and 16 are
  // checked, since its value changes with each run.
  std::string date = text.substr(head.size(), 24);
  EXPECT_EQ(date[3], ' ');
  EXPECT_EQ(date[7], ' ');
  EXPECT_EQ(date.substr(13, 1) + date.substr(16, 1), "::");
  // After the date, a CR LF ends the line, then the body follows.
  EXPECT_BYTES_EQ("\r\n" + std::string(body), text.substr(head.size() + 24));
}

TEST(OutputPathTest, FollowsTheRules) {
  struct Case {
    const char* input;
    std::optional<std::string> output;
    const char* expected;
  };
  // "result" becomes a prefix, a dot in "/d.1/x" makes it a whole path, and "s/.gut" has an empty
  // base name.
  const Case cases[] = {
      {"1-1.gut", std::nullopt, "1-1.txt"},
      {"/work/s/1-1.gut", std::nullopt, "/work/s/1-1.txt"},
      {"/work/s/1-1.gut", "out/", "out/1-1.txt"},
      {"/work/s/1-1.gut", "/dst/out.txt", "/dst/out.txt"},
      {"/work/s/1-1.gut", "/dst/out", "/dst/1-1.txt"},
      {"/work/s/1-1.gut", "result", "result1-1.txt"},
      {"/w.1/abc", std::nullopt, "/w.1/abc.txt"},
      {"1-1", std::nullopt, "1-1.txt"},
      {"s/1-1", "out/", "out/1-1.txt"},
      {"a.b.gut", std::nullopt, "a.b.txt"},
      {"a\\b.gut", std::nullopt, "a\\b.txt"},
      {"/w.1/out", "/d.1/x", "/d.1/x"},
      {"s/.gut", std::nullopt, "s/.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " -o " + c.output.value_or("(none)"));
    EXPECT_EQ(output_path(c.input, c.output), c.expected);
  }
}

TEST(OutputPathTest, NamesOfAnyLengthStayWhole) {
  // A 400-character folder and a 300-character name show that no fixed-size buffer cuts the path.
  std::string folder(400, 'f');
  std::string name(300, 'n');
  EXPECT_EQ(output_path(folder + "/" + name + ".gut", std::nullopt), folder + "/" + name + ".txt");
}

TEST(ParseArgumentsTest, TakesSwitchesLeftToRight) {
  // "-o -x" takes "-x" as a path rather than a switch; the last input and the last --output win.
  Arguments parsed = parse_arguments({"a.gut", "--no-splash", "-o", "-x", "b-c.gut", "--output", "o.txt"});
  EXPECT_EQ(parsed.outcome, Arguments::Outcome::kAccepted);
  EXPECT_FALSE(parsed.splash);
  EXPECT_EQ(parsed.input, "b-c.gut");
  EXPECT_EQ(parsed.output, "o.txt");
}

TEST(WithCrLfTest, EndsEveryLineWithCrLf) {
  EXPECT_EQ(with_crlf("a\n\nb\n"), "a\r\n\r\nb\r\n");
  EXPECT_EQ(with_crlf("a\rb"), "a\rb\r\n");
  EXPECT_EQ(with_crlf(""), "");
}

// The command line as a process: exit code, standard output and error.
TEST(UnweaverProgramTest, ConsoleTextsAndExitCodes) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int exit_code;
    std::string out;
    std::string err;
  };
  std::string banner(kBanner), thanks(kThanks), done(kAllDone);
  // The console lines of a successful run of example_script.
  std::string progress = "Type: 1\tIndex: 2\nLength: 14\nProcessing...OK!\nOutputting...OK!\n";
  // The banner appears twice on an input or output failure, because run_unweaver calls banner()
  // again there; "-s before the faulty switch" is silent because splash was already cleared, while
  // "-s after" never gets parsed.
  const Case cases[] = {
      {"no arguments", {}, 1, banner + std::string(kUsage) + thanks, ""},
      {"-s alone", {"-s"}, 2, "", "Open input file fail: \n"},
      {"invalid switch", {"-x", "1-1.gut"}, 1, banner + thanks, "Invalid switch \"-x\".\n"},
      {"switches are case-sensitive", {"-S", "1-1.gut"}, 1, banner + thanks, "Invalid switch \"-S\".\n"},
      {"a lone dash", {"-"}, 1, banner + thanks, "Invalid switch \"-\".\n"},
      {"-s after the faulty switch", {"-x", "-s"}, 1, banner + thanks, "Invalid switch \"-x\".\n"},
      {"-s before the faulty switch", {"-s", "--x"}, 1, "", "Invalid switch \"--x\".\n"},
      {"-o without a path", {"1-1.gut", "-o"}, 1, banner + "" + thanks, "Where's the filename?\n"},
      {"missing input", {"nothing.gut"}, 2, banner + banner + thanks, "Open input file fail: nothing.gut\n"},
      {"a folder as input", {"sub"}, 2, banner + banner + thanks, "Open input file fail: sub: " + kNoFile + "\n"},
      {"output cannot be created", {"-o", "none/x.txt", "1-1.gut"}, 2, banner + banner + thanks,
       "Open output file fail: none/x.txt: No such file or directory\n"},
      // The input itself as output, named, through a link, or by default: refused, the input kept.
      {"output is the input", {"-o", "1-1.gut", "1-1.gut"}, 2, banner + banner + thanks,
       "Output file is the input file: 1-1.gut\n"},
      {"output links to the input", {"-o", "link.gut", "1-1.gut"}, 2, banner + banner + thanks,
       "Output file is the input file: link.gut\n"},
      {"input named .txt", {"in.txt"}, 2, banner + banner + thanks, "Output file is the input file: in.txt\n"},
      {"success", {"1-1.gut"}, 0, banner + progress + done + thanks, ""},
      {"success without splash", {"1-1.gut", "--no-splash"}, 0, progress, ""},
      {"size check fails", {"short.gut"}, 3, banner + thanks, "Input File was invalid!\nDecompiler fail!\n"},
      {"unknown command", {"-s", "bad.gut"}, 3, "Type: 9\tIndex: 8\nLength: 4\nProcessing...",
       "Unknown Command!\nDecompiler fail!\n"},
  };
  // A fresh folder for each case; after every case, both 1-1.gut and in.txt must still hold the
  // example bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    fs::create_directory(dir / "sub");
    write_file(dir / "1-1.gut", example_script());
    // One byte short, so the engine refuses it at the size check.
    write_file(dir / "short.gut", example_script().substr(1));
    write_file(dir / "bad.gut", hex("09 08") + std::string(22, '\0') + hex("04 00 00 4E"));
    write_file(dir / "in.txt", example_script());
    // A relative link target, resolved inside the same folder.
    fs::create_symlink("1-1.gut", dir / "link.gut");
    auto result = run_program("Unweaver", c.args, in(dir));
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(read_file(dir / "1-1.gut"), example_script());
    EXPECT_EQ(read_file(dir / "in.txt"), example_script());
  }
}

TEST(UnweaverProgramTest, WritesTheTextWithCrLfBesideTheInput) {
  TempDir dir;
  fs::create_directories(dir / "s");
  write_file(dir / "s" / "1-1.gut", example_script());
  auto result = run_program("Unweaver", {"-s", "s/1-1.gut"}, in(dir));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  expect_text_file(dir / "s" / "1-1.txt", kExampleBody);
}

TEST(UnweaverProgramTest, OutputPathRulesAsProcesses) {
  struct Case {
    std::vector<std::string> args;
    const char* written;
  };
  // Earlier inputs and -o values are dropped: "a.gut" and "first.txt" must never be created.
  const Case cases[] = {
      {{"s/1-1.gut"}, "s/1-1.txt"},
      {{"s/1-1.gut", "-o", "out/"}, "out/1-1.txt"},
      {{"s/1-1.gut", "-o", "out/x.txt"}, "out/x.txt"},
      {{"s/1-1.gut", "-o", "out/x"}, "out/1-1.txt"},
      {{"s/1-1.gut", "-o", "result"}, "result1-1.txt"},
      {{"s/1-1"}, "s/1-1.txt"},
      {{"a.gut", "s/1-1.gut"}, "s/1-1.txt"},
      {{"-o", "first.txt", "--output", "second.txt", "s/1-1.gut"}, "second.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    TempDir dir;
    fs::create_directories(dir / "s");
    fs::create_directories(dir / "out");
    write_file(dir / "s" / "1-1.gut", example_script());
    // An input with no extension, for the case "s/1-1".
    write_file(dir / "s" / "1-1", example_script());
    auto args = c.args;
    // -s added to every case, so the banner and closing lines stay out of standard output.
    args.insert(args.begin(), "-s");
    auto result = run_program("Unweaver", args, in(dir));
    ASSERT_EQ(result.exit_code, 0) << result.err;
    expect_text_file(dir / c.written, kExampleBody);
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_FALSE(fs::exists(dir / "first.txt"));
  }
}

TEST(UnweaverProgramTest, FailureLeavesAnExistingOutputFileEmpty) {
  TempDir dir;
  // A script the engine refuses after the output file is already open.
  write_file(dir / "1-1.gut", hex("01 01") + std::string(22, '\0') + hex("06 00 01 04 00 14"));
  write_file(dir / "1-1.txt", "old text\r\n");
  auto result = run_program("Unweaver", {"1-1.gut"}, in(dir));
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_EQ(result.err, "Error JumpTable!\nDecompiler fail!\n");
  EXPECT_EQ(result.out.find("All Done!"), std::string::npos);
  EXPECT_TRUE(fs::exists(dir / "1-1.txt"));
  // The old text is replaced with an empty file here, unlike a failed write, which keeps the old
  // file.
  EXPECT_EQ(read_file(dir / "1-1.txt"), "");
}

TEST(UnweaverProgramTest, ReplacesAnExistingOutputFile) {
  TempDir dir;
  write_file(dir / "1-1.gut", example_script());
  write_file(dir / "1-1.txt", std::string(5000, 'z'));
  auto result = run_program("Unweaver", {"-s", "1-1.gut"}, in(dir));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  expect_text_file(dir / "1-1.txt", kExampleBody);
}

TEST(UnweaverProgramTest, LongLinesReachTheFileWhole) {
  // A text of 20,000 bytes: far beyond any line buffer.
  std::string text(20000, 'q');
  // The image counts every byte after the 24 header bytes: 2 + 1 + 1 + 20000 + 1 = 20005, written
  // as two bytes, low byte first.
  size_t image_length = 3 + 1 + text.size() + 1;
  std::string bytes = hex("01 01") + std::string(22, '\0');
  bytes += static_cast<char>(image_length & 0xFF);
  bytes += static_cast<char>(image_length >> 8);
  bytes += '\0';
  bytes += '\x2F';
  bytes += text;
  bytes += '\0';
  TempDir dir;
  write_file(dir / "long.gut", bytes);
  auto result = run_program("Unweaver", {"-s", "long.gut"}, in(dir));
  ASSERT_EQ(result.exit_code, 0) << result.err;
  expect_text_file(dir / "long.txt", "\r\n\r\nMessage \"" + text + "\"\r\n\r\n");
}

// What the user protected or cannot mean as an input: a read-only output is
// kept, a link planted at the default output name is replaced (one named by
// -o is followed), a FIFO or a device is refused without waiting or reading.
TEST(UnweaverProgramTest, KeepsProtectedFilesAndRefusesInputsThatAreNoFile) {
  using Step = std::function<void(const fs::path&)>;
  // plant prepares the folder before the run; check inspects it afterwards.
  struct Case {
    const char* what;
    Step plant;
    std::vector<std::string> args;
    int exit_code;
    std::string err;
    std::vector<std::string> names;  // in the folder afterwards
    Step check;
  } cases[] = {
      {"read-only output",
       [](const fs::path& dir) { zadkit::testing::write_read_only_file(dir / "1-1.txt", "mine"); },
       {"1-1.gut"}, 2, "Open output file fail: 1-1.txt: Permission denied\n", {"1-1.gut", "1-1.txt", "victim"},
       [](const fs::path& dir) { EXPECT_EQ(read_file(dir / "1-1.txt"), "mine"); }},
      {"link at the default output", [](const fs::path& dir) { fs::create_symlink("victim", dir / "1-1.txt"); },
       {"1-1.gut"}, 0, "", {"1-1.gut", "1-1.txt", "victim"},
       [](const fs::path& dir) {
         // The link at the derived name is replaced by a regular file, and victim keeps "mine".
         EXPECT_FALSE(fs::is_symlink(dir / "1-1.txt"));
         expect_text_file(dir / "1-1.txt", kExampleBody);
       }},
      {"link named by -o", [](const fs::path& dir) { fs::create_symlink("victim", dir / "named.txt"); },
       {"-o", "named.txt", "1-1.gut"}, 0, "", {"1-1.gut", "named.txt", "victim"},
       [](const fs::path& dir) {
         // A link named by -o is followed: the link stays, and the text lands in victim.
         EXPECT_TRUE(fs::is_symlink(dir / "named.txt"));
         expect_text_file(dir / "victim", kExampleBody);
       }},
      {"FIFO at the default output", [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "1-1.txt").c_str(), 0600), 0); },
       {"1-1.gut"}, 2, "Open output file fail: 1-1.txt: " + kNoFile + "\n", {"1-1.gut", "1-1.txt", "victim"},
       [](const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "1-1.txt")); }},
      {"FIFO as input", [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "fifo.gut").c_str(), 0600), 0); },
       {"fifo.gut"}, 2, "Open input file fail: fifo.gut: " + kNoFile + "\n", {"1-1.gut", "fifo.gut", "victim"},
       [](const fs::path&) {}},
      {"device as input", [](const fs::path& dir) { fs::create_symlink("/dev/zero", dir / "zero.gut"); },
       {"zero.gut"}, 2, "Open input file fail: zero.gut: " + kNoFile + "\n", {"1-1.gut", "victim", "zero.gut"},
       [](const fs::path&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "1-1.gut", example_script());
    write_file(dir / "victim", "mine");
    c.plant(dir.path());
    auto args = c.args;
    args.insert(args.begin(), "-s");
    auto result = run_program("Unweaver", args, in(dir));
    EXPECT_EQ(result.exit_code, c.exit_code);
    EXPECT_BYTES_EQ(c.err, result.err);
    // The full listing must match, so no temporary file may be left behind.
    EXPECT_EQ(zadkit::testing::names_in(dir.path()), c.names);
    // Only that case writes into victim; every other case must leave it as it was.
    if (c.what != std::string_view("link named by -o")) {
      EXPECT_EQ(read_file(dir / "victim"), "mine");
    }
    c.check(dir.path());
  }
}

// A write that fails keeps the file that was there and says why: a full
// disk, a name longer than the file system takes.
TEST(UnweaverProgramTest, AFailedWriteKeepsTheOldOutputAndGivesTheReason) {
  TempDir dir;
  zadkit::testing::SmallDisk disk(dir / "disk", 96 * 1024);
  // Skipped rather than failed where no small file system can be mounted.
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
  // A stamped script of 60 KB on the disk leaves less room than its text takes.
  std::string bytes = hex("01 01") + std::string(22, '\0') + hex("00 00 00");
  // Four blocks of 15002 bytes each; after the header that makes 3 + 60008 = 60011 bytes, which
  // still fits the two length bytes.
  for (int i = 0; i < 4; ++i) bytes += '\x2F' + std::string(15000, 'q') + '\0';
  // Low byte and then high byte of the count of bytes after the 24-byte header.
  bytes[24] = static_cast<char>((bytes.size() - 24) & 0xFF);
  bytes[25] = static_cast<char>((bytes.size() - 24) >> 8);
  write_file(dir / "disk" / "1-1.gut", bytes);
  write_file(dir / "disk" / "1-1.txt", "old text\r\n");
  fs::create_directory(dir / "long");
  write_file(dir / "long" / "1-1.gut", bytes);
  write_file(dir / "long" / "1-1.txt", "old text\r\n");
  // 304 characters, more than the 255-byte name limit of common file systems.
  const std::string long_name = std::string(300, 'n') + ".txt";
  struct Case {
    std::vector<std::string> args;
    fs::path folder;
    std::string err;
  } cases[] = {
      {{"disk/1-1.gut"}, dir / "disk", "Write output file fail: disk/1-1.txt: No space left on device\n"},
      {{"-o", "long/" + long_name, "long/1-1.gut"}, dir / "long",
       "Write output file fail: long/" + long_name + ": File name too long\n"},
  };
  for (const Case& c : cases) {
    auto args = c.args;
    args.insert(args.begin(), "-s");
    auto result = run_program("Unweaver", args, in(dir));
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.out, "Type: 1\tIndex: 1\nLength: " + std::to_string(bytes.size() - 24) +
                              "\nProcessing...OK!\nOutputting...");
    EXPECT_EQ(result.err, c.err);
    // The old text must survive, and no leftover file may appear beside it.
    EXPECT_EQ(read_file(c.folder / "1-1.txt"), "old text\r\n");
    EXPECT_EQ(zadkit::testing::names_in(c.folder), (std::vector<std::string>{"1-1.gut", "1-1.txt"}));
  }
}

// A name's control characters reach a terminal escaped ("^[" for ESC), so
// that a file name can neither retitle the terminal nor hide what follows;
// the program's own title escape goes out as it is. A pipe gets the name's
// bytes as they stand.
TEST(UnweaverProgramTest, EscapesControlCharactersOfNamesOnATerminal) {
  TempDir dir;
  // The title sequence the program writes first when its output is a terminal.
  const std::string title = "\x1b]0;Unweaver\x07";
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string terminal;
    std::string pipe;
  } cases[] = {
      {{"-s", "in\x1b]2;owned\x07.gut"}, 2, "Open input file fail: in^[]2;owned^G.gut\n",
       "Open input file fail: in\x1b]2;owned\x07.gut\n"},
      {{"-s", "-x\x1b[8m"}, 1, "Invalid switch \"-x^[[8m\".\n", "Invalid switch \"-x\x1b[8m\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pipe);
    // Run under a terminal with a UTF-8 locale; the captured output also holds the error message,
    // which is why the expected text follows the title.
    auto shown = zadkit::testing::run_in_terminal("Unweaver", c.args, "C.UTF-8", in(dir));
    EXPECT_EQ(shown.exit_code, c.exit_code);
    EXPECT_BYTES_EQ(title + c.terminal, shown.out);
    auto piped = run_program("Unweaver", c.args, in(dir));
    EXPECT_EQ(piped.exit_code, c.exit_code);
    // With -s and a failure, nothing reaches standard output through a pipe.
    EXPECT_EQ(piped.out, "");
    EXPECT_BYTES_EQ(c.pipe, piped.err);
  }
}

TEST(UnweaverProgramTest, NoTitleEscapeWhenOutputIsNoTerminal) {
  TempDir dir;
  auto result = run_program("Unweaver", {"-s", "-o", "x.txt", "missing"}, in(dir));
  // Through a pipe, not even the title escape may appear.
  EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(result.exit_code, 2);
}

}  // namespace
}  // namespace zadkit::decompiler

// The programs test and stamphead run as processes: standard output bytes,
// exit codes and the files they write or leave empty.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <future>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/testing/testing.h"

namespace zadkit::script {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::run_program;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

const std::string kScript = "GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start\r\n";
const std::string kCode = hex("0D 01 00 68 69 00 0A 00 00");
const std::string kImage = hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00");
const std::string kListing = "     0\tSAY 1 hi \r\n     6\tGOTO 0 \r\n     9\t\r\n";
const std::string kHexDump = "0x0e,0x00,0x01,0x05,0x00,0x0d,0x01,0x00,0x68,0x69,0x00,0x0a,0x05,0x00";
const std::string kDone = hex("B1 E0 D2 EB C8 AB B2 BF CD EA B3 C9 21");  // 编译全部完成!
const std::string kPrompt = "\nPlease input the script file name: ";

// Runs in `dir` with `input` on standard input.
zadkit::testing::RunOptions in(const TempDir& dir, std::string input = "") {
  zadkit::testing::RunOptions options;
  options.working_folder = dir.path();
  options.input = std::move(input);
  return options;
}

void expect_outputs(const fs::path& base, const std::string& code, const std::string& listing,
                    const std::string& hex_dump, const std::string& image) {
  auto file = [&](const char* extension) { return fs::path(base.string() + extension); };
  for (const char* extension : {".bin", ".lst", ".hex", ".gut"}) {
    EXPECT_TRUE(fs::is_regular_file(file(extension))) << base << extension;
  }
  EXPECT_BYTES_EQ(code, read_file(file(".bin")));
  EXPECT_BYTES_EQ(listing, read_file(file(".lst")));
  EXPECT_BYTES_EQ(hex_dump, read_file(file(".hex")));
  EXPECT_BYTES_EQ(image, read_file(file(".gut")));
}

TEST(TestProgram, CompilesTheWorkedExample) {
  TempDir dir;
  write_file(dir / "1-1.txt", kScript);
  auto run = run_program("test", {"1-1.txt", "ignored"}, in(dir));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_BYTES_EQ(kDone, run.out);
  EXPECT_EQ(run.err, "");
  expect_outputs(dir / "1-1", kCode, kListing, kHexDump, kImage);
}

TEST(TestProgram, NamesItsOutputsAfterTheBaseName) {
  struct Case {
    const char* script;
    const char* base;
  } cases[] = {{"script", "script"}, {"a.b.txt", "a.b"}, {"my.game/script", "my.game/script"},
               {"my.game/1-1.txt", "my.game/1-1"}, {".txt", ".txt"}, {"x.", "x"}};
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directory(dir / "my.game");
    write_file(dir / c.script, kScript);
    auto run = run_program("test", {c.script}, in(dir));
    EXPECT_EQ(run.exit_code, 0) << c.script;
    expect_outputs(dir / c.base, kCode, kListing, kHexDump, kImage);
  }
  // An absolute name, short whatever TMPDIR is: the working folder of the
  // program itself.
  TempDir dir;
  write_file(dir / "abs.txt", kScript);
  auto run = run_program("test", {"/proc/self/cwd/abs.txt"}, in(dir));
  EXPECT_EQ(run.exit_code, 0);
  expect_outputs(dir / "abs", kCode, kListing, kHexDump, kImage);
}

TEST(TestProgram, AsksForTheNameWithoutAnArgument) {
  TempDir dir;
  write_file(dir / "1-1.txt", kScript);
  auto run = run_program("test", {}, in(dir, " \t\r\n 1-1.txt other\n"));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_BYTES_EQ(kPrompt + kDone, run.out);
  expect_outputs(dir / "1-1", kCode, kListing, kHexDump, kImage);

  // 脚本文件名超过49字节!
  run = run_program("test", {}, in(dir, std::string(60, 'n')));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_BYTES_EQ(kPrompt + hex("BD C5 B1 BE CE C4 BC FE C3 FB B3 AC B9 FD") + "49" + hex("D7 D6 BD DA 21"), run.out);

  for (const char* input : {"", " \n\t "}) {
    run = run_program("test", {}, in(dir, input));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_BYTES_EQ(kPrompt + "File input error!", run.out);
  }
}

TEST(TestProgram, RefusesAMissingScriptWithoutCreatingFiles) {
  TempDir dir;
  fs::create_directory(dir / "folder.txt");
  for (const char* name : {"missing.txt", "folder.txt", ""}) {
    auto run = run_program("test", {name}, in(dir));
    EXPECT_EQ(run.exit_code, 1) << name;
    EXPECT_BYTES_EQ("File input error!", run.out);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(TestProgram, RefusesNamesOverTheirLimits) {
  const std::string base45(45, 'b');
  struct Case {
    std::string name;
    int exit_code;
    std::string out;
  } cases[] = {
      {base45 + ".txt", 0, kDone},
      // 脚本文件名超过49字节!
      {base45 + ".txt1", 1, hex("BD C5 B1 BE CE C4 BC FE C3 FB B3 AC B9 FD") + "49" + hex("D7 D6 BD DA 21")},
      // 脚本文件名去掉扩展名后超过45字节!
      {base45 + "b", 1,
       hex("BD C5 B1 BE CE C4 BC FE C3 FB C8 A5 B5 F4 C0 A9 D5 B9 C3 FB BA F3 B3 AC B9 FD") + "45" +
           hex("D7 D6 BD DA 21")},
      {base45 + "b.x", 1,
       hex("BD C5 B1 BE CE C4 BC FE C3 FB C8 A5 B5 F4 C0 A9 D5 B9 C3 FB BA F3 B3 AC B9 FD") + "45" +
           hex("D7 D6 BD DA 21")},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / c.name, kScript);
    auto run = run_program("test", {c.name}, in(dir));
    EXPECT_EQ(run.exit_code, c.exit_code) << c.name;
    EXPECT_BYTES_EQ(c.out, run.out);
    // Only the script itself is there after a refused name.
    size_t files = static_cast<size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    EXPECT_EQ(files, c.exit_code == 0 ? 5u : 1u) << c.name;
  }
}

// The limits count a name's GBK form: a Chinese name of 48 GBK bytes is 70
// bytes of UTF-8. A name GBK cannot hold counts its bytes as they stand.
TEST(TestProgram, CountsTheNameLimitsOnTheGbkForm) {
  auto times = [](std::string_view text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
  };
  const std::string name_too_long = hex("BD C5 B1 BE CE C4 BC FE C3 FB B3 AC B9 FD") + "49" + hex("D7 D6 BD DA 21");
  const std::string base_too_long =
      hex("BD C5 B1 BE CE C4 BC FE C3 FB C8 A5 B5 F4 C0 A9 D5 B9 C3 FB BA F3 B3 AC B9 FD") + "45" + hex("D7 D6 BD DA 21");
  struct Case {
    std::string folder;  // created before the run
    std::string name;
    bool typed;          // on standard input instead of the command line
    std::string out;
  } cases[] = {
      // 41 GBK bytes, 57 of UTF-8: 第一章的剧情脚本/第二节的对话脚本/1-1.txt
      {"第一章的剧情脚本/第二节的对话脚本", "第一章的剧情脚本/第二节的对话脚本/1-1.txt", false, kDone},
      {"", times("剧", 22) + ".txt", false, kDone},  // 48 GBK bytes
      {"", times("剧", 22) + ".txt", true, kPrompt + kDone},
      {"", times("剧", 23) + ".txt", false, name_too_long},  // 50 GBK bytes
      {"", times("剧", 22) + "b", false, kDone},             // base name of 45 GBK bytes
      {"", times("剧", 23), false, base_too_long},           // base name of 46 GBK bytes
      // No GBK form: 4 bytes each, as they stand.
      {"", times("\xF0\x9F\x98\x80", 11) + ".txt", false, kDone},
      {"", times("\xF0\x9F\x98\x80", 12) + ".txt", false, name_too_long},
      // Bytes that are GBK already (no UTF-8): 48 bytes.
      {"", times(hex("BD C5"), 22) + ".txt", false, kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (!c.folder.empty()) fs::create_directories(dir / c.folder);
    write_file(dir / c.name, kScript);
    auto run = c.typed ? run_program("test", {}, in(dir, c.name + "\n")) : run_program("test", {c.name}, in(dir));
    EXPECT_EQ(run.exit_code, c.out.ends_with(kDone) ? 0 : 1);
    EXPECT_BYTES_EQ(c.out, run.out);
    const fs::path script = dir / c.name;
    const size_t files = static_cast<size_t>(
        std::distance(fs::directory_iterator(script.parent_path()), fs::directory_iterator()));
    EXPECT_EQ(files, run.exit_code == 0 ? 5u : 1u);
  }
}

// What the user protected or cannot mean as a script: a read-only output is
// kept, a link planted at a derived name is replaced and its target kept, a
// FIFO or a device is refused without waiting or reading, and no output is
// written for a refused script.
TEST(TestProgram, KeepsProtectedFilesAndRefusesScriptsThatAreNoFile) {
  using Step = std::function<void(const fs::path&)>;
  struct Case {
    const char* what;
    Step plant;
    const char* script;
    std::string out;
    std::vector<std::string> names;  // in the folder afterwards
    Step check;
  } cases[] = {
      {"read-only listing",
       [](const fs::path& dir) { zadkit::testing::write_read_only_file(dir / "x.lst", "mine"); },
       "x.txt", "List file output error!", {"victim", "x.bin", "x.lst", "x.txt"},
       [](const fs::path& dir) { EXPECT_EQ(read_file(dir / "x.lst"), "mine"); }},
      {"link at the hex dump", [](const fs::path& dir) { fs::create_symlink("victim", dir / "x.hex"); }, "x.txt",
       kDone, {"victim", "x.bin", "x.gut", "x.hex", "x.lst", "x.txt"},
       [](const fs::path& dir) {
         EXPECT_FALSE(fs::is_symlink(dir / "x.hex"));
         EXPECT_BYTES_EQ(kHexDump, read_file(dir / "x.hex"));
       }},
      {"FIFO at the image", [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "x.gut").c_str(), 0600), 0); },
       "x.txt", "Sec file output error!", {"victim", "x.bin", "x.gut", "x.hex", "x.lst", "x.txt"},
       [](const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "x.gut")); }},
      {"FIFO as script", [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "fifo.txt").c_str(), 0600), 0); },
       "fifo.txt", "File input error!", {"fifo.txt", "victim", "x.txt"}, [](const fs::path&) {}},
      {"device as script", [](const fs::path& dir) { fs::create_symlink("/dev/zero", dir / "zero.txt"); },
       "zero.txt", "File input error!", {"victim", "x.txt", "zero.txt"}, [](const fs::path&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "x.txt", kScript);
    write_file(dir / "victim", "mine");
    c.plant(dir.path());
    auto run = run_program("test", {c.script}, in(dir));
    EXPECT_EQ(run.exit_code, c.out == kDone ? 0 : 1);
    EXPECT_BYTES_EQ(c.out, run.out);
    EXPECT_EQ(zadkit::testing::names_in(dir.path()), c.names);
    EXPECT_EQ(read_file(dir / "victim"), "mine");
    c.check(dir.path());
  }
}

TEST(TestProgram, LeavesTheFilesAfterAFailedOpenCreatedAndEmpty) {
  struct Case {
    const char* blocked;  // made a folder, so it cannot be created
    const char* message;
    std::vector<const char*> created;
  } cases[] = {
      {"x.bin", "Bin file output error!", {}},
      {"x.lst", "List file output error!", {"x.bin"}},
      {"x.hex", "Hex file output error!", {"x.bin", "x.lst"}},
      {"x.gut", "Sec file output error!", {"x.bin", "x.lst", "x.hex"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    write_file(dir / "x.txt", kScript);
    fs::create_directory(dir / c.blocked);
    auto run = run_program("test", {"x.txt"}, in(dir));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_BYTES_EQ(c.message, run.out);
    size_t files = static_cast<size_t>(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()));
    EXPECT_EQ(files, 2 + c.created.size()) << c.blocked;
    for (const char* name : c.created) EXPECT_EQ(fs::file_size(dir / name), 0u) << name;
  }
}

TEST(TestProgram, WritesWhatTheRunReachedAfterAFailure) {
  TempDir dir;
  // 第3行参数数目不对!
  write_file(dir / "bad.txt", "CALLBACK\r\n\r\nSAY 1\r\nCALLBACK\r\n");
  auto run = run_program("test", {"bad.txt"}, in(dir));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_BYTES_EQ(hex("B5 DA") + "3" + hex("D0 D0 B2 CE CA FD CA FD C4 BF B2 BB B6 D4 21"), run.out);
  expect_outputs(dir / "bad", hex("09"), "", "", "");

  // 反编译出错，文件异常结束!  The listing keeps the lines decoded before.
  write_file(dir / "buy.txt", "CALLBACK\r\nBUY \"1000\"\r\n");
  run = run_program("test", {"buy.txt"}, in(dir));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_BYTES_EQ(hex("B7 B4 B1 E0 D2 EB B3 F6 B4 ED A3 AC CE C4 BC FE D2 EC B3 A3 BD E1 CA F8 21"), run.out);
  expect_outputs(dir / "buy", hex("09 1C 00 01 00"), "     0\tCALLBACK \r\n     1\tBUY  \r\n", "", "");

  // 第2行含有0字节!
  write_file(dir / "zero.txt", std::string("CALLBACK\r\nSAY 1 a\0b\r\n", 21));
  run = run_program("test", {"zero.txt"}, in(dir));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_BYTES_EQ(hex("B5 DA") + "2" + hex("D0 D0 BA AC D3 D0") + "0" + hex("D7 D6 BD DA 21"), run.out);
  expect_outputs(dir / "zero", hex("09"), "", "", "");
}

TEST(TestProgram, ReadsAHugeScriptOnlyUpToWhereCompilingStops) {
  TempDir dir;
  write_file(dir / "huge.txt", "CALLBACK\r\nGOTO\r\n");
  std::error_code ec;
  fs::resize_file(dir / "huge.txt", uintmax_t{1} << 40, ec);  // a terabyte, sparse
  if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
  auto run = run_program("test", {"huge.txt"}, in(dir));
  EXPECT_EQ(run.exit_code, 1);
  // 第2行参数数目不对!
  EXPECT_BYTES_EQ(hex("B5 DA") + "2" + hex("D0 D0 B2 CE CA FD CA FD C4 BF B2 BB B6 D4 21"), run.out);
  expect_outputs(dir / "huge", hex("09"), "", "", "");
}

TEST(TestProgram, RefusesAScriptNamedLikeItsOutput) {
  for (const char* name : {"x.bin", "x.lst", "x.hex", "x.gut"}) {
    TempDir dir;
    write_file(dir / name, kScript);
    auto run = run_program("test", {name}, in(dir));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_BYTES_EQ(hex("CA E4 B3 F6 CE C4 BC FE D3 EB BD C5 B1 BE CE C4 BC FE CF E0 CD AC 21"), run.out);  // 输出文件与脚本文件相同!
    EXPECT_BYTES_EQ(kScript, read_file(dir / name));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

TEST(TestProgram, ReportsAnOutputThatCannotBeWritten) {
  // A hex dump the user made read-only is not replaced.
  TempDir dir;
  write_file(dir / "x.txt", kScript);
  zadkit::testing::write_read_only_file(dir / "x.hex", "kept");
  auto run = run_program("test", {"x.txt"}, in(dir));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_BYTES_EQ("Hex file output error!", run.out);
  EXPECT_EQ(read_file(dir / "x.hex"), "kept");
  EXPECT_FALSE(fs::exists(dir / "x.gut"));
}

TEST(TestProgram, CompilesEveryExample) {
  for (const char* name : {"1-1.txt", "1-2.txt", "2-1.txt"}) {
    TempDir dir;
    fs::copy_file(fs::path(ZADKIT_SOURCE_DIR) / "examples" / name, dir / name);
    auto run = run_program("test", {name}, in(dir));
    EXPECT_EQ(run.exit_code, 0) << name;
    EXPECT_BYTES_EQ(kDone, run.out);
  }
}

const std::string kUsage =
    hex("20 B2 CE CA FD CA FD C4 BF B2 BB B6 D4 21 0A") +  // " 参数数目不对!\n"
    hex("B8 F1 CA BD A3 BA 0A B3 CC D0 F2 20 B2 CE CA FD 31 28 CA E4 C8 EB CE C4 BC FE 2A 2E 67 75 74 29 20 "
        "B2 CE CA FD 32 28 CA E4 B3 F6 CE C4 BC FE 2A 2E 67 75 74 29 20 B2 CE CA FD 33 28 74 79 70 65 29 20 "
        "B2 CE CA FD 34 28 69 6E 64 65 78 29 20 B2 CE CA FD 35 28 CB B5 C3 F7 29 0A") +
    hex("C0 FD A3 BA") + "stamphead demo.gut ..\\gut\\demo.gut 1 1 " + hex("D3 CE CF B7 BF AA CA BC 0A");

TEST(StampheadProgram, StampsTheImage) {
  TempDir dir;
  write_file(dir / "1-1.gut", kImage);
  fs::create_directory(dir / "gut");
  auto run = run_program("stamphead", {"1-1.gut", "gut/1-1.gut", "1", "1", "启动脚本"}, in(dir));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_BYTES_EQ(hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1 0A"), run.out);  // 完成设置！
  EXPECT_BYTES_EQ(hex("01 01 C6 F4 B6 AF BD C5 B1 BE") + std::string(14, '\0') + kImage, read_file(dir / "gut/1-1.gut"));

  run = run_program("stamphead", {"1-1.gut", "two words.gut", "300", "abc", "two words"}, in(dir));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_BYTES_EQ(hex("2C 00") + "two words" + std::string(13, '\0') + kImage, read_file(dir / "two words.gut"));
}

TEST(StampheadProgram, ShowsItsUsageForAnyOtherArgumentCount) {
  TempDir dir;
  write_file(dir / "in.gut", kImage);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, {"in.gut", "out.gut", "1", "1"}, {"in.gut", "out.gut", "1", "1", "d", "e"}}) {
    auto run = run_program("stamphead", args, in(dir));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_BYTES_EQ(kUsage, run.out);
  }
  EXPECT_FALSE(fs::exists(dir / "out.gut"));
}

// The same usage through a terminal: UTF-8 unless the terminal's locale is GBK.
TEST(StampheadProgram, ShowsUtf8OnATerminalWhoseLocaleIsNotGbk) {
  struct Case {
    const char* lang;
    std::string shown;
  };
  const Case cases[] = {
      {"C.UTF-8", hex("20 E5 8F 82 E6 95 B0 E6 95 B0 E7 9B AE E4 B8 8D E5 AF B9 21 0A")},  // " 参数数目不对!\n"
      {"en_US.UTF-8", hex("20 E5 8F 82 E6 95 B0 E6 95 B0 E7 9B AE E4 B8 8D E5 AF B9 21 0A")},
      {"zh_CN.GBK", kUsage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    auto run = zadkit::testing::run_in_terminal("stamphead", {}, c.lang);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_BYTES_EQ(c.shown, run.out.substr(0, c.shown.size()));
  }
}

// A link at the output's name: run by hand, stamphead writes where a link the
// user named leads; run from a batch file by batchrun, which tells the
// programs it starts that the names they are given are derived, it replaces
// the link and keeps the file it led to.
TEST(StampheadProgram, FollowsALinkTheUserNamedAndReplacesOneAtADerivedName) {
  const std::string stamped = hex("01 01") + "d" + std::string(21, '\0') + kImage;
  struct Case {
    const char* how;
    std::string program;
    std::vector<std::string> args;
    bool followed;
  } cases[] = {
      {"by hand", "stamphead", {"in.gut", "out.gut", "1", "1", "d"}, true},
      {"from a batch file", "batchrun", {"/c", "stamphead in.gut out.gut 1 1 d"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TempDir dir;
    write_file(dir / "in.gut", kImage);
    write_file(dir / "notes.txt", "mine");
    fs::create_symlink("notes.txt", dir / "out.gut");
    auto run = run_program(c.program, c.args, in(dir));
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(fs::is_symlink(dir / "out.gut"), c.followed);
    EXPECT_BYTES_EQ(stamped, read_file(dir / "out.gut"));
    EXPECT_BYTES_EQ(c.followed ? stamped : "mine", read_file(dir / "notes.txt"));
  }
}

// A name's control characters reach a terminal escaped ("^[" for ESC), so
// that a file name can neither retitle the terminal nor hide what follows; a
// log or a pipe gets the name's bytes as they stand.
TEST(StampheadProgram, EscapesControlCharactersOfNamesOnATerminal) {
  TempDir dir;
  write_file(dir / "in.gut", kImage);
  struct Case {
    std::vector<std::string> args;
    std::string terminal;  // in the UTF-8 of a terminal whose locale is C.UTF-8
    std::string pipe;      // GBK
  } cases[] = {
      // 不能打开输入文件in^[]2;owned^G.gut
      {{"in\x1b]2;owned\x07.gut", "out.gut", "1", "1", "d"},
       hex("E4 B8 8D E8 83 BD E6 89 93 E5 BC 80 E8 BE 93 E5 85 A5 E6 96 87 E4 BB B6") + "in^[]2;owned^G.gut\n",
       hex("B2 BB C4 DC B4 F2 BF AA CA E4 C8 EB CE C4 BC FE") + "in\x1b]2;owned\x07.gut\n"},
      // 不能打开输出文件^[[8mno/out.gut: No such file or directory
      {{"in.gut", "\x1b[8mno/out.gut", "1", "1", "d"},
       hex("E4 B8 8D E8 83 BD E6 89 93 E5 BC 80 E8 BE 93 E5 87 BA E6 96 87 E4 BB B6") +
           "^[[8mno/out.gut: No such file or directory\n",
       hex("B2 BB C4 DC B4 F2 BF AA CA E4 B3 F6 CE C4 BC FE") + "\x1b[8mno/out.gut: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pipe);
    auto shown = zadkit::testing::run_in_terminal("stamphead", c.args, "C.UTF-8", in(dir));
    EXPECT_EQ(shown.exit_code, 1);
    EXPECT_BYTES_EQ(c.terminal, shown.out);
    auto piped = run_program("stamphead", c.args, in(dir));
    EXPECT_EQ(piped.exit_code, 1);
    EXPECT_BYTES_EQ(c.pipe, piped.out);
  }
  EXPECT_EQ(zadkit::testing::names_in(dir.path()), std::vector<std::string>{"in.gut"});
}

// Each failure names the file; the output's failures give the system's
// reason after the name, on the same line, which the road's report shows.
TEST(StampheadProgram, ReportsFilesItCannotUse) {
  TempDir dir;
  write_file(dir / "in.gut", kImage);
  fs::create_directory(dir / "folder.gut");
  zadkit::testing::write_read_only_file(dir / "kept.gut", "kept");
  const std::string cannot_open_input = hex("B2 BB C4 DC B4 F2 BF AA CA E4 C8 EB CE C4 BC FE");  // 不能打开输入文件
  const std::string cannot_open_output = hex("B2 BB C4 DC B4 F2 BF AA CA E4 B3 F6 CE C4 BC FE");  // 不能打开输出文件
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"missing.gut", "out.gut", "1", "1", "d"}, cannot_open_input + "missing.gut\n"},
      {{"folder.gut", "out.gut", "1", "1", "d"}, cannot_open_input + "folder.gut\n"},
      // A name goes into the GBK text in GBK: 不能打开输入文件缺少.gut
      {{"缺少.gut", "out.gut", "1", "1", "d"}, cannot_open_input + hex("C8 B1 C9 D9") + ".gut\n"},
      {{"in.gut", "no/out.gut", "1", "1", "d"}, cannot_open_output + "no/out.gut: No such file or directory\n"},
      {{"in.gut", "folder.gut", "1", "1", "d"}, cannot_open_output + "folder.gut: Is a directory\n"},
      {{"in.gut", "kept.gut", "1", "1", "d"}, cannot_open_output + "kept.gut: Permission denied\n"},
      // 不能打开输出文件缺少/out.gut: No such file or directory
      {{"in.gut", "缺少/out.gut", "1", "1", "d"},
       cannot_open_output + hex("C8 B1 C9 D9") + "/out.gut: No such file or directory\n"},
      // 输出文件./in.gut就是输入文件，不能写入
      {{"in.gut", "./in.gut", "1", "1", "d"},
       hex("CA E4 B3 F6 CE C4 BC FE") + "./in.gut" +
           hex("BE CD CA C7 CA E4 C8 EB CE C4 BC FE A3 AC B2 BB C4 DC D0 B4 C8 EB 0A")},
  };
  for (const Case& c : cases) {
    auto run = run_program("stamphead", c.args, in(dir));
    EXPECT_EQ(run.exit_code, 1) << c.args[0] << " " << c.args[1];
    EXPECT_BYTES_EQ(c.out, run.out);
  }
  EXPECT_BYTES_EQ(kImage, read_file(dir / "in.gut"));
  EXPECT_EQ(read_file(dir / "kept.gut"), "kept");
  EXPECT_FALSE(fs::exists(dir / "out.gut"));
}

// An output that cannot be written whole (a full disk) keeps what it held,
// and the message says why.
TEST(StampheadProgram, SaysWhyAnOutputCannotBeWritten) {
  TempDir dir;
  write_file(dir / "in.gut", kImage + std::string(60000, 'x'));
  // 不能写输出文件
  const std::string cannot_write = hex("B2 BB C4 DC D0 B4 CA E4 B3 F6 CE C4 BC FE");
  auto run = run_program("stamphead", {"in.gut", "/dev/full", "1", "1", "d"}, in(dir));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_BYTES_EQ(cannot_write + "/dev/full: No space left on device\n", run.out);

  zadkit::testing::SmallDisk disk(dir / "disk", 32 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
  write_file(dir / "disk/out.gut", "old");
  run = run_program("stamphead", {"in.gut", "disk/out.gut", "1", "1", "d"}, in(dir));
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_BYTES_EQ(cannot_write + "disk/out.gut: No space left on device\n", run.out);
  EXPECT_EQ(read_file(dir / "disk/out.gut"), "old");
}

TEST(StampheadProgram, RefusesInputsNoCompiledScriptCanBe) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo.gut").c_str(), 0600), 0);
  write_file(dir / "big.gut", std::string(65536 + 24, 'x'));
  write_file(dir / "largest.gut", std::string(65535 + 24, 'x'));
  struct Case {
    std::string input;
    std::string out;
  } cases[] = {
      // 不能打开输入文件fifo.gut (a FIFO would wait for a writer, /dev/zero never ends)
      {"fifo.gut", hex("B2 BB C4 DC B4 F2 BF AA CA E4 C8 EB CE C4 BC FE") + "fifo.gut\n"},
      {"/dev/zero", hex("B2 BB C4 DC B4 F2 BF AA CA E4 C8 EB CE C4 BC FE") + "/dev/zero\n"},
      // 输入文件big.gut超过65559字节，不是编译后的脚本
      {"big.gut", hex("CA E4 C8 EB CE C4 BC FE") + "big.gut" +
                      hex("B3 AC B9 FD 36 35 35 35 39 D7 D6 BD DA A3 AC B2 BB CA C7 B1 E0 D2 EB BA F3 B5 C4 BD C5 B1 BE 0A")},
      {"largest.gut", hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1 0A")},  // 完成设置！
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    auto run = run_program("stamphead", {c.input, "out.gut", "1", "1", "d"}, in(dir));
    EXPECT_BYTES_EQ(c.out, run.out);
  }
  EXPECT_EQ(fs::file_size(dir / "out.gut"), 65535u + 48u);
}

// A description goes into the GBK field as GBK: a character GBK cannot hold
// is named and nothing is written; bytes that are no UTF-8 stand as they are.
TEST(StampheadProgram, RefusesADescriptionGbkCannotHold) {
  // 说明中的字符 U+... 无法用GBK表示
  auto refused = [](const char* code) {
    return hex("CB B5 C3 F7 D6 D0 B5 C4 D7 D6 B7 FB 20") + code + hex("20 CE DE B7 A8 D3 C3 47 42 4B B1 ED CA BE 0A");
  };
  const std::string done = hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1 0A");  // 完成设置！
  struct Case {
    std::string description;
    std::string out;
    std::string field;  // the stored description, when written
  } cases[] = {
      {"\xF0\x9F\x98\x80", refused("U+1F600"), ""},                         // 😀
      {"\xED\x95\x9C\xEA\xB5\xAD", refused("U+D55C"), ""},                 // 한국
      {"\xE6\xB8\xB8\xE6\x88\x8F\xF0\x9F\x98\x80", refused("U+1F600"), ""},  // 游戏😀
      {"1-1\xF3\xA0\x81\x81", refused("U+E0041"), ""},                       // a tag character
      {"\xE6\xB8\xB8\xE6\x88\x8F", done, hex("D3 CE CF B7")},              // 游戏
      {hex("D3 CE CF B7"), done, hex("D3 CE CF B7")},                          // GBK bytes as they stand
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    TempDir dir;
    write_file(dir / "in.gut", kImage);
    auto run = run_program("stamphead", {"in.gut", "out.gut", "1", "1", c.description}, in(dir));
    EXPECT_EQ(run.exit_code, c.out == done ? 0 : 1);
    EXPECT_BYTES_EQ(c.out, run.out);
    if (c.out == done) {
      EXPECT_BYTES_EQ(hex("01 01") + c.field + std::string(22 - c.field.size(), '\0') + kImage,
                      read_file(dir / "out.gut"));
    } else {
      EXPECT_FALSE(fs::exists(dir / "out.gut"));
    }
  }
}

TEST(TestProgram, TwoRunsOnOneBaseNameLeaveOneWholeImage) {
  // a.txt and a.TXT share the base name "a": whichever run ends last, each
  // output holds one run's bytes, never a mix.
  TempDir dir;
  const std::string other = "GUTEVENT 2 start\r\nstart:\r\nSAY 2 " + std::string(3000, 'y') + "\r\nGOTO start\r\n";
  write_file(dir / "a.txt", kScript);
  write_file(dir / "a.TXT", other);
  ASSERT_EQ(run_program("test", {"a.TXT"}, in(dir)).exit_code, 0);
  const std::string other_image = read_file(dir / "a.gut");
  for (int round = 0; round < 20; ++round) {
    auto first = std::async(std::launch::async, [&] { return run_program("test", {"a.txt"}, in(dir)); });
    auto second = std::async(std::launch::async, [&] { return run_program("test", {"a.TXT"}, in(dir)); });
    EXPECT_EQ(first.get().exit_code, 0);
    EXPECT_EQ(second.get().exit_code, 0);
    const std::string image = read_file(dir / "a.gut");
    EXPECT_TRUE(image == kImage || image == other_image) << "round " << round;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 6);
  }
}

}  // namespace
}  // namespace zadkit::script

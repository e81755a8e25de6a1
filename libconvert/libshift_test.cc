// Libshift and Libshiftneg as processes: prompt, standard input, output file,
// messages and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"

namespace zadkit::libconvert {
namespace {

using gamefile::testing::image_resource;
using gamefile::testing::LibraryBuilder;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::run_program;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// Every run, failing ones included, must print exactly this on standard output, byte for byte.
const std::string kPrompt = hex("C7 EB CA E4 C8 EB CE C4 BC FE C3 FB 3A") + "\n";  // "请输入文件名:"

// A library with a magic resource and a one-bit image.
std::string small_library() {
  // Converts without error; its image's pixel byte A5 is what expected_output's `planes` stand for
  // once converted.
  return LibraryBuilder()
      .head_byte(0, 0x31)
      .add(4, 1, 1, std::string(128, '\x44'))
      .add(8, 1, 2, image_resource(8, 1, 1, 1, hex("A5")))
      .build();
}

// The converted library keeps the first 0x2000 bytes, then has the six bytes given here, padded
// with zeros up to 0x4000. From there each resource follows with a little-endian u16 length: 80 00
// for the 128-byte resource and 08 00 for the image, whose mode byte 01 becomes 03. `planes` is CC
// 33 for the normal polarity and 33 CC for the inverted one.
std::string expected_output(std::string_view planes) {
  std::string paged = small_library();
  std::string linear = paged.substr(0, 0x2000) + hex("00 40 00 82 40 00");
  linear.resize(0x4000, '\0');
  return linear + hex("80 00") + std::string(128, '\x44') + hex("08 00 00 00 08 01 01 03") + hex(planes);
}

// Counts the entries directly in `folder`, without descending; the tests use it to show that no
// temporary or stray file is left behind.
std::size_t files_in(const std::filesystem::path& folder) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Both builds read the same typed name, and only the converted pixel bytes differ. Two files at
// the end means the output is in place under its final name and nothing else was written.
TEST(Libshift, ConvertsTheTypedLibraryInBothPolarities) {
  const struct {
    const char* program;
    const char* planes;
  } cases[] = {{"Libshift", "CC 33"}, {"Libshiftneg", "33 CC"}};
  for (const auto& c : cases) {
    TempDir dir;
    write_file(dir / "game.lib", small_library());
    auto run = run_program(c.program, {}, {dir.path(), "game.lib\n"});
    EXPECT_EQ(run.exit_code, 0) << c.program << run.err;
    EXPECT_BYTES_EQ(kPrompt, run.out);
    EXPECT_EQ(run.err, "");
    EXPECT_BYTES_EQ(expected_output(c.planes), read_file(dir / "Ogame.lib"));
    EXPECT_EQ(read_file(dir / "game.lib"), small_library());
    EXPECT_EQ(files_in(dir.path()), 2u);
  }
}

// Only the first word of the typed text is used: leading spaces, tabs and blank lines are skipped
// and later words are ignored. A missing line end or a "\r\n" line end still yields the name, and
// the output name keeps the typed folder.
TEST(Libshift, OutputGoesBesideTheInputWhateverTheNameLength) {
  const std::string long_name = std::string(60, 'n') + ".lib";
  const struct {
    const char* typed;
    std::string input;
    std::string output;
  } cases[] = {
      {"sub/game.lib\n", "sub/game.lib", "sub/Ogame.lib"},
      {"  \n\tsub/game.lib  other words\n", "sub/game.lib", "sub/Ogame.lib"},  // the first word only
      {"sub/ab_cdefghijklmn.lib", "sub/ab_cdefghijklmn.lib", "sub/Oab_cdefghijklmn.lib"},  // 18 bytes, no line end
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    write_file(dir / c.input, small_library());
    auto run = run_program("Libshift", {}, {dir.path(), c.typed});
    EXPECT_EQ(run.exit_code, 0) << c.typed << run.err;
    EXPECT_BYTES_EQ(expected_output("CC 33"), read_file(dir / c.output));
  }
  TempDir dir;
  write_file(dir / long_name, small_library());
  auto run = run_program("Libshiftneg", {}, {dir.path(), long_name + "\r\n"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_BYTES_EQ(expected_output("33 CC"), read_file(dir / ("O" + long_name)));

  // A file name of 250 bytes: "O" and the name make 251, still a valid name.
  const std::string longest_name = std::string(246, 'm') + ".lib";
  write_file(dir / longest_name, small_library());
  auto longest = run_program("Libshift", {}, {dir.path(), longest_name + "\n"});
  EXPECT_EQ(longest.exit_code, 0) << longest.err;
  EXPECT_BYTES_EQ(expected_output("CC 33"), read_file(dir / ("O" + longest_name)));
  // The four files are the two long-named inputs and their two outputs.
  EXPECT_EQ(files_in(dir.path()), 4u);
}

// Each failing run exits with 1, still prints the prompt, and ends its message with a newline. For
// good.lib the conversion would succeed, but the output cannot be created under a name a folder
// already holds.
TEST(Libshift, FailuresExitWithOneAndWriteNoOutput) {
  TempDir dir;
  std::string refused = LibraryBuilder().add(3, 0, 1, hex("09") + std::string(60, 'c')).build();
  write_file(dir / "bad.lib", refused);
  write_file(dir / "Obad.lib", "earlier output");
  write_file(dir / "good.lib", small_library());
  std::filesystem::create_directory(dir / "Ogood.lib");  // the output name is taken by a folder
  const struct {
    const char* typed;
    std::string message_start;
  } cases[] = {
      {"missing.lib\n", hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE 3A 20") + "missing.lib"},  // "无法打开文件: "
      {"", hex("C3 BB D3 D0 CA E4 C8 EB CE C4 BC FE C3 FB")},                            // "没有输入文件名"
      {" \n \n", hex("C3 BB D3 D0 CA E4 C8 EB CE C4 BC FE C3 FB")},
      {"bad.lib\n", hex("CE DE B7 A8 D7 AA BB BB 20") + "bad.lib" + hex("2C C3 BB D3 D0 D0 B4 B3 F6 20") +
                        "Obad.lib: " + hex("CB F7 D2 FD CF EE 20") + "0 ("},  // "无法转换 bad.lib,没有写出 Obad.lib: 索引项 0 ("
      {"good.lib\n", hex("CE DE B7 A8 D0 B4 C8 EB CE C4 BC FE 3A 20") + "Ogood.lib"},  // "无法写入文件: "
  };
  for (const auto& c : cases) {
    auto run = run_program("Libshift", {}, {dir.path(), c.typed});
    EXPECT_EQ(run.exit_code, 1) << c.typed;
    EXPECT_BYTES_EQ(kPrompt, run.out);
    EXPECT_BYTES_EQ(c.message_start, run.err.substr(0, c.message_start.size())) << c.typed;
    EXPECT_EQ(run.err.back(), '\n');
  }
  // Nothing was added or changed: no "Omissing.lib", no file beside the folder.
  EXPECT_EQ(files_in(dir.path()), 4u);
  // bad.lib is refused while planning, before any output is opened, so the earlier Obad.lib keeps
  // its bytes.
  EXPECT_EQ(read_file(dir / "Obad.lib"), "earlier output");
  EXPECT_EQ(files_in(dir / "Ogood.lib"), 0u);
}

// A typed name's control characters reach a terminal escaped ("^[" for ESC),
// so that a file name can neither retitle the terminal nor hide what
// follows; a pipe gets the name's bytes as they stand.
TEST(Libshift, EscapesControlCharactersOfNamesOnATerminal) {
  TempDir dir;
  const std::string prompt = hex("E8 AF B7 E8 BE 93 E5 85 A5 E6 96 87 E4 BB B6 E5 90 8D 3A") + "\n";  // 请输入文件名:
  const std::string cannot_open = hex("E6 97 A0 E6 B3 95 E6 89 93 E5 BC 80 E6 96 87 E4 BB B6 3A 20");  // 无法打开文件:
  const std::string cannot_open_gbk = hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE 3A 20");
  const struct {
    std::string name;
    std::string escaped;
  } cases[] = {{"in\x1b]2;owned\x07.lib", "in^[]2;owned^G.lib"}, {"\x1b[8mx.lib", "^[[8mx.lib"}};
  for (const auto& [name, escaped] : cases) {
    SCOPED_TRACE(escaped);
    auto shown = zadkit::testing::run_in_terminal("Libshift", {}, "C.UTF-8", {dir.path(), name + "\n"});
    EXPECT_EQ(shown.exit_code, 1);
    EXPECT_BYTES_EQ(prompt + cannot_open + escaped + ": No such file or directory\n", shown.out);
    auto piped = run_program("Libshift", {}, {dir.path(), name + "\n"});
    EXPECT_EQ(piped.exit_code, 1);
    EXPECT_BYTES_EQ(cannot_open_gbk + name + ": No such file or directory\n", piped.err);
  }
  // Every run fails to open its input, so nothing is created in the folder.
  EXPECT_EQ(files_in(dir.path()), 0u);
}

// What the user protected or cannot mean as a library: a read-only "O" file
// is kept, a link planted at the "O" name is replaced and its target kept, a
// FIFO or a device is refused without waiting or reading.
TEST(Libshift, KeepsProtectedFilesAndRefusesInputsThatAreNoFile) {
  namespace fs = std::filesystem;
  using Step = std::function<void(const fs::path&)>;
  const std::string cannot_write = hex("CE DE B7 A8 D0 B4 C8 EB CE C4 BC FE 3A 20");  // "无法写入文件: "
  const std::string no_file = hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE 2C CE DE B7 A8 B6 C1 C8 A1 3A 20");  // "不是普通文件,无法读取: "
  // `plant` prepares the folder before the run, `names` lists what it must hold afterwards, and
  // `check` runs last.
  struct Case {
    const char* what;
    Step plant;
    const char* typed;
    std::string err;  // empty: converted
    std::vector<std::string> names;
    Step check;
  } cases[] = {
      {"read-only output",
       [](const fs::path& dir) { zadkit::testing::write_read_only_file(dir / "Ogame.lib", "mine"); },
       "game.lib", cannot_write + "Ogame.lib: Permission denied\n", {"Ogame.lib", "game.lib", "victim"},
       [](const fs::path& dir) { EXPECT_EQ(read_file(dir / "Ogame.lib"), "mine"); }},
      {"link at the output", [](const fs::path& dir) { fs::create_symlink("victim", dir / "Ogame.lib"); }, "game.lib",
       "", {"Ogame.lib", "game.lib", "victim"},
       [](const fs::path& dir) {
         EXPECT_FALSE(fs::is_symlink(dir / "Ogame.lib"));
         EXPECT_BYTES_EQ(expected_output("CC 33"), read_file(dir / "Ogame.lib"));
       }},
      {"FIFO at the output", [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "Ogame.lib").c_str(), 0600), 0); },
       "game.lib", cannot_write + "Ogame.lib: " + hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE") + "\n",
       {"Ogame.lib", "game.lib", "victim"}, [](const fs::path& dir) { EXPECT_TRUE(fs::is_fifo(dir / "Ogame.lib")); }},
      {"FIFO as library", [](const fs::path& dir) { ASSERT_EQ(mkfifo((dir / "fifo.lib").c_str(), 0600), 0); },
       "fifo.lib", no_file + "fifo.lib\n", {"fifo.lib", "game.lib", "victim"}, [](const fs::path&) {}},
      {"device as library", [](const fs::path& dir) { fs::create_symlink("/dev/zero", dir / "zero.lib"); }, "zero.lib",
       no_file + "zero.lib\n", {"game.lib", "victim", "zero.lib"}, [](const fs::path&) {}},
  };
  // Reading a FIFO with no writer could block, and /dev/zero never ends, so a run that returns at
  // all is part of the check for those two cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    write_file(dir / "game.lib", small_library());
    write_file(dir / "victim", "mine");
    c.plant(dir.path());
    auto run = run_program("Libshift", {}, {dir.path(), std::string(c.typed) + "\n"});
    // An empty expected message means a successful conversion and exit code 0.
    EXPECT_EQ(run.exit_code, c.err.empty() ? 0 : 1);
    EXPECT_BYTES_EQ(kPrompt, run.out);
    EXPECT_BYTES_EQ(c.err, run.err);
    // For the refused inputs, no "O" name appears beside them.
    EXPECT_EQ(zadkit::testing::names_in(dir.path()), c.names);
    EXPECT_EQ(read_file(dir / "victim"), "mine");
    c.check(dir.path());
  }
}

}  // namespace
}  // namespace zadkit::libconvert

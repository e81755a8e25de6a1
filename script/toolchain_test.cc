// The compile roads of the window programs run end to end through the
// interpreter with the real `test` and `stamphead`: Batchsmith's batch file
// and Talewright's one-line batch files and log pre-fills, started hidden.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/launch.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"

namespace zadkit::script {
namespace {

namespace fs = std::filesystem;
using platform::executable_name;
using platform::gbk;
using platform::path_to_gbk;
using platform::start_hidden;
using zadkit::testing::names_in;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// GUTEVENT 1 start / start: / SAY 1 hi / GOTO start, and its compiled image.
const std::string kScript = "GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start\r\n";
const std::string kImage = hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00");
const std::string kEmptyImage = hex("03 00 00");
const std::string kDefaultComment = hex("CE D2 CF B2 BB B6 D7 F6 D3 CE CF B7");  // 我喜欢做游戏

fs::path batchrun() { return zadkit::testing::program_path("batchrun"); }

// A path as one word of a batch line, whatever blanks TMPDIR holds.
std::string word(const fs::path& path) {
  return platform::quote_word(path.string(), platform::Quoting::kWhenSplit).value();
}

void run_hidden(const std::string& gbk_line, const fs::path& folder) {
  std::string error;
  std::optional<platform::ChildProcess> run = start_hidden(gbk_line, folder, batchrun(), &error);
  ASSERT_TRUE(run) << error;
  run->wait();
}

// Copies test and stamphead beside the scripts, as Batchsmith does.
void copy_programs(const fs::path& folder) {
  for (const char* program : {"test", "stamphead"}) {
    fs::copy_file(zadkit::testing::program_path(program), folder / executable_name(program));
  }
}

// A batch file as Batchsmith lays it out: UTF-8 lines here, GBK with CR LF in the file.
std::string batch_bytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return gbk(text);
}

TEST(ToolchainTest, BatchsmithBatchFileCompilesStampsAndCleansUp) {
  TempDir dir;
  fs::path src = dir / "scripts";
  fs::path out = dir / "out";
  fs::create_directory(src);
  fs::create_directory(out);
  write_file(src / "1-1.txt", kScript);
  write_file(src / "2 5.txt", "");
  write_file(src / "3_12@boss.txt", kScript);
  copy_programs(src);

  const std::string stars(46, '*');
  const std::string three_dots[] = {"@echo.", "@echo.", "@echo."};
  std::vector<std::string> lines = {
      "@echo off", "@color 17", "@title Batchsmith--Ormsway软件", "@echo      Batchsmith--Ormsway软件",
      "@echo " + stars, "@echo.", "@cd \"" + src.string() + "\"", "@echo on",
      "test \"1-1.txt\"", "test \"2 5.txt\"", "test \"3_12@boss.txt\"", "@echo off"};
  lines.insert(lines.end(), std::begin(three_dots), std::end(three_dots));
  lines.insert(lines.end(), {"@echo 游戏脚本已经编译完成，按任意键后删除垃圾文件(建议等待几秒钟后再按)……", "@pause >nul",
                             "@echo on", "del *.lst", "del *.hex", "del *.bin", "@echo off"});
  lines.insert(lines.end(), std::begin(three_dots), std::end(three_dots));
  lines.insert(lines.end(),
               {"@echo 垃圾文件已经全部删除，按任意键后开始给游戏脚本编号(建议等待几秒钟后再按)……", "@pause >nul", "@echo on",
                "stamphead \"1-1.gut\" \"" + out.string() + "/1-1.gut\" 1 1 我喜欢做游戏",
                "stamphead \"2 5.gut\" \"" + out.string() + "/2 5.gut\" 2 5 我喜欢做游戏",
                "stamphead \"3_12@boss.gut\" \"" + out.string() + "/3_12@boss.gut\" 3 12 boss", "@echo off"});
  lines.insert(lines.end(), std::begin(three_dots), std::end(three_dots));
  lines.insert(lines.end(), {"@echo 脚本编号完成，按任意键删除垃圾文件(建议等待几秒钟后再按)……", "@pause >nul"});
  lines.insert(lines.end(), std::begin(three_dots), std::end(three_dots));
  lines.insert(lines.end(), {"@echo on", "del *.gut", "del test", "del stamphead", "@echo off"});
  lines.insert(lines.end(), std::begin(three_dots), std::end(three_dots));
  lines.insert(lines.end(), {"@echo 垃圾文件删除已经全部删除，脚本编译全过程已经完成了！！！",
                             "@echo 祝你的游戏早日完成，到时可别忘了也给我发一份哦！", "@echo 按任意键退出……", "@echo.",
                             "@echo.", "@echo " + stars, "@echo      Batchsmith--Ormsway软件", "@pause >nul",
                             "@del 游戏脚本编译文件.bat"});
  write_file(src / "游戏脚本编译文件.bat", batch_bytes(lines));

  // Started hidden from elsewhere: the batch file's own "cd" takes it to the scripts.
  run_hidden("\"" + *path_to_gbk(src / "游戏脚本编译文件.bat") + "\"", dir.path());

  EXPECT_BYTES_EQ(hex("01 01") + kDefaultComment + std::string(10, '\0') + kImage, read_file(out / "1-1.gut"));
  EXPECT_BYTES_EQ(hex("02 05") + kDefaultComment + std::string(10, '\0') + kEmptyImage, read_file(out / "2 5.gut"));
  EXPECT_BYTES_EQ(hex("03 0C 62 6F 73 73") + std::string(18, '\0') + kImage, read_file(out / "3_12@boss.gut"));
  EXPECT_EQ((std::vector<std::string>{"1-1.gut", "2 5.gut", "3_12@boss.gut"}), names_in(out));
  // Listings, hex dumps, code files, images, the copied programs and the batch file are gone.
  EXPECT_EQ((std::vector<std::string>{"1-1.txt", "2 5.txt", "3_12@boss.txt"}), names_in(src));
}

TEST(ToolchainTest, TalewrightLogsHoldWhatTheReportPageReads) {
  TempDir root;  // the private folder that stands for the drive root
  TempDir rpg;
  fs::path bin = zadkit::testing::program_path("test").parent_path();
  write_file(rpg / "1-1.txt", kScript);
  fs::create_directory(rpg / "gut");
  const std::string log = (root / "test.log").string();
  const std::string stamp_log = (root / "stamphead.log").string();

  run_hidden("echo 0 > " + word(log), rpg.path());
  EXPECT_BYTES_EQ(hex("30 20 0D 0A"), read_file(log));
  // The full path of the script, short whatever TMPDIR is: test runs in rpg.
  write_file(root / "Test.bat", "\"" + (bin / "test").string() + "\" \"/proc/self/cwd/1-1.txt\" > " + word(log));
  run_hidden(word(root / "Test.bat"), rpg.path());
  EXPECT_BYTES_EQ(hex("B1 E0 D2 EB C8 AB B2 BF CD EA B3 C9 21"), read_file(log));  // 编译全部完成!

  run_hidden("echo 0 > " + word(stamp_log), rpg.path());
  EXPECT_BYTES_EQ(hex("30 20 0D 0A"), read_file(stamp_log));
  write_file(root / "stamphead.bat", "\"" + (bin / "stamphead").string() + "\" \"" + (rpg / "1-1.gut").string() +
                                         "\" \"" + (rpg / "gut" / "1-1.gut").string() + "\" 1 1 " +
                                         hex("C6 F4 B6 AF BD C5 B1 BE") + " > " + word(stamp_log));
  run_hidden(word(root / "stamphead.bat"), rpg.path());
  EXPECT_BYTES_EQ(hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1 0A"), read_file(stamp_log));  // 完成设置！ LF
  EXPECT_BYTES_EQ(hex("01 01 C6 F4 B6 AF BD C5 B1 BE") + std::string(14, '\0') + kImage,
                  read_file(rpg / "gut" / "1-1.gut"));

  // A name without "-": the stamp batch file holds the pre-fill command instead.
  write_file(root / "stamphead.bat", "cmd /c echo 0 > " + word(stamp_log));
  run_hidden(word(root / "stamphead.bat"), rpg.path());
  EXPECT_BYTES_EQ(hex("30 20 0D 0A"), read_file(stamp_log));
}

TEST(ToolchainTest, ShellCharactersInAScriptNameAreNeverInterpreted) {
  TempDir dir;
  fs::path src = dir / "scripts";
  fs::path out = dir / "out";
  fs::create_directory(src);
  fs::create_directory(out);
  const std::string base = "4-1@$(touch${IFS}pwned);`id`'x'&y|z%PATH%";
  write_file(src / (base + ".txt"), kScript);
  copy_programs(src);
  std::string comment = base.substr(4);
  write_file(src / "run.bat", batch_bytes({"@echo off", "@cd \"" + src.string() + "\"", "test \"" + base + ".txt\"",
                                           "stamphead \"" + base + ".gut\" \"" + out.string() + "/" + base +
                                               ".gut\" 4 1 " + comment,
                                           "del *.lst", "del *.hex", "del *.bin", "del *.gut", "del run.bat"}));
  run_hidden(word(src / "run.bat"), dir.path());

  // The description keeps the first 21 bytes of the comment: "$(touch${IFS}pwned);`".
  EXPECT_BYTES_EQ(hex("04 01") + "$(touch${IFS}pwned);`" + std::string(1, '\0') + kImage,
                  read_file(out / (base + ".gut")));
  EXPECT_EQ((std::vector<std::string>{base + ".txt", "stamphead", "test"}), names_in(src));
  EXPECT_EQ((std::vector<std::string>{base + ".gut"}), names_in(out));
  EXPECT_EQ((std::vector<std::string>{"out", "scripts"}), names_in(dir.path()));
}

}  // namespace
}  // namespace zadkit::script

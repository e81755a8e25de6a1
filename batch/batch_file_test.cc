/*
 * Checks batch_file_text byte for byte against a whole expected file, once without and once with
 * the lines that delete the two programs. It also checks which comments comment_argument puts in
 * double quotes. The plan has one item in the scripts' folder and one from another folder, so the
 * expected text shows the "@cd" into that folder and back. Chinese texts are given as GBK hex
 * bytes, with their UTF-8 form in a comment beside them.
 */
#include "batch/batch_file.h"

#include <gtest/gtest.h>

#include "platform/paths.h"
#include "platform/testing/testing.h"

namespace zadkit::batch {
namespace {

using zadkit::testing::hex;

// Written as hex so the expected bytes are GBK, independent of the UTF-8 source text that gbk()
// converts.
const std::string kDefaultComment = hex("CE D2 CF B2 BB B6 D7 F6 D3 CE CF B7");  // 我喜欢做游戏
const std::string kSoftware = hex("C8 ED BC FE");                              // 软件
const std::string kStars = std::string(46, '*');

BatchPlan two_scripts() {
  BatchPlan plan;
  plan.script_folder = "/s/scripts";
  // An item of the scripts' folder: empty folder, bare image name, and stamphead arguments "1 1"
  // followed by the default comment, which holds no blank and so stays unquoted.
  plan.items.push_back(
      {"", "1-1.txt", "1-1.gut", "/s/out/1-1.gut", {NameFault::kNone, false, "1", "1", kDefaultComment}});
  // From an earlier pick in another folder: compiled in its own folder.
  plan.items.push_back({"/s/old", "3_12@a b.txt", "/s/old/3_12@a b.gut", "/s/out/3_12@a b.gut",
                        {NameFault::kNone, true, "3", "12", "a b"}});
  // The second item's comment "a b" holds a blank, so its stamphead line ends in "\"a b\"".
  return plan;
}

// The whole file, the lines about the two programs left out or put in.
std::string expected_file(const std::string& program_lines) {
  // program_lines is inserted right after "del *.gut". The three "@echo." lines after the third
  // pause come from the blank_lines(3) that follows that stage end.
  return "@echo off\r\n"
         "@color 17\r\n"
         "@title Batchsmith--Ormsway" + kSoftware + "\r\n"
         "@echo      Batchsmith--Ormsway" + kSoftware + "\r\n"
         "@echo " + kStars + "\r\n"
         "@echo.\r\n"
         "@cd \"/s/scripts\"\r\n"
         "@echo on\r\n"
         "test \"1-1.txt\"\r\n"
         "@cd \"/s/old\"\r\n"
         "test \"3_12@a b.txt\"\r\n"
         "@cd \"/s/scripts\"\r\n"
         "@echo off\r\n"
         "@echo.\r\n@echo.\r\n@echo.\r\n"
         // 游戏脚本已经编译完成，按任意键后删除垃圾文件(建议等待几秒钟后再按)……
         "@echo " + hex("D3 CE CF B7 BD C5 B1 BE D2 D1 BE AD B1 E0 D2 EB CD EA B3 C9 A3 AC B0 B4 C8 CE D2 E2 BC FC BA"
                        "F3 C9 BE B3 FD C0 AC BB F8 CE C4 BC FE 28 BD A8 D2 E9 B5 C8 B4 FD BC B8 C3 EB D6 D3 BA F3"
                        "D4 D9 B0 B4 29 A1 AD A1 AD") + "\r\n"
         "@pause >nul\r\n"
         "@echo on\r\n"
         "del *.lst\r\n"
         "del *.hex\r\n"
         "del *.bin\r\n"
         "@echo off\r\n"
         "@echo.\r\n@echo.\r\n@echo.\r\n"
         // 垃圾文件已经全部删除，按任意键后开始给游戏脚本编号(建议等待几秒钟后再按)……
         "@echo " + hex("C0 AC BB F8 CE C4 BC FE D2 D1 BE AD C8 AB B2 BF C9 BE B3 FD A3 AC B0 B4 C8 CE D2 E2 BC FC BA"
                        "F3 BF AA CA BC B8 F8 D3 CE CF B7 BD C5 B1 BE B1 E0 BA C5 28 BD A8 D2 E9 B5 C8 B4 FD BC B8"
                        "C3 EB D6 D3 BA F3 D4 D9 B0 B4 29 A1 AD A1 AD") + "\r\n"
         "@pause >nul\r\n"
         "@echo on\r\n"
         "stamphead \"1-1.gut\" \"/s/out/1-1.gut\" 1 1 " + kDefaultComment + "\r\n"
         "stamphead \"/s/old/3_12@a b.gut\" \"/s/out/3_12@a b.gut\" 3 12 \"a b\"\r\n"
         "@echo off\r\n"
         "@echo.\r\n@echo.\r\n@echo.\r\n"
         // 脚本编号完成，按任意键删除垃圾文件(建议等待几秒钟后再按)……
         "@echo " + hex("BD C5 B1 BE B1 E0 BA C5 CD EA B3 C9 A3 AC B0 B4 C8 CE D2 E2 BC FC C9 BE B3 FD C0 AC BB F8 CE"
                        "C4 BC FE 28 BD A8 D2 E9 B5 C8 B4 FD BC B8 C3 EB D6 D3 BA F3 D4 D9 B0 B4 29 A1 AD A1 AD") + "\r\n"
         "@pause >nul\r\n"
         "@echo.\r\n@echo.\r\n@echo.\r\n"
         "@echo on\r\n"
         "del *.gut\r\n" +
         program_lines +
         "@echo off\r\n"
         "@echo.\r\n@echo.\r\n@echo.\r\n"
         // 垃圾文件删除已经全部删除，脚本编译全过程已经完成了！！！
         "@echo " + hex("C0 AC BB F8 CE C4 BC FE C9 BE B3 FD D2 D1 BE AD C8 AB B2 BF C9 BE B3 FD A3 AC BD C5 B1 BE B1"
                        "E0 D2 EB C8 AB B9 FD B3 CC D2 D1 BE AD CD EA B3 C9 C1 CB A3 A1 A3 A1 A3 A1") + "\r\n"
         // 祝你的游戏早日完成，到时可别忘了也给我发一份哦！
         "@echo " + hex("D7 A3 C4 E3 B5 C4 D3 CE CF B7 D4 E7 C8 D5 CD EA B3 C9 A3 AC B5 BD CA B1 BF C9 B1 F0 CD FC C1"
                        "CB D2 B2 B8 F8 CE D2 B7 A2 D2 BB B7 DD C5 B6 A3 A1") + "\r\n"
         "@echo " + hex("B0 B4 C8 CE D2 E2 BC FC CD CB B3 F6 A1 AD A1 AD") + "\r\n"  // 按任意键退出……
         "@echo.\r\n@echo.\r\n"
         "@echo " + kStars + "\r\n"
         "@echo      Batchsmith--Ormsway" + kSoftware + "\r\n"
         "@pause >nul\r\n"
         // 游戏脚本编译文件.bat
         "@del " + hex("D3 CE CF B7 BD C5 B1 BE B1 E0 D2 EB CE C4 BC FE") + ".bat\r\n";
}

// Only delete_programs changes between the two calls, so the two expected files differ only in
// program_lines.
TEST(BatchFileTest, WholeFileWithAndWithoutDeletingThePrograms) {
  BatchPlan plan = two_scripts();
  EXPECT_BYTES_EQ(expected_file(""), batch_file_text(plan));
  plan.delete_programs = true;
  // Built with the same executable_name call as the generator, so the expected names match
  // whatever the platform makes of "test" and "stamphead".
  const std::string program_lines =
      "del " + platform::executable_name("test") + "\r\ndel " + platform::executable_name("stamphead") + "\r\n";
  EXPECT_BYTES_EQ(expected_file(program_lines), batch_file_text(plan));
}

TEST(BatchFileTest, CommentsThatWouldSplitOrRedirectAreQuoted) {
  // The cases are: a blank, a TAB, a ">" and the empty comment, all quoted; ";", ",", "'" and "@"
  // left bare; and a GBK comment whose 0x20 byte is a blank, quoted whole.
  const std::pair<std::string, std::string> cases[] = {
      {"boss", "boss"},           {"a b", "\"a b\""},       {"a\tb", "\"a\tb\""},
      {"a>b", "\"a>b\""},         {"", "\"\""},             {"a;b,c'd@e", "a;b,c'd@e"},
      {hex("CE D2 20 CF B2"), "\"" + hex("CE D2 20 CF B2") + "\""},  // 我 喜
  };
  // Compares bytes, so a quoting difference in any case shows as its own failure.
  for (const auto& [comment, argument] : cases) EXPECT_BYTES_EQ(argument, comment_argument(comment));
}

}  // namespace
}  // namespace zadkit::batch

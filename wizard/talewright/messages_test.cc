// The sentences Talewright shows for the session's outcomes, byte for byte.
#include "wizard/talewright/messages.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::talewright {
namespace {
using wizard::RoadPlanning;
using wizard::RoadStart;
using wizard::TextRead;
using zadkit::testing::hex;

// This one reason is used in three places: bracketed by file_and_reason, after ": " for
// kSaveFailed, and as the notes failure reason.
const std::string kReason = hex("C8 A8 CF DE B2 BB B9 BB");  // 权限不够

// Each TextRead is {outcome, "", reason}. kCannotOpen with a reason adds the bracket line, while
// kReadFailed without one ends at the path, and both share the same lead words. kTooLarge has its
// own lead.
TEST(Messages, ScriptThatCannotBeRead) {
  struct Case {
    TextRead read;
    std::string message;
  } cases[] = {
      // 无法读取脚本文件: /rpg/1-1.txt (权限不够)
      {{TextRead::Outcome::kCannotOpen, "", kReason},
       hex("CE DE B7 A8 B6 C1 C8 A1 BD C5 B1 BE CE C4 BC FE 3A 20") + "/rpg/1-1.txt\r\n(" + kReason + ")"},
      {{TextRead::Outcome::kReadFailed, "", ""},
       hex("CE DE B7 A8 B6 C1 C8 A1 BD C5 B1 BE CE C4 BC FE 3A 20") + "/rpg/1-1.txt"},
      // 脚本文件太大，无法打开: /rpg/1-1.txt
      {{TextRead::Outcome::kTooLarge, "", ""},
       hex("BD C5 B1 BE CE C4 BC FE CC AB B4 F3 A3 AC CE DE B7 A8 B4 F2 BF AA 3A 20") + "/rpg/1-1.txt"},
  };
  // The path is ASCII, so path_text passes it through unchanged and it can be written literally in
  // the expected bytes.
  for (const auto& c : cases) EXPECT_BYTES_EQ(c.message, script_read_message("/rpg/1-1.txt", c.read));
}

TEST(Messages, RoadThatStopsBeforeItsQuestion) {
  // These sentence parts are shared by the cases whose message is assembled as what + why + path.
  const std::string script_name = hex("BD C5 B1 BE CE C4 BC FE C3 FB");                        // 脚本文件名
  const std::string log_folder_path = hex("C8 D5 D6 BE CE C4 BC FE BC D0 B5 C4 C2 B7 BE B6");  // 日志文件夹的路径
  // 中含有双引号、“>”或换行符，无法编译：
  const std::string breaks_line =
      hex("D6 D0 BA AC D3 D0 CB AB D2 FD BA C5 A1 A2 A1 B0 3E A1 B1 BB F2 BB BB D0 D0 B7"
          "FB A3 AC CE DE B7 A8 B1 E0 D2 EB A3 BA");
  // 中含有GBK编码无法表示的字符，无法编译：
  const std::string not_gbk =
      hex("D6 D0 BA AC D3 D0 47 42 4B B1 E0 C2 EB CE DE B7 A8 B1 ED CA BE B5 C4 D7 D6 B7 FB"
          "A3 AC CE DE B7 A8 B1 E0 D2 EB A3 BA");
  // A RoadStart is {outcome, reason, planning}, and a RoadPlanning is {outcome, refused,
  // refused_path, ...}. The kNameTooLong cases give a script path, yet the expected text is the
  // too-long sentence, because that outcome is checked before `refused`.
  struct Case {
    RoadStart start;
    std::string message;
  } cases[] = {
      // 此脚本文件没有读入编辑器，不会覆盖它：/rpg/1-1.txt
      {{RoadStart::Outcome::kNotLoaded, "", {}},
       hex("B4 CB BD C5 B1 BE CE C4 BC FE C3 BB D3 D0 B6 C1 C8 EB B1 E0 BC AD C6 F7 A3 AC B2 BB BB E1 B8 B2 B8 C7 CB "
           "FC A3"
           "BA") +
           "/rpg/1-1.txt"},
      // 无法保存脚本文件：/rpg/1-1.txt: 权限不够
      {{RoadStart::Outcome::kSaveFailed, kReason, {}},
       hex("CE DE B7 A8 B1 A3 B4 E6 BD C5 B1 BE CE C4 BC FE A3 BA") + "/rpg/1-1.txt: " + kReason},
      {{RoadStart::Outcome::kSaveFailed, "", {}},
       hex("CE DE B7 A8 B1 A3 B4 E6 BD C5 B1 BE CE C4 BC FE A3 BA") + "/rpg/1-1.txt"},
      // 无法创建存放编译日志的文件夹：权限不够
      {{RoadStart::Outcome::kNoLogFolder, kReason, {}},
       hex("CE DE B7 A8 B4 B4 BD A8 B4 E6 B7 C5 B1 E0 D2 EB C8 D5 D6 BE B5 C4 CE C4 BC FE BC D0 A3 BA") + kReason},
      {{RoadStart::Outcome::kPlanRefused,
        "",
        {RoadPlanning::Outcome::kBreaksLine, RoadPlanning::Refused::kScript, "/rpg/a\"b-1.txt", {}}},
       script_name + breaks_line + "/rpg/a\"b-1.txt"},
      // 脚本文件名太长，无法编译：文件名最多 49 字节，去掉扩展名后最多 45 字节（一个汉字占 2 字节）：
      {{RoadStart::Outcome::kPlanRefused,
        "",
        {RoadPlanning::Outcome::kNameTooLong, RoadPlanning::Refused::kScript, "/rpg/1-1.txt", {}}},
       hex("BD C5 B1 BE CE C4 BC FE C3 FB CC AB B3 A4 A3 AC CE DE B7 A8 B1 E0 D2 EB A3 BA CE C4 BC FE C3 FB D7 EE"
           "B6 E0 20") +
           "49" + hex("20 D7 D6 BD DA A3 AC C8 A5 B5 F4 C0 A9 D5 B9 C3 FB BA F3 D7 EE B6 E0 20") + "45" +
           hex("20 D7 D6 BD DA A3 A8 D2 BB B8 F6 BA BA D7 D6 D5 BC 20 32 20 D7 D6 BD DA A3 A9 A3 BA") + "/rpg/1-1.txt"},
      // ...and a path GBK cannot hold names the character: /rpg/<U+D55C>/1-1.txt
      {{RoadStart::Outcome::kPlanRefused,
        "",
        {RoadPlanning::Outcome::kNameTooLong, RoadPlanning::Refused::kScript, "/rpg/\xED\x95\x9C/1-1.txt", {}}},
       hex("BD C5 B1 BE CE C4 BC FE C3 FB CC AB B3 A4 A3 AC CE DE B7 A8 B1 E0 D2 EB A3 BA CE C4 BC FE C3 FB D7 EE"
           "B6 E0 20") +
           "49" + hex("20 D7 D6 BD DA A3 AC C8 A5 B5 F4 C0 A9 D5 B9 C3 FB BA F3 D7 EE B6 E0 20") + "45" +
           hex("20 D7 D6 BD DA A3 A8 D2 BB B8 F6 BA BA D7 D6 D5 BC 20 32 20 D7 D6 BD DA A3 A9 A3 BA") +
           "/rpg/<U+D55C>/1-1.txt"},
      {{RoadStart::Outcome::kPlanRefused,
        "",
        {RoadPlanning::Outcome::kNotGbk, RoadPlanning::Refused::kLogFolder, "/run/zk", {}}},
       log_folder_path + not_gbk + "/run/zk"},
      // A name GBK cannot hold names the character it cannot hold: /rpg/<U+D55C>-1.txt
      {{RoadStart::Outcome::kPlanRefused,
        "",
        {RoadPlanning::Outcome::kNotGbk, RoadPlanning::Refused::kScript, "/rpg/\xED\x95\x9C-1.txt", {}}},
       script_name + not_gbk + "/rpg/<U+D55C>-1.txt"},
  };
  // Every case passes "/rpg/1-1.txt" as the script. kPlanRefused messages show
  // planning.refused_path instead, so a\"b or <U+D55C> appear only through that field.
  for (const auto& c : cases) EXPECT_BYTES_EQ(c.message, road_start_message("/rpg/1-1.txt", c.start));
}

// Both branches of notes_message are tested: a known file with a reason, and no file at all.
TEST(Messages, NotesThatCannotBeWrittenAreShownWithTheNotes) {
  // The notes contain "\r\n" and GBK bytes, to check that they are appended unchanged.
  const std::string notes = "todo\r\n" + hex("C4 E3 BA C3");                                 // 你好
  const std::string failure = hex("B1 CA BC C7 CE C4 BC FE CE DE B7 A8 B1 A3 B4 E6 3A 20");  // 笔记文件无法保存:
  // This tail is the same in both expectations, because the notes are kept whatever the failure.
  const std::string kept = "\r\n\r\n" + hex("B1 CA BC C7 C4 DA C8 DD 3A") + "\r\n" + notes;  // 笔记内容:
  // With a file, the reason goes in brackets on its own line after the path.
  EXPECT_BYTES_EQ(failure + "/data/note.dat\r\n(" + kReason + ")" + kept,
                  notes_message("/data/note.dat", kReason, notes));
  // With std::nullopt the empty reason leaves no trace; the fixed no-folder sentence stands where
  // the path would be.
  EXPECT_BYTES_EQ(failure + hex("C3 BB D3 D0 D3 C3 BB A7 CA FD BE DD CE C4 BC FE BC D0") + kept,  // 没有用户数据文件夹
                  notes_message(std::nullopt, "", notes));
}

}  // namespace
}  // namespace zadkit::talewright

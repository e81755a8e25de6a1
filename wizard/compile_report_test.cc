// The compile report: which line of each log it keeps, and its text byte for byte.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "wizard/compile_report.h"

namespace zadkit::wizard {
namespace {

using zadkit::testing::hex;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

const std::string kDone = hex("B1 E0 D2 EB C8 AB B2 BF CD EA B3 C9 21");   // 编译全部完成!
const std::string kStamped = hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1");        // 完成设置！

// Everything after the stamp section: the closing banner (记录结束) and the three notes.
const std::string kReportEnd =
    std::string(28, '=') + hex("BC C7 C2 BC BD E1 CA F8") + std::string(28, '=') + "\r\n\r\n" +
    // Note:如果TEST正常而STAMPHEAD为零值，说明此脚本的文件名可能格式有误。
    hex("4E 6F 74 65 3A C8 E7 B9 FB 54 45 53 54 D5 FD B3 A3 B6 F8 53 54 41 4D 50 48 45 41 44 CE AA C1 E3"
        "D6 B5 A3 AC CB B5 C3 F7 B4 CB BD C5 B1 BE B5 C4 CE C4 BC FE C3 FB BF C9 C4 DC B8 F1 CA BD D3 D0"
        "CE F3 A1 A3 0D 0A") +
    // 5 blanks, 如果TEST为零值而STAMPHEAD正常，说明此脚本的内容有误。
    hex("20 20 20 20 20 C8 E7 B9 FB 54 45 53 54 CE AA C1 E3 D6 B5 B6 F8 53 54 41 4D 50 48 45 41 44 D5 FD"
        "B3 A3 A3 AC CB B5 C3 F7 B4 CB BD C5 B1 BE B5 C4 C4 DA C8 DD D3 D0 CE F3 A1 A3 0D 0A") +
    // 5 blanks, 编译好的脚本文件放在.\gut文件夹中。 (no line end after it)
    hex("20 20 20 20 20 B1 E0 D2 EB BA C3 B5 C4 BD C5 B1 BE CE C4 BC FE B7 C5 D4 DA 2E 5C 67 75 74 CE C4"
        "BC FE BC D0 D6 D0 A1 A3");

std::string report_start(const std::string& date, const std::string& time) {
  // Talewright Ver: 1. 2 / date, two blanks, time / 脚本文件编译记录: / two empty lines
  return "Talewright Ver: 1. 2\r\n" + date + "  " + time + "\r\n" +
         hex("BD C5 B1 BE CE C4 BC FE B1 E0 D2 EB BC C7 C2 BC 3A") + "\r\n\r\n\r\n";
}

std::string report(const std::string& test_section, const std::string& stamp_section) {
  return report_start("2026/12/17", "08:05:09") + std::string(28, '=') + "TEST.EXE" + std::string(28, '=') + "\r\n" +
         test_section + "\r\n\r\n" + std::string(27, '=') + "STAMPHEAD.EXE" + std::string(27, '=') + "\r\n" +
         stamp_section + "\r\n\r\n" + kReportEnd;
}

TEST(CompileReportTest, KeepsTheLastLineWithOneCrLf) {
  struct Case {
    std::string log, kept;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"0 \r\n", "0 \r\n"},
      {kDone, kDone + "\r\n"},                  // test's message has no line end
      {"0 \r\n" + kDone, kDone + "\r\n"},
      {kStamped + "\n", kStamped + "\r\n"},     // stamphead ends its lines with LF
      {"a\nb\r\nc\n", "c\r\n"},
      {"a\r\n\r\n", "\r\n"},                    // an empty last line is a line too
      {"\n", "\r\n"},
      {"a\rb\r\n", "a\rb\r\n"},                 // a lone CR stays inside its line
  };
  for (const auto& c : cases) EXPECT_BYTES_EQ(c.kept, kept_line(c.log));
}

TEST(CompileReportTest, ReportTextByteForByte) {
  EXPECT_BYTES_EQ(report(kDone + "\r\n", kStamped + "\r\n"),
                  report_text("0 \r\n" + kDone, kStamped + "\n", {}, "2026/12/17", "08:05:09"));
  // An empty log adds nothing; a log that could not be opened shows an empty line.
  EXPECT_BYTES_EQ(report("", "\r\n"), report_text("", std::nullopt, {}, "2026/12/17", "08:05:09"));
  // The road's own lines follow the kept line, each with one CR LF.
  EXPECT_BYTES_EQ(report("a\r\nb\r\n", "0 \r\nc\r\n"),
                  report_text("", "0 \r\n", {{"a", "b"}, {"c"}}, "2026/12/17", "08:05:09"));
}

TEST(CompileReportTest, TheRoadsLinesForItsStepsUnderTheProgramTheyServed) {
  using Outcome = StepOutcome::Outcome;
  const std::string reason = hex("C8 A8 CF DE B2 BB B9 BB");  // 权限不够
  // 找不到程序: / 无法启动程序: / 无法建立文件夹: / 无法写入批处理文件: / 无法删除文件: / 无法预写日志文件:
  const std::string not_found = hex("D5 D2 B2 BB B5 BD B3 CC D0 F2 3A 20");
  const std::string not_started = hex("CE DE B7 A8 C6 F4 B6 AF B3 CC D0 F2 3A 20");
  const std::string no_folder = hex("CE DE B7 A8 BD A8 C1 A2 CE C4 BC FE BC D0 3A 20");
  const std::string not_written = hex("CE DE B7 A8 D0 B4 C8 EB C5 FA B4 A6 C0 ED CE C4 BC FE 3A 20");
  const std::string not_deleted = hex("CE DE B7 A8 C9 BE B3 FD CE C4 BC FE 3A 20");
  const std::string not_prefilled = hex("CE DE B7 A8 D4 A4 D0 B4 C8 D5 D6 BE CE C4 BC FE 3A 20");
  // " 运行超过 " 60 " 秒仍未结束，已将它和它启动的程序一并终止。"
  const std::string ran_over = hex("20 D4 CB D0 D0 B3 AC B9 FD 20") + "60" +
                               hex("20 C3 EB C8 D4 CE B4 BD E1 CA F8 A3 AC D2 D1 BD AB CB FC BA CD CB FC C6 F4 B6 AF"
                                   "B5 C4 B3 CC D0 F2 D2 BB B2 A2 D6 D5 D6 B9 A1 A3");
  // test 这次没有写出 1-1.gut，所以没有运行 stamphead，gut 文件夹没有改动。
  const std::string no_image = hex("74 65 73 74 20 D5 E2 B4 CE C3 BB D3 D0 D0 B4 B3 F6 20") + "1-1.gut" +
                               hex("A3 AC CB F9 D2 D4 C3 BB D3 D0 D4 CB D0 D0 20 73 74 61 6D 70 68 65 61 64 A3 AC 67 75 74 20 CE C4"
                                   "BC FE BC D0 C3 BB D3 D0 B8 C4 B6 AF A1 A3");
  const std::string interpreter_missing = "(the interpreter's own message)";
  const std::vector<StepOutcome> steps = {
      {RoadStep::kCreateGutFolder, Outcome::kFailed, "/rpg/gut", reason},
      {RoadStep::kPrefillTestLog, Outcome::kFailed, "/run/r/test.log", interpreter_missing},
      {RoadStep::kWriteTestBatch, Outcome::kFailed, "/run/r/Test.bat", reason},
      {RoadStep::kRunTestBatch, Outcome::kNotFound, "/opt/zk/test", {}},
      {RoadStep::kRunTestBatch, Outcome::kTimedOut, "/run/r/Test.bat", {}, 60},
      {RoadStep::kPrefillStampLog, Outcome::kFailed, "/run/r/stamphead.log", {}},
      {RoadStep::kPrefillStampLog, Outcome::kTimedOut, "/run/r/stamphead.log", {}, 60},
      {RoadStep::kRunStampBatch, Outcome::kNotStarted, "/opt/zk/stamphead", {}},
      {RoadStep::kRunStampBatch, Outcome::kNoNewImage, "/rpg/1-1.gut", {}},
      {RoadStep::kDeleteTestOutput, Outcome::kFailed, "/rpg/1-1.lst", reason},
      {RoadStep::kDeleteTestOutput, Outcome::kPassedOver, "/rpg/1-1.hex", {}},  // all went as planned:
      {RoadStep::kCreateGutFolder, Outcome::kPassedOver, "/rpg/gut", {}},       // no line
      {RoadStep::kDeleteStampBatch, Outcome::kDone, "/run/r/stamphead.bat", {}},
  };
  const ReportNotes notes = report_notes(steps);
  EXPECT_EQ((std::vector<std::string>{interpreter_missing, not_written + "/run/r/Test.bat: " + reason,
                                      not_found + "/opt/zk/test", "test" + ran_over,
                                      not_deleted + "/rpg/1-1.lst: " + reason}),
            notes.test);
  EXPECT_EQ((std::vector<std::string>{no_folder + "/rpg/gut: " + reason, not_prefilled + "/run/r/stamphead.log",
                                      hex("D4 A4 D0 B4 C8 D5 D6 BE B5 C4 C3 FC C1 EE") + ran_over,  // 预写日志的命令
                                      not_started + "/opt/zk/stamphead", no_image}),
            notes.stamp);
}

TEST(CompileReportTest, LoadsTheEndOfBothLogs) {
  TempDir root;
  write_file(root / "test.log", "0 \r\n" + kDone);
  // A log far longer than the report needs: only its end is read.
  write_file(root / "stamphead.log", std::string(kMaxLogBytes * 2, 'x') + "\n" + kStamped + "\n");
  EXPECT_BYTES_EQ(report(kDone + "\r\n", kStamped + "\r\n"), load_report(root.path(), {}, "2026/12/17", "08:05:09"));
  EXPECT_EQ(kMaxLogBytes, read_log(root / "stamphead.log")->size());

  std::filesystem::remove(root / "test.log");
  std::filesystem::remove(root / "stamphead.log");
  EXPECT_EQ(std::nullopt, read_log(root / "test.log"));
  EXPECT_BYTES_EQ(report("\r\n", "\r\n"), load_report(root.path(), {}, "2026/12/17", "08:05:09"));
}

}  // namespace
}  // namespace zadkit::wizard

// The compile road: its names and batch lines as data, the refusals, the
// save, and whole roads run through the interpreter with the real test and
// stamphead, in a folder whose path is longer than test takes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "wizard/compile_report.h"
#include "wizard/compile_road.h"
#include "wizard/event_dialogs.h"
#include "wizard/scene_settings.h"
#include "wizard/wizard_assembly.h"

namespace zadkit::wizard {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::names_in;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

const std::string kDescription = hex("C6 F4 B6 AF BD C5 B1 BE");            // 启动脚本
const std::string kDone = hex("B1 E0 D2 EB C8 AB B2 BF CD EA B3 C9 21");     // 编译全部完成!
const std::string kStamped = hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1");          // 完成设置！
const std::string kBadCount = hex("B5 DA 31 D0 D0 B2 CE CA FD CA FD C4 BF B2 BB B6 D4 21");  // 第1行参数数目不对!
const std::string kScriptIsOutput = hex("CA E4 B3 F6 CE C4 BC FE D3 EB BD C5 B1 BE CE C4 BC FE CF E0 CD AC 21");  // 输出文件与脚本文件相同!
// test 这次没有写出 1-1.gut，所以没有运行 stamphead，gut 文件夹没有改动。
const std::string kNoNewImage = hex("74 65 73 74 20 D5 E2 B4 CE C3 BB D3 D0 D0 B4 B3 F6 20") + "1-1.gut" +
                                hex("A3 AC CB F9 D2 D4 C3 BB D3 D0 D4 CB D0 D0 20 73 74 61 6D 70 68 65 61 64 A3 AC 67 75 74 20 CE C4"
                                    "BC FE BC D0 C3 BB D3 D0 B8 C4 B6 AF A1 A3");
// The last line of stamphead's usage text: 例：stamphead demo.gut ..\gut\demo.gut 1 1 游戏开始
const std::string kUsageEnd = hex("C0 FD A3 BA") + "stamphead demo.gut ..\\gut\\demo.gut 1 1 " + hex("D3 CE CF B7 BF AA CA BC");

// GUTEVENT 1 start / start: / SAY 1 hi / GOTO start, and its compiled image.
const std::string kScript = "GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start";
const std::string kImage = hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00");

std::string header(int type, int index) {
  return std::string{static_cast<char>(type), static_cast<char>(index)} + kDescription + std::string(14, '\0');
}

TEST(CompileRoadNamesTest, StemAsTestDerivesItAndPiecesAtEveryDash) {
  struct Case {
    std::string path, folder, file_name, path_stem, stem;
    std::vector<std::string> parts;
  };
  const std::vector<Case> cases = {
      {"/rpg/1-1.txt", "/rpg/", "1-1.txt", "/rpg/1-1", "1-1", {"1", "1"}},
      {"/rpg/1-2-3.txt", "/rpg/", "1-2-3.txt", "/rpg/1-2-3", "1-2-3", {"1", "2", "3"}},
      {"/rpg/abc.txt", "/rpg/", "abc.txt", "/rpg/abc", "abc", {"abc"}},
      {"/rpg/1-.txt", "/rpg/", "1-.txt", "/rpg/1-", "1-", {"1", ""}},
      {"/my rpg/2-1 b.txt", "/my rpg/", "2-1 b.txt", "/my rpg/2-1 b", "2-1 b", {"2", "1 b"}},
      {"/rpg/3-4.script", "/rpg/", "3-4.script", "/rpg/3-4", "3-4", {"3", "4"}},  // any extension
      {"/rpg/5-6", "/rpg/", "5-6", "/rpg/5-6", "5-6", {"5", "6"}},                  // none at all
      {"/my.game/1-1", "/my.game/", "1-1", "/my.game/1-1", "1-1", {"1", "1"}},     // a dot in a folder
      {"/rpg/a.b.txt", "/rpg/", "a.b.txt", "/rpg/a.b", "a.b", {"a.b"}},
      {"/rpg/ab", "/rpg/", "ab", "/rpg/ab", "ab", {"ab"}},                          // shorter than four
      {"/rpg/.txt", "/rpg/", ".txt", "/rpg/.txt", ".txt", {".txt"}},               // test keeps a name whole that
                                                                                    // has its only dot first
      {"1-1.txt", "", "1-1.txt", "1-1", "1-1", {"1", "1"}},
  };
  for (const auto& c : cases) {
    ScriptNames names = script_names(c.path);
    EXPECT_EQ(c.folder, names.folder) << c.path;
    EXPECT_EQ(c.file_name, names.file_name) << c.path;
    EXPECT_EQ(c.path_stem, names.path_stem) << c.path;
    EXPECT_EQ(c.stem, names.stem) << c.path;
    EXPECT_EQ(c.parts, names.name_parts) << c.path;
  }
}

// test and stamphead run in the script's folder: the lines name the script
// and the images relative to it, the programs and logs by their full paths.
TEST(CompileRoadPlanTest, BatchLinesAndPreFills) {
  struct Case {
    std::string script, root;
    std::string test_prefill, test_line, test_start, stamp_prefill, stamp_line, stamp_start;
  };
  const std::vector<Case> cases = {
      {"/rpg/1-1.txt", "/run/zk", "echo 0 > /run/zk/test.log", "\"/opt/zk/test\" \"1-1.txt\" > /run/zk/test.log",
       "/run/zk/Test.bat", "echo 0 > /run/zk/stamphead.log",
       "\"/opt/zk/stamphead\" \"1-1.gut\" \"gut/1-1.gut\" 1 1 " + kDescription + " > /run/zk/stamphead.log",
       "/run/zk/stamphead.bat"},
      // A blank in the road's folder: the log and batch paths are quoted.
      {"/my rpg/1-2-3.txt", "/home/a b/zk", "echo 0 > \"/home/a b/zk/test.log\"",
       "\"/opt/zk/test\" \"1-2-3.txt\" > \"/home/a b/zk/test.log\"", "\"/home/a b/zk/Test.bat\"",
       "echo 0 > \"/home/a b/zk/stamphead.log\"",
       "\"/opt/zk/stamphead\" \"1-2-3.gut\" \"gut/1-2-3.gut\" 1 2 " + kDescription + " > \"/home/a b/zk/stamphead.log\"",
       "\"/home/a b/zk/stamphead.bat\""},
      // No "-": the stamp batch file pre-fills its log again.
      {"/rpg/abc.txt", "/run/zk", "echo 0 > /run/zk/test.log", "\"/opt/zk/test\" \"abc.txt\" > /run/zk/test.log",
       "/run/zk/Test.bat", "echo 0 > /run/zk/stamphead.log", "cmd /c echo 0 > /run/zk/stamphead.log",
       "/run/zk/stamphead.bat"},
      // An empty index: two blanks in a row, and stamphead gets four arguments.
      {"/rpg/1-.txt", "/run/zk", "echo 0 > /run/zk/test.log", "\"/opt/zk/test\" \"1-.txt\" > /run/zk/test.log",
       "/run/zk/Test.bat", "echo 0 > /run/zk/stamphead.log",
       "\"/opt/zk/stamphead\" \"1-.gut\" \"gut/1-.gut\" 1  " + kDescription + " > /run/zk/stamphead.log",
       "/run/zk/stamphead.bat"},
  };
  for (const auto& c : cases) {
    RoadPlanning planning = plan_road({c.script, "/opt/zk", c.root, "/opt/zk/batchrun"});
    ASSERT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome) << c.script;
    const RoadPlan* plan = &planning.plan;
    EXPECT_EQ(c.test_prefill, plan->test_prefill);
    EXPECT_EQ(c.test_line, plan->test_line);
    EXPECT_EQ(c.test_start, plan->test_start);
    EXPECT_EQ(c.stamp_prefill, plan->stamp_prefill);
    EXPECT_BYTES_EQ(c.stamp_line, plan->stamp_line);
    EXPECT_EQ(c.stamp_start, plan->stamp_start);
  }
  const RoadPlan plan = plan_road({"/rpg/1-1.txt", "/opt/zk", "/run/zk", "/opt/zk/batchrun"}).plan;
  EXPECT_EQ(fs::path("/rpg"), plan.working_folder);
  EXPECT_EQ((std::vector<fs::path>{"/rpg/1-1.lst", "/rpg/1-1.hex", "/rpg/1-1.bin", "/rpg/1-1.gut"}), plan.test_outputs);
  EXPECT_EQ(fs::path("/rpg/gut"), plan.gut_folder);
  EXPECT_EQ(fs::path("/rpg/gut/1-1.gut"), plan.stamped_script);
  EXPECT_EQ(fs::path("/opt/zk/test"), plan.test_program);
}

TEST(CompileRoadPlanTest, RefusesNamesItCannotUseBeforeAnythingRuns) {
  using Outcome = RoadPlanning::Outcome;
  using Refused = RoadPlanning::Refused;
  const std::string kChinese = "\xE8\x84\x9A";  // 脚: two bytes of GBK, three of UTF-8
  std::string chinese_44;                       // 44 bytes of GBK, 66 of UTF-8
  for (int i = 0; i < 22; ++i) chinese_44 += kChinese;
  struct Case {
    RoadSetup setup;
    Outcome outcome;
    Refused refused;
  };
  const std::vector<Case> cases = {
      {{"/rpg/a\"b-1.txt", "/opt/zk", "/run/zk", ""}, Outcome::kBreaksLine, Refused::kScript},
      {{"/rpg/1-1 >x.txt", "/opt/zk", "/run/zk", ""}, Outcome::kBreaksLine, Refused::kScript},
      {{"/rpg/1-1\n.txt", "/opt/zk", "/run/zk", ""}, Outcome::kBreaksLine, Refused::kScript},
      {{"/rpg/1-1\r.txt", "/opt/zk", "/run/zk", ""}, Outcome::kBreaksLine, Refused::kScript},
      {{"/rpg/\xF0\x9F\x98\x80-1.txt", "/opt/zk", "/run/zk", ""}, Outcome::kNotGbk, Refused::kScript},  // an emoji
      {{"/rpg/\xFF-1.txt", "/opt/zk", "/run/zk", ""}, Outcome::kNotGbk, Refused::kScript},              // not UTF-8
      {{"/rpg/1-1.txt", "/opt/z\"k", "/run/zk", ""}, Outcome::kBreaksLine, Refused::kProgramFolder},
      {{"/rpg/1-1.txt", "/opt/zk", "/home/\xF0\x9F\x98\x80/zk", ""}, Outcome::kNotGbk, Refused::kLogFolder},
      // The script's folder goes into no line: any folder will do, of any length.
      {{"/a\"b/\xF0\x9F\x98\x80/1-1.txt", "/opt/zk", "/run/zk", ""}, Outcome::kPlanned, Refused::kScript},
      {{"/home/author/Documents/" + chinese_44 + "/scripts/1-1.txt", "/opt/zk", "/run/zk", ""},
       Outcome::kPlanned, Refused::kScript},
      // test's limits count the file name's GBK bytes: 49 in all, 45 without the extension.
      {{"/rpg/" + std::string(45, 'a') + ".txt", "/opt/zk", "/run/zk", ""}, Outcome::kPlanned, Refused::kScript},
      {{"/rpg/" + std::string(46, 'a') + ".txt", "/opt/zk", "/run/zk", ""}, Outcome::kNameTooLong, Refused::kScript},
      {{"/rpg/" + std::string(46, 'a') + ".b", "/opt/zk", "/run/zk", ""}, Outcome::kNameTooLong, Refused::kScript},
      {{"/rpg/" + chinese_44 + ".txt", "/opt/zk", "/run/zk", ""}, Outcome::kPlanned, Refused::kScript},
      {{"/rpg/" + chinese_44 + kChinese + ".txt", "/opt/zk", "/run/zk", ""}, Outcome::kNameTooLong, Refused::kScript},
  };
  for (const auto& c : cases) {
    RoadPlanning planning = plan_road(c.setup);
    EXPECT_EQ(c.outcome, planning.outcome) << c.setup.script_path;
    EXPECT_EQ(c.refused, planning.refused) << c.setup.script_path;
    if (c.outcome == Outcome::kNameTooLong) {
      EXPECT_EQ(c.setup.script_path, planning.refused_path);
    }
  }
}

TEST(CompileRoadSaveTest, WritesTheTextAndOneCrLfOrSaysWhyNot) {
  TempDir dir;
  struct Case {
    std::string text, file;
  };
  for (const auto& c : std::vector<Case>{{"", "\r\n"}, {"CALLBACK", "CALLBACK\r\n"}, {"a\r\n", "a\r\n\r\n"}}) {
    EXPECT_TRUE(save_script(dir / "1-1.txt", c.text, nullptr));
    EXPECT_BYTES_EQ(c.file, read_file(dir / "1-1.txt"));
  }
  std::string reason;
  EXPECT_FALSE(save_script(dir / "gone" / "1-1.txt", "CALLBACK", &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ((std::vector<std::string>{"1-1.txt"}), names_in(dir.path()));
}

// A whole road in temporary folders: the scripts lie in a folder whose path
// is longer than test takes, and the road's folder holds a blank, as a home
// folder may.
class CompileRoadRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(scripts_);
    fs::create_directory(root_);
    ASSERT_GT(scripts_.string().size() + std::string_view("/1-1.txt").size(), 49u);
  }

  RoadSetup setup(const fs::path& script) const {
    return {script, zadkit::testing::program_path("test").parent_path(), root_,
            zadkit::testing::program_path("batchrun")};
  }

  static RoadWaits waits(double limit_seconds = 60) {
    RoadWaits waits;
    waits.command_limit_seconds = limit_seconds;
    return waits;
  }

  // Runs the road as the answer Yes does and reads the report.
  std::string run(const RoadPlan& plan, double limit_seconds = 60) {
    steps_ = run_compile(plan, waits(limit_seconds));
    return load_report(root_, steps_, "D", "T");
  }
  // Saves the text and runs the road; every step goes as planned.
  std::string compile(const fs::path& script, const std::string& text) {
    EXPECT_TRUE(save_script(script, text, nullptr));
    RoadPlanning planning = plan_road(setup(script));
    EXPECT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome);
    if (planning.outcome != RoadPlanning::Outcome::kPlanned) return {};
    std::string report = run(planning.plan);
    for (const StepOutcome& step : steps_) {
      EXPECT_TRUE(step.outcome == StepOutcome::Outcome::kDone || step.outcome == StepOutcome::Outcome::kPassedOver)
          << step.path << " " << step.reason;
    }
    return report;
  }

  // The report's TEST and STAMPHEAD sections.
  static std::pair<std::string, std::string> sections(const std::string& report) {
    const std::string test_banner = std::string(28, '=') + "TEST.EXE" + std::string(28, '=') + "\r\n";
    const std::string stamp_banner = std::string(27, '=') + "STAMPHEAD.EXE" + std::string(27, '=') + "\r\n";
    size_t test = report.find(test_banner) + test_banner.size();
    size_t stamp = report.find(stamp_banner);
    size_t end = report.find(std::string(28, '='), stamp + stamp_banner.size());
    return {report.substr(test, stamp - test), report.substr(stamp + stamp_banner.size(), end - stamp - stamp_banner.size())};
  }

  TempDir base_;
  // The scripts of a game in an author's documents: "一个游戏" in the path.
  fs::path scripts_ = base_ / "Documents" / "\xE4\xB8\x80\xE4\xB8\xAA\xE6\xB8\xB8\xE6\x88\x8F" / "scripts";
  fs::path root_ = base_ / "log dir";
  std::vector<StepOutcome> steps_;
};

TEST_F(CompileRoadRunTest, NamesEndToEnd) {
  struct Case {
    std::string name, text;
    std::string test_line, stamp_line;  // what the report shows
    std::string stamped_name, stamped;  // the gut folder's file, if any
  };
  const std::vector<Case> cases = {
      {"1-1.txt", kScript, kDone, kStamped, "1-1.gut", header(1, 1) + kImage},
      {"1-2-3.txt", kScript, kDone, kStamped, "1-2-3.gut", header(1, 2) + kImage},
      {"abc.txt", kScript, kDone, "0 ", "", ""},
      {"1-.txt", kScript, kDone, kUsageEnd, "", ""},    // stamphead gets four arguments
      {"2-1 b.txt", kScript, kDone, kUsageEnd, "", ""},  // and here six
      {"a b/3-4.txt", "SAY 1", kBadCount, kStamped, "3-4.gut", header(3, 4)},  // an error: the header alone
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path script = scripts_ / c.name;
    fs::create_directories(script.parent_path());
    auto [test_section, stamp_section] = sections(compile(script, c.text));
    EXPECT_BYTES_EQ(c.test_line + "\r\n\r\n\r\n", test_section);
    EXPECT_BYTES_EQ(c.stamp_line + "\r\n\r\n\r\n", stamp_section);

    fs::path gut = script.parent_path() / "gut";
    if (c.stamped_name.empty()) {
      EXPECT_EQ(std::vector<std::string>{}, names_in(gut));
    } else {
      EXPECT_EQ(std::vector<std::string>{c.stamped_name}, names_in(gut));
      EXPECT_BYTES_EQ(c.stamped, read_file(gut / c.stamped_name));
    }
    // Beside the script only the script and the gut folder; the logs stay, the batch files are gone.
    EXPECT_EQ((std::vector<std::string>{c.name.substr(c.name.rfind('/') + 1), "gut"}), names_in(script.parent_path()));
    EXPECT_EQ((std::vector<std::string>{"stamphead.log", "test.log"}), names_in(root_));
    fs::remove(root_ / "test.log");
    fs::remove(root_ / "stamphead.log");
    fs::remove_all(gut);
    fs::remove(script);
  }
}

TEST_F(CompileRoadRunTest, TheWizardsScriptCompiles) {
  EventBoxes boxes;
  ASSERT_EQ(DialogOutcome::kAdded,
            add_npc({hex("D5 C5 C8 FD"), "3", "12", "5 6", "1", "2 3", hex("C4 E3 BA C3"), "10", "11"}, boxes));
  ASSERT_EQ(DialogOutcome::kAdded, add_link({"41", "1 2 3 4", "2 1", true, true}, boxes));
  ASSERT_EQ(DialogOutcome::kAdded, add_box({"20", "1", "8 9", "30", "31", "32", "1 5"}, boxes));
  ScriptBuffers buffers;
  buffers.scene_part = scene_part({true, true, hex("B4 E5 D7 AF")});
  assemble_script(boxes, hex("B4 E5 D7 AF"), "2026/12/17", buffers);

  auto [test_section, stamp_section] = sections(compile(scripts_ / "1-1.txt", editor_text(buffers)));
  EXPECT_BYTES_EQ(kDone + "\r\n\r\n\r\n", test_section);
  EXPECT_BYTES_EQ(kStamped + "\r\n\r\n\r\n", stamp_section);
  EXPECT_BYTES_EQ(header(1, 1), read_file(scripts_ / "gut" / "1-1.gut").substr(0, 24));

  // A second compile finds the gut folder there and writes the stamped script again.
  std::string second = compile(scripts_ / "1-1.txt", kScript);
  EXPECT_EQ(StepOutcome::Outcome::kPassedOver, steps_.front().outcome);
  EXPECT_BYTES_EQ(header(1, 1) + kImage, read_file(scripts_ / "gut" / "1-1.gut"));
}

TEST_F(CompileRoadRunTest, AnswerNoLeavesOnlyTheScript) {
  fs::path script = scripts_ / "1-1.txt";
  ASSERT_TRUE(save_script(script, kScript, nullptr));
  ASSERT_EQ(RoadPlanning::Outcome::kPlanned, plan_road(setup(script)).outcome);
  EXPECT_EQ((std::vector<std::string>{"1-1.txt"}), names_in(scripts_));
  EXPECT_EQ(std::vector<std::string>{}, names_in(root_));
}

// The road deletes only the outputs that this run of test wrote, and stamps
// only an image that this run wrote: the author's own files of those names,
// and the last good stamped script, stay when test writes nothing.
TEST_F(CompileRoadRunTest, OnlyWhatThisRunOfTestWroteIsDeletedOrStamped) {
  const std::string kMine = "the author's own";
  const std::string kLastGood = header(1, 1) + kImage;
  struct Case {
    const char* name;
    std::string script_name;
    std::vector<std::string> planted_files;    // beside the script, holding kMine
    std::vector<std::string> planted_folders;  // beside the script
    std::string test_section, stamp_section;
    std::vector<std::string> beside_after;  // besides the script and gut
    std::string stamped;
  };
  const std::vector<Case> cases = {
      {"compiled: test replaced all four, and they go",
       "1-1.txt", {"1-1.lst", "1-1.hex", "1-1.bin", "1-1.gut"}, {}, kDone + "\r\n", kStamped + "\r\n", {},
       header(1, 1) + kImage},
      {"refused: the script is one of its own outputs, so test writes nothing",
       "1-1.gut", {"1-1.lst", "1-1.hex", "1-1.bin"}, {}, kScriptIsOutput + "\r\n", "0 \r\n" + kNoNewImage + "\r\n",
       {"1-1.bin", "1-1.hex", "1-1.lst"}, kLastGood},
      {"stopped: a folder at the hex dump's name; the code file and listing test made empty go",
       "1-1.txt", {"1-1.gut"}, {"1-1.hex"}, "Hex file output error!\r\n", "0 \r\n" + kNoNewImage + "\r\n",
       {"1-1.gut", "1-1.hex"}, kLastGood},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(scripts_);
    fs::create_directories(scripts_ / "gut");
    write_file(scripts_ / "gut" / "1-1.gut", kLastGood);
    for (const std::string& name : c.planted_files) write_file(scripts_ / name, kMine);
    for (const std::string& name : c.planted_folders) fs::create_directory(scripts_ / name);
    fs::path script = scripts_ / c.script_name;
    write_file(script, kScript);
    RoadPlanning planning = plan_road(setup(script));
    ASSERT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome);

    auto [test_section, stamp_section] = sections(run(planning.plan));
    EXPECT_BYTES_EQ(c.test_section + "\r\n\r\n", test_section);
    EXPECT_BYTES_EQ(c.stamp_section + "\r\n\r\n", stamp_section);
    std::vector<std::string> beside = c.beside_after;
    beside.push_back(c.script_name);
    beside.push_back("gut");
    std::sort(beside.begin(), beside.end());
    beside.erase(std::unique(beside.begin(), beside.end()), beside.end());
    EXPECT_EQ(beside, names_in(scripts_));
    for (const std::string& name : c.beside_after) {
      if (fs::is_regular_file(scripts_ / name)) {
        EXPECT_EQ(kMine, read_file(scripts_ / name)) << name;
      }
    }
    EXPECT_BYTES_EQ(kScript, read_file(script));
    EXPECT_BYTES_EQ(c.stamped, read_file(scripts_ / "gut" / "1-1.gut"));
  }
}

// gut/<stem>.gut is a name the road derives: a link planted there is replaced
// by the stamped script and the file it led to is kept, also when another
// user planted the gut folder and the link in a shared (sticky) folder and
// the road runs as root.
TEST_F(CompileRoadRunTest, ALinkAtTheStampedScriptsNameIsReplaced) {
  constexpr uid_t kOtherUser = 54321;
  struct Case {
    const char* what;
    bool other_user;
  } cases[] = {{"the author's own link", false}, {"another user's link in a sticky folder", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.other_user && geteuid() != 0) GTEST_SKIP() << "another user's files need root to be made";
    fs::path script = scripts_ / "1-1.txt";
    fs::path notes = base_ / "notes.txt";
    write_file(notes, "mine");
    fs::create_directory(scripts_ / "gut");
    fs::create_symlink(notes, scripts_ / "gut" / "1-1.gut");
    if (c.other_user) {
      fs::permissions(scripts_, fs::perms::all | fs::perms::sticky_bit);
      ASSERT_EQ(0, lchown((scripts_ / "gut").c_str(), kOtherUser, kOtherUser));
      ASSERT_EQ(0, lchown((scripts_ / "gut" / "1-1.gut").c_str(), kOtherUser, kOtherUser));
    }

    auto [test_section, stamp_section] = sections(compile(script, kScript));
    EXPECT_BYTES_EQ(kDone + "\r\n\r\n\r\n", test_section);
    EXPECT_BYTES_EQ(kStamped + "\r\n\r\n\r\n", stamp_section);
    EXPECT_FALSE(fs::is_symlink(scripts_ / "gut" / "1-1.gut"));
    EXPECT_BYTES_EQ(header(1, 1) + kImage, read_file(scripts_ / "gut" / "1-1.gut"));
    EXPECT_EQ("mine", read_file(notes));
    fs::remove_all(scripts_ / "gut");
  }
}

// What goes wrong is told under the program it concerns, and the road goes on.
TEST_F(CompileRoadRunTest, EveryOutcomeIsInTheReport) {
  fs::path script = scripts_ / "1-1.txt";
  write_file(script, kScript);
  TempDir programs;  // holds no test and no stamphead
  struct Case {
    const char* name;
    std::function<void(RoadSetup&)> arrange;
    std::string test_section, stamp_section;
  };
  // 无法写入批处理文件: <root>/Test.bat: 不是普通文件
  const std::string fifo_refused = hex("CE DE B7 A8 D0 B4 C8 EB C5 FA B4 A6 C0 ED CE C4 BC FE 3A 20") +
                                   *platform::path_to_gbk(root_ / "Test.bat") + ": " +
                                   hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE");
  const std::string missing_test = hex("D5 D2 B2 BB B5 BD B3 CC D0 F2 3A 20") + *platform::path_to_gbk(programs / "test");  // 找不到程序:
  const std::string gbk_scripts = *platform::path_to_gbk(scripts_);
  // 无法建立文件夹: <scripts>/gut: File exists
  const std::string gut_refused =
      hex("CE DE B7 A8 BD A8 C1 A2 CE C4 BC FE BC D0 3A 20") + gbk_scripts + "/gut: File exists";
  const std::vector<Case> cases = {
      {"the test batch file cannot be written: nothing runs in its place",
       [&](RoadSetup&) { ASSERT_EQ(0, mkfifo((root_ / "Test.bat").c_str(), 0600)); },
       "0 \r\n" + fifo_refused + "\r\n", "0 \r\n" + kNoNewImage + "\r\n"},
      {"test is not in the program folder",
       [&](RoadSetup& road) { road.program_folder = programs.path(); }, missing_test + "\r\n",
       "0 \r\n" + kNoNewImage + "\r\n"},
      {"a file stands where the gut folder goes: stamphead cannot write there",
       [&](RoadSetup&) { write_file(scripts_ / "gut", ""); }, kDone + "\r\n",
       // 不能打开输出文件gut/1-1.gut: Not a directory
       hex("B2 BB C4 DC B4 F2 BF AA CA E4 B3 F6 CE C4 BC FE") + "gut/1-1.gut: Not a directory\r\n" + gut_refused +
           "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoadSetup road = setup(script);
    c.arrange(road);
    RoadPlanning planning = plan_road(road);
    ASSERT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome);
    auto [test_section, stamp_section] = sections(run(planning.plan));
    EXPECT_BYTES_EQ(c.test_section + "\r\n\r\n", test_section);
    EXPECT_BYTES_EQ(c.stamp_section + "\r\n\r\n", stamp_section);
    EXPECT_EQ((std::vector<std::string>{"1-1.txt", "gut"}), names_in(scripts_));
    fs::remove_all(root_);
    fs::create_directory(root_);
    fs::remove_all(scripts_ / "gut");
  }
}

TEST_F(CompileRoadRunTest, AHungCommandIsEndedAtItsBoundAndLeavesNothing) {
  // A test that waits at a named pipe for a writer that never comes, then
  // would compile and write its four outputs beside the script.
  fs::path script = scripts_ / "1-1.txt";
  write_file(script, kScript);
  fs::path gate = base_ / "gate";
  ASSERT_EQ(0, mkfifo(gate.c_str(), 0600));
  TempDir programs;
  write_file(programs / "test", "#!/bin/sh\ncat '" + gate.string() + "' > /dev/null\nexec '" +
                                    zadkit::testing::program_path("test").string() + "' \"$1\"\n");
  fs::permissions(programs / "test", fs::perms::owner_all);
  fs::create_symlink(zadkit::testing::program_path("stamphead"), programs / "stamphead");
  RoadSetup hung = setup(script);
  hung.program_folder = programs.path();
  RoadPlanning planning = plan_road(hung);
  ASSERT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome);

  // Long enough for the other commands to end under a sanitizer on a busy machine.
  const auto began = std::chrono::steady_clock::now();
  auto [test_section, stamp_section] = sections(run(planning.plan, 3));
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(20));
  ASSERT_EQ(RoadStep::kRunTestBatch, steps_[3].step);
  EXPECT_EQ(StepOutcome::Outcome::kTimedOut, steps_[3].outcome);
  // test 运行超过 3 秒仍未结束，已将它和它启动的程序一并终止。
  EXPECT_BYTES_EQ("test" + hex("20 D4 CB D0 D0 B3 AC B9 FD 20") + "3" +
                      hex("20 C3 EB C8 D4 CE B4 BD E1 CA F8 A3 AC D2 D1 BD AB CB FC BA CD CB FC C6 F4 B6 AF B5 C4 B3"
                          "CC D0 F2 D2 BB B2 A2 D6 D5 D6 B9 A1 A3") +
                      "\r\n\r\n\r\n",
                  test_section);
  EXPECT_BYTES_EQ("0 \r\n" + kNoNewImage + "\r\n\r\n\r\n", stamp_section);

  // Nobody waits at the pipe any more: the hung program is gone, and nothing
  // of it can appear beside the script afterwards.
  EXPECT_LT(open(gate.c_str(), O_WRONLY | O_NONBLOCK), 0);
  EXPECT_EQ(ENXIO, errno);
  EXPECT_EQ((std::vector<std::string>{"1-1.txt", "gut"}), names_in(scripts_));
}

}  // namespace
}  // namespace zadkit::wizard

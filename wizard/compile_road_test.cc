// The compile road: its names and batch lines as data, the refusals, the
// save, and whole roads run through the interpreter with the real test and
// stamphead (fixed pauses recorded instead of slept).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

TEST(CompileRoadPlanTest, BatchLinesAndPreFills) {
  struct Case {
    std::string script, root;
    std::string test_prefill, test_line, test_start, stamp_prefill, stamp_line, stamp_start;
  };
  const std::vector<Case> cases = {
      {"/rpg/1-1.txt", "/run/zk", "echo 0 > /run/zk/test.log",
       "\"/opt/zk/test\" \"/rpg/1-1.txt\" > /run/zk/test.log", "/run/zk/Test.bat",
       "echo 0 > /run/zk/stamphead.log",
       "\"/opt/zk/stamphead\" \"/rpg/1-1.gut\" \"/rpg/gut/1-1.gut\" 1 1 " + kDescription + " > /run/zk/stamphead.log",
       "/run/zk/stamphead.bat"},
      // A blank in the private folder: the log and batch paths are quoted.
      {"/my rpg/1-2-3.txt", "/home/a b/zk", "echo 0 > \"/home/a b/zk/test.log\"",
       "\"/opt/zk/test\" \"/my rpg/1-2-3.txt\" > \"/home/a b/zk/test.log\"", "\"/home/a b/zk/Test.bat\"",
       "echo 0 > \"/home/a b/zk/stamphead.log\"",
       "\"/opt/zk/stamphead\" \"/my rpg/1-2-3.gut\" \"/my rpg/gut/1-2-3.gut\" 1 2 " + kDescription +
           " > \"/home/a b/zk/stamphead.log\"",
       "\"/home/a b/zk/stamphead.bat\""},
      // No "-": the stamp batch file pre-fills its log again.
      {"/rpg/abc.txt", "/run/zk", "echo 0 > /run/zk/test.log", "\"/opt/zk/test\" \"/rpg/abc.txt\" > /run/zk/test.log",
       "/run/zk/Test.bat", "echo 0 > /run/zk/stamphead.log", "cmd /c echo 0 > /run/zk/stamphead.log",
       "/run/zk/stamphead.bat"},
      // An empty index: two blanks in a row, and stamphead gets four arguments.
      {"/rpg/1-.txt", "/run/zk", "echo 0 > /run/zk/test.log", "\"/opt/zk/test\" \"/rpg/1-.txt\" > /run/zk/test.log",
       "/run/zk/Test.bat", "echo 0 > /run/zk/stamphead.log",
       "\"/opt/zk/stamphead\" \"/rpg/1-.gut\" \"/rpg/gut/1-.gut\" 1  " + kDescription + " > /run/zk/stamphead.log",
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
  EXPECT_EQ((std::vector<fs::path>{"/rpg/1-1.lst", "/rpg/1-1.hex", "/rpg/1-1.bin", "/rpg/1-1.gut"}), plan.test_outputs);
  EXPECT_EQ(fs::path("/rpg/gut"), plan.gut_folder);
  EXPECT_EQ(fs::path("/rpg/gut/1-1.gut"), plan.stamped_script);
}

TEST(CompileRoadPlanTest, RefusesPathsThatWouldBreakABatchLine) {
  using Outcome = RoadPlanning::Outcome;
  using Refused = RoadPlanning::Refused;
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
  };
  for (const auto& c : cases) {
    RoadPlanning planning = plan_road(c.setup);
    EXPECT_EQ(c.outcome, planning.outcome) << c.setup.script_path;
    EXPECT_EQ(c.refused, planning.refused) << c.setup.script_path;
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

// A whole road in temporary folders: the private folder holds a blank, as a
// home folder may. Pauses are recorded, not slept.
class CompileRoadRunTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(root_); }

  RoadSetup setup(const fs::path& script) const {
    return {script, zadkit::testing::program_path("test").parent_path(), root_,
            zadkit::testing::program_path("batchrun")};
  }

  RoadWaits waits() {
    return {[this](double seconds) { pauses_.push_back(seconds); },
            [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }, 0.005, 60};
  }

  // Saves the text, runs the road as the answer Yes does, reads the report
  // and removes the intermediate files.
  std::string compile(const fs::path& script, const std::string& text) {
    EXPECT_TRUE(save_script(script, text, nullptr));
    RoadPlanning planning = plan_road(setup(script));
    EXPECT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome);
    if (planning.outcome != RoadPlanning::Outcome::kPlanned) return {};
    steps_ = run_compile(planning.plan, waits());
    std::string report = load_report(root_, "D", "T");
    for (const StepOutcome& step : delete_intermediates(planning.plan)) {
      EXPECT_NE(StepOutcome::Outcome::kFailed, step.outcome) << step.path << " " << step.reason;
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

  // test takes a script path of at most 49 bytes: room for "/a b/3-4.txt".
  TempDir scripts_{36};
  TempDir base_;
  fs::path root_ = base_ / "log dir";
  std::vector<double> pauses_;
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
    pauses_.clear();
    auto [test_section, stamp_section] = sections(compile(script, c.text));
    EXPECT_BYTES_EQ(c.test_line + "\r\n\r\n\r\n", test_section);
    EXPECT_BYTES_EQ(c.stamp_line + "\r\n\r\n\r\n", stamp_section);
    EXPECT_EQ((std::vector<double>{2, 2, 2}), pauses_);
    for (const StepOutcome& step : steps_) {
      EXPECT_TRUE(step.outcome == StepOutcome::Outcome::kDone || step.step == RoadStep::kCreateGutFolder)
          << step.path << " " << step.reason;
    }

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
    delete_logs(root_);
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
  EXPECT_EQ((std::vector<std::string>{"1-1.txt"}), names_in(scripts_.path()));
  EXPECT_EQ(std::vector<std::string>{}, names_in(root_));
}

TEST_F(CompileRoadRunTest, AHungCommandHoldsTheRoadOnlyUpToItsLimit) {
  // test opens the script, a named pipe, and waits there until a writer comes.
  fs::path script = scripts_ / "1-1.txt";
  ASSERT_EQ(0, mkfifo(script.c_str(), 0600));
  RoadPlanning planning = plan_road(setup(script));
  ASSERT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome);
  const RoadPlan* plan = &planning.plan;
  RoadWaits bounded = waits();
  bounded.command_limit_seconds = 0.3;
  steps_ = run_compile(*plan, bounded);
  ASSERT_EQ(RoadStep::kRunTestBatch, steps_[3].step);
  EXPECT_EQ(StepOutcome::Outcome::kTimedOut, steps_[3].outcome);
  // The road went on to the stamp batch file (which a slow build may also
  // find still running at the limit).
  EXPECT_EQ(RoadStep::kRunStampBatch, steps_.back().step);
  EXPECT_NE(StepOutcome::Outcome::kFailed, steps_.back().outcome);

  // Let test go: an empty script compiles, and its log says so. (Without a
  // reader, test never opened the script: the test fails instead of waiting.)
  int writer = open(script.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  close(writer);
  for (int i = 0; i < 500 && read_file(root_ / "test.log") != kDone; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_BYTES_EQ(kDone, read_file(root_ / "test.log"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  delete_intermediates(*plan);
}

TEST(CompileRoadDeleteTest, NeverDeletesTheScriptItself) {
  TempDir dir;
  write_file(dir / "1-1.gut", "script");  // a script named like test's image
  write_file(dir / "1-1.lst", "");
  RoadPlanning planning = plan_road({dir / "1-1.gut", dir.path(), dir.path(), ""});
  ASSERT_EQ(RoadPlanning::Outcome::kPlanned, planning.outcome);
  std::vector<StepOutcome> steps = delete_intermediates(planning.plan);
  ASSERT_EQ(6u, steps.size());
  EXPECT_EQ(StepOutcome::Outcome::kDone, steps[0].outcome);        // .lst
  EXPECT_EQ(StepOutcome::Outcome::kPassedOver, steps[1].outcome);  // .hex was not there
  EXPECT_EQ(StepOutcome::Outcome::kScriptKept, steps[3].outcome);  // .gut is the script
  EXPECT_EQ((std::vector<std::string>{"1-1.gut"}), names_in(dir.path()));
}

}  // namespace
}  // namespace zadkit::wizard

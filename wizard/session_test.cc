// Talewright's session without windows: whole flows of the author's steps,
// from the first page to the last, with the real test, stamphead and
// interpreter on the compile road.
#include "wizard/session.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/testing.h"
#include "wizard/compile_report.h"

namespace zadkit::wizard {
namespace {
namespace fs = std::filesystem;
using zadkit::testing::hex;
using zadkit::testing::names_in;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// What the author does; each step gives the page shown after it.
enum class Act {
  kStart,             // the program started without a script
  kStartWithScript,   // started with the script 1-1.txt
  kNewScript,         // "新 建 脚 本"
  kOpenScript,        // "打 开 脚 本" and 1-1.txt chosen
  kNext,              // a forward button that changes nothing
  kBack,              // a back button
  kSceneWithoutPath,  // step1's "下 一 步" before a save path was chosen
  kScene,             // step1: the save path 1-1.txt, the scene name 村庄, "下 一 步"
  kEvents,            // step2: one character added, "下 一 步"
  kFinishAnswerNo,    // "完  成" on the editor's text, then "否"
  kFinishAnswerYes,   // "完  成" on the editor's text, then "是"
};

struct Flow {
  const char* name;
  std::vector<std::pair<Act, Page>> steps;
  std::string script;               // the file 1-1.txt at the end
  bool stamped;                     // gut/1-1.gut was written
  std::vector<RoadStep> failed;     // the road's steps that failed, in order
  bool test_batch_blocked = false;  // a FIFO lies where the test batch file goes
};

const std::string kVillage = hex("B4 E5 D7 AF");  // 村庄
const std::string kWizardText = "@" + kVillage + "\r\n@Create by Talewright,D\r\nCREATENPC 3 12 5 6\r\n" +
                                "SETSCENENAME \"" + kVillage + "\"\r\nCALLBACK\r\n\r\nguard:\r\nCALLBACK\r\n\r\n" +
                                "GUTEVENT 3 guard\r\n";

class SessionFlowTest : public ::testing::Test {
 protected:
  SessionFlowTest() {
    Places& places = session.places();
    places.notes_file = dir / "note.dat";
    places.toolkit_folder = zadkit::testing::program_path("test").parent_path();
    places.interpreter = zadkit::testing::program_path("batchrun");
    places.drive_root = root.path();
  }

  RoadWaits waits() {
    return {[](double) {}, [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
            0.005, 60};
  }

  // The editor's text after "完  成" and the road as far as the answer takes it.
  Page finish(bool compile) {
    TextRead text = session.editor_text();
    EXPECT_EQ(RoadStart::Outcome::kAsk, session.start_road(text.text).outcome);
    if (!compile) return session.decline_road();
    session.compile(waits());
    report = session.report("D", "T");
    session.finish_road();
    return Page::kReport;
  }

  Page act(Act act, Page page) {
    switch (act) {
      case Act::kStart:
        return session.start(std::nullopt);
      case Act::kStartWithScript:
        return session.start(script);
      case Act::kNewScript:
        return session.new_script();
      case Act::kOpenScript:
        return session.open_script(script);
      case Act::kNext:
      case Act::kBack:
        if (page == Page::kReport) session.leave_report();
        return act == Act::kNext ? Session::next(page) : Session::back(page);
      case Act::kSceneWithoutPath:
        session.begin_scene_settings();
        return session.leave_scene_settings().value_or(page);
      case Act::kScene:
        session.begin_scene_settings();
        session.choose_save_path(script);
        session.scene_name_changed(kVillage);
        return session.leave_scene_settings().value_or(page);
      case Act::kEvents: {
        EventBoxes boxes;
        add_npc({"guard", "3", "12", "5 6", "", "", "", "", ""}, boxes);
        return session.leave_events(boxes, "D");
      }
      case Act::kFinishAnswerNo:
        return finish(false);
      case Act::kFinishAnswerYes:
        return finish(true);
    }
    return page;
  }

  TempDir dir{40};  // test takes a script path of at most 49 bytes
  TempDir root;
  fs::path script = dir / "1-1.txt";
  Session session;
  std::string report;
};

TEST_F(SessionFlowTest, FlowsFromTheFirstPageToTheLast) {
  const std::vector<Flow> flows = {
      {"a new script through the wizard, saved and not compiled",
       {{Act::kStart, Page::kChoose},
        {Act::kNewScript, Page::kWelcome},
        {Act::kNext, Page::kScene},
        {Act::kSceneWithoutPath, Page::kScene},
        {Act::kScene, Page::kEvents},
        {Act::kEvents, Page::kLead},
        {Act::kNext, Page::kEditor},
        {Act::kFinishAnswerNo, Page::kFinish},
        {Act::kBack, Page::kChoose}},
       kWizardText + "\r\n",
       false,
       {}},
      {"a script named on the command line, compiled and stamped",
       {{Act::kStartWithScript, Page::kEditor}, {Act::kFinishAnswerYes, Page::kReport}, {Act::kNext, Page::kFinish}},
       "CALLBACK\r\n\r\n",
       true,
       {}},
      {"an opened script compiled twice, back from the report in between",
       {{Act::kStart, Page::kChoose},
        {Act::kOpenScript, Page::kEditor},
        {Act::kFinishAnswerYes, Page::kReport},
        {Act::kBack, Page::kEditor},
        {Act::kFinishAnswerYes, Page::kReport},
        {Act::kNext, Page::kFinish}},
       "CALLBACK\r\n\r\n\r\n",
       true,
       {}},
      {"a road step failing: the road goes on past it",
       {{Act::kStartWithScript, Page::kEditor}, {Act::kFinishAnswerYes, Page::kReport}},
       "CALLBACK\r\n\r\n",
       false,
       {RoadStep::kWriteTestBatch, RoadStep::kRunTestBatch},
       true},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    fs::remove_all(dir / "gut");
    write_file(script, "CALLBACK");
    if (flow.test_batch_blocked) {
      ASSERT_EQ(0, mkfifo((root / "Test.bat").c_str(), 0600));
    }
    session = Session(session.places());
    Page page = Page::kChoose;
    for (const auto& [step, expected] : flow.steps) {
      page = act(step, page);
      EXPECT_EQ(expected, page) << static_cast<int>(step);
    }
    EXPECT_BYTES_EQ(flow.script, read_file(script));
    EXPECT_EQ(flow.stamped, fs::exists(dir / "gut" / "1-1.gut"));
    std::vector<RoadStep> failed;
    for (const StepOutcome& step : session.road_steps()) {
      if (step.outcome == StepOutcome::Outcome::kFailed) failed.push_back(step.step);
    }
    EXPECT_EQ(flow.failed, failed);
    EXPECT_FALSE(session.road_under_way());
    // Beside the script only the script and the gut folder.
    for (const std::string& name : names_in(dir.path())) {
      EXPECT_TRUE(name == "1-1.txt" || name == "gut") << name;
    }
    if (flow.test_batch_blocked) {
      // Without its batch file test never ran: its section keeps the pre-filled line.
      EXPECT_NE(std::string::npos, report.find("TEST.EXE" + std::string(28, '=') + "\r\n0 \r\n")) << report;
      session.leave_report();
      fs::remove(root / "Test.bat");
    }
    EXPECT_EQ(std::vector<std::string>{}, names_in(root.path()));
  }
}

TEST_F(SessionFlowTest, AScriptTheEditorCouldNotReadIsNeverWrittenOver) {
  struct Case {
    const char* name;
    bool made;       // the file was there when the editor opened
    bool too_large;  // over 16 MiB
    RoadStart::Outcome outcome;
  } cases[] = {
      {"too large", true, true, RoadStart::Outcome::kNotLoaded},
      {"a folder", true, false, RoadStart::Outcome::kNotLoaded},
      {"not there yet", false, false, RoadStart::Outcome::kAsk},  // nothing to lose
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(script);
    if (c.made && c.too_large) {
      write_file(script, "");
      fs::resize_file(script, kMaxTextFileBytes + 1);
    } else if (c.made) {
      fs::create_directory(script);
    }
    session = Session(session.places());
    session.start(script);
    EXPECT_NE(TextRead::Outcome::kRead, session.editor_text().outcome);
    RoadStart start = session.start_road("CALLBACK");
    EXPECT_EQ(c.outcome, start.outcome);
    if (start.outcome == RoadStart::Outcome::kAsk) {
      session.decline_road();
      continue;
    }
    EXPECT_FALSE(session.script_saved());
    if (c.too_large) {
      EXPECT_EQ(kMaxTextFileBytes + 1, fs::file_size(script));
    }
    // Another name of the same file is the same file.
    fs::create_symlink(script, dir / "link.txt");
    EXPECT_EQ(RoadStart::Outcome::kNotLoaded, session.start_road_as(dir / "link.txt", "CALLBACK").outcome);
    fs::remove(dir / "link.txt");
    // Saved as another file, that file is the script from now on.
    EXPECT_EQ(RoadStart::Outcome::kAsk, session.start_road_as(dir / "2-1.txt", "CALLBACK").outcome);
    session.decline_road();
    EXPECT_EQ(dir / "2-1.txt", session.script_path());
    EXPECT_EQ("CALLBACK\r\n", read_file(dir / "2-1.txt"));
    EXPECT_EQ(RoadStart::Outcome::kAsk, session.start_road("CALLBACK 2").outcome);
    session.decline_road();
    EXPECT_EQ("CALLBACK 2\r\n", read_file(dir / "2-1.txt"));
  }
}

}  // namespace
}  // namespace zadkit::wizard

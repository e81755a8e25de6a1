// Talewright's session without windows: whole flows of the author's steps,
// from the first page to the last, with the real test, stamphead and
// interpreter on the compile road; two roads at once in two processes.
#include "wizard/session.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.h"
#include "platform/run_folder.h"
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

// The one folder a road has made in the private folder.
fs::path road_folder(const fs::path& private_folder) {
  std::vector<std::string> names = names_in(private_folder);
  EXPECT_EQ(1u, names.size());
  return names.empty() ? private_folder : private_folder / names.front();
}

const std::string kVillage = hex("B4 E5 D7 AF");  // 村庄
const std::string kWizardText = "@" + kVillage + "\r\n@Create by Talewright,D\r\nCREATENPC 3 12 5 6\r\n" +
                                "SETSCENENAME \"" + kVillage + "\"\r\nCALLBACK\r\n\r\nguard:\r\nCALLBACK\r\n\r\n" +
                                "GUTEVENT 3 guard\r\n";

class SessionFlowTest : public ::testing::Test {
 protected:
  SessionFlowTest() {
    fs::create_directories(folder);
    Places& places = session.places();
    places.notes_file = dir / "note.dat";
    places.toolkit_folder = zadkit::testing::program_path("test").parent_path();
    places.interpreter = zadkit::testing::program_path("batchrun");
    places.private_folder = root.path();
  }

  static RoadWaits waits() { return {}; }

  // The editor's text after "完  成" and the road as far as the answer takes it.
  Page finish(bool compile) {
    TextRead text = session.editor_text();
    EXPECT_EQ(RoadStart::Outcome::kAsk, session.start_road(text.text).outcome);
    if (!compile) return session.decline_road();
    if (block_test_batch) {
      EXPECT_EQ(0, mkfifo((road_folder(root.path()) / "Test.bat").c_str(), 0600));
    }
    const Page shown = session.compile(waits());
    report = session.report("D", "T");
    session.finish_road();
    return shown;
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

  TempDir dir;
  // A folder whose full path is longer than test takes as a script name.
  fs::path folder = dir / "Documents" / "a game of an author" / "scripts";
  TempDir root;
  fs::path script = folder / "1-1.txt";
  Session session;
  std::string report;
  bool block_test_batch = false;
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
       {RoadStep::kWriteTestBatch},
       true},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    fs::remove_all(folder / "gut");
    write_file(script, "CALLBACK");
    block_test_batch = flow.test_batch_blocked;
    session = Session(session.places());
    Page page = Page::kChoose;
    for (const auto& [step, expected] : flow.steps) {
      page = act(step, page);
      EXPECT_EQ(expected, page) << static_cast<int>(step);
    }
    EXPECT_BYTES_EQ(flow.script, read_file(script));
    EXPECT_EQ(flow.stamped, fs::exists(folder / "gut" / "1-1.gut"));
    std::vector<RoadStep> failed;
    for (const StepOutcome& step : session.road_steps()) {
      if (step.outcome == StepOutcome::Outcome::kFailed) failed.push_back(step.step);
    }
    EXPECT_EQ(flow.failed, failed);
    EXPECT_FALSE(session.road_under_way());
    // Beside the script only the script and the gut folder.
    for (const std::string& name : names_in(folder)) {
      EXPECT_TRUE(name == "1-1.txt" || name == "gut") << name;
    }
    if (flow.test_batch_blocked) {
      // Without its batch file test never ran: its section keeps the pre-filled
      // line, and the road says why (无法写入批处理文件).
      EXPECT_NE(std::string::npos, report.find("TEST.EXE" + std::string(28, '=') + "\r\n0 \r\n" +
                                               hex("CE DE B7 A8 D0 B4 C8 EB C5 FA B4 A6 C0 ED CE C4 BC FE")))
          << report;
      session.leave_report();
    }
    // The road's folder went with its report page, logs and all.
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

// A file name over test's limit is refused before anything runs: the
// author's own files of test's output names beside it, and the last stamped
// script, stay as they are.
TEST_F(SessionFlowTest, ANameOverTestsLimitIsRefusedBeforeAnythingRuns) {
  const std::string stem = "1-" + std::string(44, 'x');  // 46 bytes: 50 with ".txt"
  const fs::path long_script = folder / (stem + ".txt");
  fs::create_directory(folder / "gut");
  write_file(folder / "gut" / (stem + ".gut"), "last good");
  for (const char* extension : {".lst", ".hex", ".bin", ".gut"}) write_file(folder / (stem + extension), "mine");
  session.open_script(long_script);
  session.editor_text();
  RoadStart start = session.start_road("CALLBACK");
  EXPECT_EQ(RoadStart::Outcome::kPlanRefused, start.outcome);
  EXPECT_EQ(RoadPlanning::Outcome::kNameTooLong, start.planning.outcome);
  EXPECT_EQ(long_script, start.planning.refused_path);
  if (start.outcome == RoadStart::Outcome::kAsk) {  // the answer Yes, were it asked
    session.compile(waits());
    session.report("D", "T");
    session.finish_road();
    session.leave_report();
  }
  EXPECT_EQ("CALLBACK\r\n", read_file(long_script));  // saved all the same
  for (const char* extension : {".lst", ".hex", ".bin", ".gut"}) {
    EXPECT_EQ("mine", read_file(folder / (stem + extension))) << extension;
  }
  EXPECT_EQ("last good", read_file(folder / "gut" / (stem + ".gut")));
  EXPECT_FALSE(session.road_under_way());
  EXPECT_EQ(std::vector<std::string>{}, names_in(root.path()));
}

// Runs `part` in a child process; its exit code is what `part` gives.
pid_t in_child(const std::function<int()>& part) {
  pid_t pid = fork();
  if (pid == 0) _exit(part());
  return pid;
}

// Waits for a child, at most `limit`; -1 when it did not end (it is then
// killed).
int wait_for_child(pid_t pid, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One byte through a pipe: a step of one road that the other waits for.
struct Signal {
  int ends[2] = {-1, -1};
  Signal() { EXPECT_EQ(0, pipe(ends)); }
  ~Signal() {
    close(ends[0]);
    close(ends[1]);
  }
  void give() const { EXPECT_EQ(1, write(ends[1], "x", 1)); }
  bool wait() const {
    char byte = 0;
    return read(ends[0], &byte, 1) == 1;
  }
};

// Two copies of Talewright of one user, each on its own script: the first
// leaves its report page between the second one's compile and its report.
TEST(SessionRoadsTest, TwoRoadsAtOnceEachCompileTheirOwnScriptAndShowTheirOwnReport) {
  TempDir root;  // the private folder both share
  TempDir first_dir, second_dir;
  write_file(first_dir / "1-1.txt", "CALLBACK");
  write_file(second_dir / "1-1.txt", "SAY 1");  // an error on line 1
  Places places;
  places.notes_file = std::nullopt;
  places.toolkit_folder = zadkit::testing::program_path("test").parent_path();
  places.interpreter = zadkit::testing::program_path("batchrun");
  places.private_folder = root.path();
  RoadWaits waits;
  Signal first_reported, second_compiled, first_left;

  // One road up to its report, which it writes into report.txt beside its script.
  auto road = [&](const fs::path& script, const Signal* before_compile, const Signal* after_compile,
                  const Signal* before_report, const Signal* after_report) {
    Session session(places);
    session.open_script(script);
    if (session.start_road(session.editor_text().text).outcome != RoadStart::Outcome::kAsk) return 1;
    if (before_compile && !before_compile->wait()) return 2;
    session.compile(waits);
    if (after_compile) after_compile->give();
    if (before_report && !before_report->wait()) return 3;
    write_file(script.parent_path() / "report.txt", session.report("D", "T"));
    session.finish_road();
    if (after_report) {
      after_report->give();
      if (!second_compiled.wait()) return 4;
    }
    session.leave_report();
    if (after_report) first_left.give();
    return 0;
  };
  pid_t first = in_child([&] { return road(first_dir / "1-1.txt", nullptr, nullptr, nullptr, &first_reported); });
  pid_t second = in_child(
      [&] { return road(second_dir / "1-1.txt", &first_reported, &second_compiled, &first_left, nullptr); });
  EXPECT_EQ(0, wait_for_child(first, std::chrono::seconds(60)));
  EXPECT_EQ(0, wait_for_child(second, std::chrono::seconds(60)));

  const std::string test_banner = "TEST.EXE" + std::string(28, '=') + "\r\n";
  const std::string stamp_banner = "STAMPHEAD.EXE" + std::string(27, '=') + "\r\n";
  const std::string first_report = read_file(first_dir / "report.txt");
  EXPECT_NE(std::string::npos, first_report.find(test_banner + hex("B1 E0 D2 EB C8 AB B2 BF CD EA B3 C9 21") +
                                                 "\r\n\r\n\r\n" + std::string(27, '=') + stamp_banner +
                                                 hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1") + "\r\n\r\n\r\n"))
      << first_report;  // 编译全部完成! and 完成设置！
  const std::string second_report = read_file(second_dir / "report.txt");
  EXPECT_NE(std::string::npos, second_report.find(test_banner + hex("B5 DA 31 D0 D0 B2 CE CA FD CA FD C4 BF B2 BB B6 D4 21") +
                                                  "\r\n\r\n\r\n" + std::string(27, '=') + stamp_banner +
                                                  hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1") + "\r\n\r\n\r\n"))
      << second_report;  // 第1行参数数目不对! and 完成设置！
  // Each stamped its own: the image of CALLBACK, and the header alone for the script with the error.
  EXPECT_BYTES_EQ(hex("04 00 00 09"), read_file(first_dir / "gut" / "1-1.gut").substr(24));
  EXPECT_EQ(24u, read_file(second_dir / "gut" / "1-1.gut").size());
  EXPECT_EQ(std::vector<std::string>{}, names_in(root.path()));
}

// Talewright ended during its road: the road's folder goes, and so do the
// interpreter and the program it runs. Killed outright (SIGKILL), the
// programs still end, and the next road sweeps the folder.
TEST(SessionRoadsTest, ARoadEndedBySignalLeavesNoFolderAndNoProgram) {
  TempDir scripts, programs;
  write_file(scripts / "1-1.txt", "CALLBACK");
  // A test that says its process number and hangs.
  write_file(programs / "test", "#!/bin/sh\necho $$ > '" + (scripts / "test.pid").string() + "'\nexec sleep 60\n");
  fs::permissions(programs / "test", fs::perms::owner_all);
  fs::create_symlink(zadkit::testing::program_path("stamphead"), programs / "stamphead");
  for (int signal_number : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(strsignal(signal_number));
    TempDir root;
    Places places;
    places.notes_file = std::nullopt;
    places.toolkit_folder = programs.path();
    places.interpreter = zadkit::testing::program_path("batchrun");
    places.private_folder = root.path();
    fs::remove(scripts / "test.pid");
    const pid_t road = in_child([&] {
      Session session(places);
      session.open_script(scripts / "1-1.txt");
      if (session.start_road(session.editor_text().text).outcome != RoadStart::Outcome::kAsk) return 1;
      session.compile({});
      return 0;
    });
    pid_t hung = 0;
    for (int i = 0; i < 2000 && hung == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      hung = std::atoi(read_file(scripts / "test.pid").c_str());
    }
    ASSERT_GT(hung, 0);
    const pid_t group = getpgid(hung);  // the interpreter's
    ASSERT_GT(group, 0);
    ASSERT_NE(group, getpgid(0));

    kill(road, signal_number);
    int status = 0;
    ASSERT_EQ(road, waitpid(road, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
      ended = !platform::process_group_runs(group);
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ended);
    if (signal_number == SIGKILL) {
      EXPECT_EQ(1u, names_in(root.path()).size());
      std::string error;
      EXPECT_TRUE(platform::RunFolder::create(root.path(), &error)) << error;
    }
    EXPECT_EQ(std::vector<std::string>{}, names_in(root.path()));
    if (!ended) kill(-group, SIGKILL);
  }
}

}  // namespace
}  // namespace zadkit::wizard

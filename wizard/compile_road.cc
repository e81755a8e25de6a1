#include "wizard/compile_road.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/interpreter/command_line.h"
#include "platform/interpreter/launch.h"
#include "platform/paths.h"
#include "script/test_program.h"
#include "wizard/compile_report.h"

namespace zadkit::wizard {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kTestBatchName = "Test.bat";
constexpr std::string_view kStampBatchName = "stamphead.bat";
constexpr std::string_view kGutFolderName = "gut";
constexpr std::string_view kDescription = "启动脚本";  // stamped into every script of the road

// What the interpreter's exit code says of the program a batch line runs.
constexpr int kProgramNotFound = 127;
constexpr int kProgramNotStarted = 126;

// Every text put into a line was checked by line_outcome() first, so no
// quoting is refused here.
std::string in_quotes(std::string_view text) { return platform::quote_word(text, platform::Quoting::kAlways).value(); }
std::string quoted_if_split(std::string_view text) {
  return platform::quote_word(text, platform::Quoting::kWhenSplit).value();
}

using Outcome = StepOutcome::Outcome;

// Whether a name can go into a batch line: no quote, redirection or line end
// may end its quoted form early, and the line is GBK.
RoadPlanning::Outcome line_outcome(const std::string& text) {
  if (text.find_first_of("\">\r\n") != std::string::npos) return RoadPlanning::Outcome::kBreaksLine;
  if (!platform::utf8_to_gbk(text)) return RoadPlanning::Outcome::kNotGbk;
  return RoadPlanning::Outcome::kPlanned;
}

// test counts its limits on the GBK name it is given.
bool over_test_limits(const std::string& gbk_file_name) {
  return gbk_file_name.size() > script::kMaxScriptNameBytes ||
         script::base_name(gbk_file_name).size() > script::kMaxBaseNameBytes;
}

StepOutcome create_gut_folder(const fs::path& folder) {
  std::error_code ec;
  if (fs::create_directory(folder, ec)) return {RoadStep::kCreateGutFolder, Outcome::kDone, folder, {}};
  if (!ec) return {RoadStep::kCreateGutFolder, Outcome::kPassedOver, folder, {}};
  return {RoadStep::kCreateGutFolder, Outcome::kFailed, folder, platform::system_reason(ec.value())};
}

StepOutcome write_batch_file(RoadStep step, const fs::path& file, const std::string& line) {
  platform::AtomicFile out;
  if (out.open(file, platform::TargetName::kDerived)) {
    out.stream().write(line.data(), static_cast<std::streamsize>(line.size()));
    if (out.commit()) return {step, Outcome::kDone, file, {}};
  }
  return {step, Outcome::kFailed, file, out.reason()};
}

// A started command, waited for until it ends, but no longer than the bound:
// a program that hangs is ended with every program it started, so that none
// of them writes anything after the road.
struct Ended {
  bool timed_out = false;
  int exit_code = 0;
};
Ended wait_bounded(platform::ChildProcess& child, const RoadWaits& waits) {
  const auto limit = std::chrono::ceil<std::chrono::milliseconds>(
      std::chrono::duration<double>(waits.command_limit_seconds));
  const bool ended = waits.until_ended ? waits.until_ended(child, limit) : child.wait_for(limit);
  if (!ended) return {true, child.end_with_group()};
  return {false, child.exit_code().value_or(0)};
}

// Starts one command line hidden through the interpreter in the working
// folder and waits for its end. `file` is the log or batch file the command
// is about; a run of a batch file names `program`, the program its line runs.
StepOutcome run_hidden(RoadStep step, const RoadPlan& plan, const fs::path& file, const std::string& line,
                       const RoadWaits& waits, const fs::path& program = {}) {
  std::string error;
  std::optional<platform::ChildProcess> run =
      platform::start_hidden(line, plan.working_folder, plan.interpreter, &error);
  if (!run) return {step, Outcome::kFailed, file, error};
  const Ended ended = wait_bounded(*run, waits);
  if (ended.timed_out) return {step, Outcome::kTimedOut, file, {}, waits.command_limit_seconds};
  if (program.empty()) {
    // A pre-fill: the interpreter says why it failed only on its hidden error output.
    if (ended.exit_code != 0) return {step, Outcome::kFailed, file, {}};
  } else if (ended.exit_code == kProgramNotFound) {
    return {step, Outcome::kNotFound, program, {}};
  } else if (ended.exit_code == kProgramNotStarted) {
    return {step, Outcome::kNotStarted, program, {}};
  }
  return {step, Outcome::kDone, file, {}};
}

// Writes a batch file and, once written, runs it; a batch file that could not
// be written is not run (an older one of that name never runs in its place).
void write_and_run(std::vector<StepOutcome>& steps, RoadStep write, RoadStep run, const RoadPlan& plan,
                   const fs::path& batch, const std::string& line, const std::string& start, const fs::path& program,
                   const RoadWaits& waits) {
  steps.push_back(write_batch_file(write, batch, line));
  if (steps.back().outcome == Outcome::kDone) steps.push_back(run_hidden(run, plan, batch, start, waits, program));
}

using OutputsBefore = std::vector<std::optional<platform::FileIdentity>>;

OutputsBefore look_at_outputs(const RoadPlan& plan) {
  OutputsBefore before;
  for (const fs::path& output : plan.test_outputs) before.push_back(platform::file_identity(output));
  return before;
}

// Whether test put the output there in this run: a regular file that is not
// the one that stood there before (see run_compile()).
bool written_by_test(const fs::path& output, const std::optional<platform::FileIdentity>& before) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(output, ec))) return false;
  const std::optional<platform::FileIdentity> now = platform::file_identity(output);
  return now && now != before;
}

StepOutcome delete_file(RoadStep step, const fs::path& file, const fs::path& script) {
  if (file == script || platform::same_file(file, script)) return {step, Outcome::kScriptKept, file, {}};
  std::error_code ec;
  if (fs::remove(file, ec)) return {step, Outcome::kDone, file, {}};
  if (!ec) return {step, Outcome::kPassedOver, file, {}};
  return {step, Outcome::kFailed, file, platform::system_reason(ec.value())};
}

}  // namespace

ScriptNames script_names(std::string_view script_path) {
  ScriptNames names;
  platform::PathParts parts = platform::split_path(script_path);
  names.folder = std::move(parts.folder);
  names.file_name = std::move(parts.name);
  names.stem = script::base_name(names.file_name);
  names.path_stem = names.folder + names.stem;
  size_t start = 0;
  for (size_t dash = names.stem.find('-'); dash != std::string::npos; dash = names.stem.find('-', start)) {
    names.name_parts.push_back(names.stem.substr(start, dash - start));
    start = dash + 1;
  }
  names.name_parts.push_back(names.stem.substr(start));
  return names;
}

bool save_script(const fs::path& script_path, std::string_view gbk_text, std::string* reason) {
  platform::AtomicFile out;
  if (out.open(script_path, platform::TargetName::kNamedByUser)) {
    out.stream().write(gbk_text.data(), static_cast<std::streamsize>(gbk_text.size()));
    out.stream().write("\r\n", 2);
    if (out.commit()) return true;
  }
  if (reason) *reason = out.reason();
  return false;
}

RoadPlanning plan_road(const RoadSetup& setup) {
  const ScriptNames names = script_names(setup.script_path.string());
  const std::string program_folder = setup.program_folder.string();
  const std::string root = setup.road_folder.string();
  // What goes into a line, and the path a refusal names. The script's folder
  // goes into no line: the commands run there.
  struct Checked {
    RoadPlanning::Refused which;
    const std::string& text;
    const fs::path& path;
  };
  const Checked checked[] = {
      {RoadPlanning::Refused::kScript, names.file_name, setup.script_path},
      {RoadPlanning::Refused::kProgramFolder, program_folder, setup.program_folder},
      {RoadPlanning::Refused::kLogFolder, root, setup.road_folder},
  };
  for (const Checked& name : checked) {
    RoadPlanning::Outcome outcome = line_outcome(name.text);
    if (outcome != RoadPlanning::Outcome::kPlanned) return {outcome, name.which, name.path, {}};
  }
  if (over_test_limits(*platform::utf8_to_gbk(names.file_name))) {
    return {RoadPlanning::Outcome::kNameTooLong, RoadPlanning::Refused::kScript, setup.script_path, {}};
  }
  const std::string image = names.stem + ".gut";
  const std::string stamped = platform::join_path(kGutFolderName, image);

  RoadPlanning planning;
  RoadPlan& plan = planning.plan;
  plan.script_path = setup.script_path;
  plan.working_folder = setup.script_path.parent_path();
  plan.interpreter = setup.interpreter;
  plan.test_program = platform::join_path(program_folder, platform::executable_name("test"));
  plan.stamp_program = platform::join_path(program_folder, platform::executable_name("stamphead"));
  plan.gut_folder = plan.working_folder / kGutFolderName;
  plan.stamped_script = plan.gut_folder / image;
  for (const char* extension : {".lst", ".hex", ".bin", ".gut"}) {
    plan.test_outputs.emplace_back(names.path_stem + extension);
  }
  plan.test_log = platform::join_path(root, kTestLogName);
  plan.stamp_log = platform::join_path(root, kStampLogName);
  plan.test_batch = platform::join_path(root, kTestBatchName);
  plan.stamp_batch = platform::join_path(root, kStampBatchName);
  // Without a "-" there is no index: the stamp batch file only pre-fills its log again.
  plan.stamps = names.name_parts.size() >= 2;

  const std::string test_prefill = "echo 0 > " + quoted_if_split(plan.test_log.string());
  const std::string stamp_prefill = "echo 0 > " + quoted_if_split(plan.stamp_log.string());
  const std::string test_line = in_quotes(plan.test_program.string()) + " " + in_quotes(names.file_name) + " > " +
                                quoted_if_split(plan.test_log.string());
  std::string stamp_line = "cmd /c " + stamp_prefill;
  if (plan.stamps) {
    stamp_line = in_quotes(plan.stamp_program.string()) + " " + in_quotes(image) + " " + in_quotes(stamped) + " " +
                 names.name_parts[0] + " " + names.name_parts[1] + " " + quoted_if_split(kDescription) + " > " +
                 quoted_if_split(plan.stamp_log.string());
  }
  const std::pair<std::string*, std::string> lines[] = {
      {&plan.test_prefill, test_prefill},
      {&plan.test_line, test_line},
      {&plan.test_start, quoted_if_split(plan.test_batch.string())},
      {&plan.stamp_prefill, stamp_prefill},
      {&plan.stamp_line, stamp_line},
      {&plan.stamp_start, quoted_if_split(plan.stamp_batch.string())},
  };
  for (const auto& [target, utf8] : lines) *target = *platform::utf8_to_gbk(utf8);
  return planning;
}

std::vector<StepOutcome> run_compile(const RoadPlan& plan, const RoadWaits& waits) {
  std::vector<StepOutcome> steps;
  steps.push_back(create_gut_folder(plan.gut_folder));

  steps.push_back(run_hidden(RoadStep::kPrefillTestLog, plan, plan.test_log, plan.test_prefill, waits));
  const OutputsBefore before = look_at_outputs(plan);
  write_and_run(steps, RoadStep::kWriteTestBatch, RoadStep::kRunTestBatch, plan, plan.test_batch, plan.test_line,
                plan.test_start, plan.test_program, waits);
  std::vector<bool> written;
  for (size_t i = 0; i < plan.test_outputs.size(); ++i) {
    written.push_back(written_by_test(plan.test_outputs[i], before[i]));
  }

  steps.push_back(run_hidden(RoadStep::kPrefillStampLog, plan, plan.stamp_log, plan.stamp_prefill, waits));
  if (plan.stamps && !written.back()) {
    // stamphead over an image of an earlier run would replace the last good stamped script.
    steps.push_back({RoadStep::kRunStampBatch, Outcome::kNoNewImage, plan.test_outputs.back(), {}});
  } else {
    write_and_run(steps, RoadStep::kWriteStampBatch, RoadStep::kRunStampBatch, plan, plan.stamp_batch,
                  plan.stamp_line, plan.stamp_start, plan.stamp_program, waits);
  }

  for (size_t i = 0; i < plan.test_outputs.size(); ++i) {
    const fs::path& output = plan.test_outputs[i];
    steps.push_back(written[i] ? delete_file(RoadStep::kDeleteTestOutput, output, plan.script_path)
                               : StepOutcome{RoadStep::kDeleteTestOutput, Outcome::kPassedOver, output, {}});
  }
  steps.push_back(delete_file(RoadStep::kDeleteTestBatch, plan.test_batch, plan.script_path));
  steps.push_back(delete_file(RoadStep::kDeleteStampBatch, plan.stamp_batch, plan.script_path));
  return steps;
}

}  // namespace zadkit::wizard

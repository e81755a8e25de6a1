#include "wizard/compile_road.h"

#include <algorithm>
#include <chrono>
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
constexpr std::string_view kDescription = "启动脚本";  // stamped into every script of the road

// Every text put into a line was checked by line_outcome() first, so no
// quoting is refused here.
std::string in_quotes(std::string_view text) { return platform::quote_word(text, platform::Quoting::kAlways).value(); }
std::string quoted_if_split(std::string_view text) {
  return platform::quote_word(text, platform::Quoting::kWhenSplit).value();
}

using Outcome = StepOutcome::Outcome;

// Whether a path can go into a batch line: no quote, redirection or line end
// may end its quoted form early, and the line is GBK.
RoadPlanning::Outcome line_outcome(const std::string& text) {
  if (text.find_first_of("\">\r\n") != std::string::npos) return RoadPlanning::Outcome::kBreaksLine;
  if (!platform::utf8_to_gbk(text)) return RoadPlanning::Outcome::kNotGbk;
  return RoadPlanning::Outcome::kPlanned;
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

// Waits for a started command to end, resting between looks, but no longer
// than the limit: a program that hangs must not hold the road for ever.
Outcome wait_bounded(platform::ChildProcess& child, const RoadWaits& waits) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(waits.command_limit_seconds));
  while (child.running()) {
    if (Clock::now() >= deadline) return Outcome::kTimedOut;
    waits.rest(waits.rest_seconds);
  }
  return Outcome::kDone;
}

// Starts one command line hidden through the interpreter, lets the fixed
// pauses pass, then waits for the command to end. `file` is the batch file
// or log the command is about.
StepOutcome run_hidden(RoadStep step, const RoadPlan& plan, const fs::path& file, const std::string& line,
                       int fixed_pauses, const RoadWaits& waits) {
  platform::StartResult run = platform::start_hidden(line, plan.working_folder, plan.interpreter);
  for (int i = 0; i < fixed_pauses; ++i) waits.pause(2);
  if (!run.started()) return {step, Outcome::kFailed, file, run.error};
  return {step, wait_bounded(*run.child, waits), file, {}};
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
  names.path_stem = script::base_name(script_path);
  names.stem = names.path_stem.substr(std::min(names.folder.size(), names.path_stem.size()));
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
  const std::string script = setup.script_path.string();
  const std::string program_folder = setup.program_folder.string();
  const std::string root = setup.drive_root.string();
  const std::pair<RoadPlanning::Refused, const fs::path*> checked[] = {
      {RoadPlanning::Refused::kScript, &setup.script_path},
      {RoadPlanning::Refused::kProgramFolder, &setup.program_folder},
      {RoadPlanning::Refused::kLogFolder, &setup.drive_root},
  };
  for (const auto& [which, path] : checked) {
    RoadPlanning::Outcome outcome = line_outcome(path->string());
    if (outcome != RoadPlanning::Outcome::kPlanned) return {outcome, which, *path, {}};
  }
  const ScriptNames names = script_names(script);
  const std::string test_log = platform::join_path(root, kTestLogName);
  const std::string stamp_log = platform::join_path(root, kStampLogName);
  const std::string gut_folder = names.folder + "gut";
  const std::string stamped = platform::join_path(gut_folder, names.stem + ".gut");

  RoadPlanning planning;
  RoadPlan& plan = planning.plan;
  plan.script_path = setup.script_path;
  plan.working_folder = setup.drive_root;
  plan.interpreter = setup.interpreter;
  plan.gut_folder = gut_folder;
  plan.stamped_script = stamped;
  for (const char* extension : {".lst", ".hex", ".bin", ".gut"}) {
    plan.test_outputs.emplace_back(names.path_stem + extension);
  }
  plan.test_log = test_log;
  plan.stamp_log = stamp_log;
  plan.test_batch = platform::join_path(root, kTestBatchName);
  plan.stamp_batch = platform::join_path(root, kStampBatchName);

  const std::string test_prefill = "echo 0 > " + quoted_if_split(test_log);
  const std::string stamp_prefill = "echo 0 > " + quoted_if_split(stamp_log);
  const std::string test_line = in_quotes(platform::join_path(program_folder, platform::executable_name("test"))) +
                                " " + in_quotes(script) + " > " + quoted_if_split(test_log);
  // Without a "-" there is no index: the stamp batch file only pre-fills its log again.
  std::string stamp_line = "cmd /c " + stamp_prefill;
  if (names.name_parts.size() >= 2) {
    stamp_line = in_quotes(platform::join_path(program_folder, platform::executable_name("stamphead"))) + " " +
                 in_quotes(names.path_stem + ".gut") + " " + in_quotes(stamped) + " " + names.name_parts[0] + " " +
                 names.name_parts[1] + " " + std::string(kDescription) + " > " + quoted_if_split(stamp_log);
  }
  const std::pair<std::string*, const std::string*> lines[] = {
      {&plan.test_prefill, &test_prefill},
      {&plan.test_line, &test_line},
      {&plan.stamp_prefill, &stamp_prefill},
      {&plan.stamp_line, &stamp_line},
  };
  for (const auto& [target, utf8] : lines) *target = *platform::utf8_to_gbk(*utf8);
  plan.test_start = *platform::utf8_to_gbk(quoted_if_split(plan.test_batch.string()));
  plan.stamp_start = *platform::utf8_to_gbk(quoted_if_split(plan.stamp_batch.string()));
  return planning;
}

std::vector<StepOutcome> run_compile(const RoadPlan& plan, const RoadWaits& waits) {
  std::vector<StepOutcome> steps;
  steps.push_back(create_gut_folder(plan.gut_folder));

  steps.push_back(run_hidden(RoadStep::kPrefillTestLog, plan, plan.test_log, plan.test_prefill, 0, waits));
  steps.push_back(write_batch_file(RoadStep::kWriteTestBatch, plan.test_batch, plan.test_line));
  if (steps.back().outcome == Outcome::kDone) {
    steps.push_back(run_hidden(RoadStep::kRunTestBatch, plan, plan.test_batch, plan.test_start, 1, waits));
  } else {
    // An older batch file may still lie there: it must not run in place of this one.
    waits.pause(2);
    steps.push_back({RoadStep::kRunTestBatch, Outcome::kFailed, plan.test_batch, steps.back().reason});
  }

  steps.push_back(run_hidden(RoadStep::kPrefillStampLog, plan, plan.stamp_log, plan.stamp_prefill, 0, waits));
  steps.push_back(write_batch_file(RoadStep::kWriteStampBatch, plan.stamp_batch, plan.stamp_line));
  if (steps.back().outcome == Outcome::kDone) {
    steps.push_back(run_hidden(RoadStep::kRunStampBatch, plan, plan.stamp_batch, plan.stamp_start, 2, waits));
  } else {
    waits.pause(2);
    waits.pause(2);
    steps.push_back({RoadStep::kRunStampBatch, Outcome::kFailed, plan.stamp_batch, steps.back().reason});
  }
  return steps;
}

std::vector<StepOutcome> delete_intermediates(const RoadPlan& plan) {
  std::vector<StepOutcome> steps;
  for (const fs::path& output : plan.test_outputs) {
    steps.push_back(delete_file(RoadStep::kDeleteTestOutput, output, plan.script_path));
  }
  steps.push_back(delete_file(RoadStep::kDeleteTestBatch, plan.test_batch, plan.script_path));
  steps.push_back(delete_file(RoadStep::kDeleteStampBatch, plan.stamp_batch, plan.script_path));
  return steps;
}

}  // namespace zadkit::wizard

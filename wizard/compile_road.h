#pragma once
// The compile road of Talewright's editor, without its windows: saving the
// script, the names and the two one-line batch files derived from its path,
// running the log pre-fills and the batch files hidden through the command
// interpreter with the road's fixed pauses, and removing what the road leaves
// behind. Every step after the save goes on past a failure; the outcome of
// each step is returned (what failed, on which file, and the system's
// reason), and the logs tell the author what happened. The sentences the
// author reads are the windows' own.
//
// Names follow the rule by which `test` derives its output names: the stem
// is the script path without its last extension ("1-1.txt" gives 1-1,
// "script" stays whole). The stem's pieces between "-" give the stamped
// script's type and index, passed as they stand.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::wizard {

// The names of one script path, as file-system text (UTF-8 here).
struct ScriptNames {
  std::string folder;       // up to and including the last separator; "" when none
  std::string file_name;    // after the last separator
  std::string path_stem;    // the path without its last extension
  std::string stem;         // the file name without its last extension
  std::vector<std::string> name_parts;  // the stem split at every "-"
};
ScriptNames script_names(std::string_view script_path);

// Where the road finds its programs and writes its files.
struct RoadSetup {
  std::filesystem::path script_path;
  std::filesystem::path program_folder;  // test and stamphead lie here
  std::filesystem::path drive_root;      // the batch files and the logs: the private per-user folder
  std::filesystem::path interpreter;     // the command interpreter program
};

// Writes the editor's text and one CR LF to the script file, replacing it
// whole (never half a file). On failure nothing changed and `reason` (GBK)
// holds the system's reason, when there is one.
bool save_script(const std::filesystem::path& script_path, std::string_view gbk_text, std::string* reason);

// Everything the road runs and writes, derived from a setup.
struct RoadPlan {
  std::filesystem::path script_path;
  std::filesystem::path working_folder;  // where the interpreter starts: the drive root
  std::filesystem::path interpreter;
  std::filesystem::path gut_folder;
  std::filesystem::path stamped_script;
  std::vector<std::filesystem::path> test_outputs;  // listing, hex dump, code file, image, in deletion order
  std::filesystem::path test_log, stamp_log, test_batch, stamp_batch;
  // GBK command lines (what `cmd /c` is given) and batch file contents.
  std::string test_prefill;  // echo 0 > test.log
  std::string test_line;     // the test batch file's one line
  std::string test_start;    // runs the test batch file
  std::string stamp_prefill;
  std::string stamp_line;    // the stamp line, or the pre-fill again when the name has no "-"
  std::string stamp_start;
};

// The plan of a road, or the path that would break a batch line.
struct RoadPlanning {
  enum class Outcome {
    kPlanned,
    kBreaksLine,  // a double quote, a ">" or a line end would end the path's quoted form early
    kNotGbk,      // a character that GBK cannot hold (or bytes that are not UTF-8)
  };
  // The path refused.
  enum class Refused { kScript, kProgramFolder, kLogFolder };
  Outcome outcome = Outcome::kPlanned;
  Refused refused = Refused::kScript;
  std::filesystem::path refused_path;
  RoadPlan plan;  // when planned
};

// Derives the plan. Refuses a script path, program folder or private folder
// that would break a batch line, checked in this order. Log and batch paths
// are quoted where the private folder holds a blank.
RoadPlanning plan_road(const RoadSetup& setup);

enum class RoadStep {
  kCreateGutFolder,
  kPrefillTestLog,
  kWriteTestBatch,
  kRunTestBatch,
  kPrefillStampLog,
  kWriteStampBatch,
  kRunStampBatch,
  kDeleteTestOutput,
  kDeleteTestBatch,
  kDeleteStampBatch,
};

struct StepOutcome {
  enum class Outcome {
    kDone,
    kPassedOver,  // the gut folder was there already; a file to delete was not there
    kScriptKept,  // a file to delete is the script itself: it stays
    kFailed,      // the folder or file could not be made, written, started or deleted
    kTimedOut,    // the started command still ran when the road went on
  };
  RoadStep step;
  Outcome outcome = Outcome::kDone;
  std::filesystem::path path;  // the folder or file of the step (a started command's batch file)
  std::string reason;          // GBK: the system's reason of a failure, when it gave one
};

using Pause = std::function<void(double seconds)>;

struct RoadWaits {
  Pause pause;  // the road's fixed pauses (2 seconds each); the window keeps its events going
  Pause rest;   // one short rest between two looks at a command that still runs
  double rest_seconds = 0.05;
  double command_limit_seconds = 60;  // a command that runs longer is left to itself
};

// Creates the gut folder, pre-fills the logs, writes and runs both batch
// files: after each pre-fill the road waits for it to end before its batch
// file runs; after the test batch file one fixed pause, after the stamp
// batch file two, then each waits for its command to end, up to the limit.
std::vector<StepOutcome> run_compile(const RoadPlan& plan, const RoadWaits& waits);

// Deletes test's four outputs beside the script and both batch files; a file
// that is not there is passed over, and the script itself is never deleted.
std::vector<StepOutcome> delete_intermediates(const RoadPlan& plan);

}  // namespace zadkit::wizard

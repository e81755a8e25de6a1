#pragma once
// The compile road of Talewright's editor, without its windows: saving the
// script, the names and the two one-line batch files derived from its path,
// running the log pre-fills and the batch files hidden through the command
// interpreter, and removing what the road made. Each command is waited for
// until it ends, and no longer than a bound: one still running then is ended
// with every program it started. Every step after the save goes on past a
// failure; the outcome of each step is returned (what failed, on which file,
// and the system's reason), and the report tells the author every one of them
// beside the logs. The sentences the author reads are the report's and the
// windows' own.
//
// test and stamphead run in the script's folder and are given names relative
// to it, so that test's name limit counts the script's file name alone, in
// whatever folder it lies. Each road keeps its batch files and logs in a
// folder of its own, so that two roads at once never share one.
//
// Names follow the rule by which `test` derives its output names from the
// name it is given: the stem is the file name without its last extension
// ("1-1.txt" gives 1-1, "script" stays whole). The stem's pieces between "-"
// give the stamped script's type and index, passed as they stand.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace zadkit::wizard {

// The names of one script path, as file-system text (UTF-8 here).
struct ScriptNames {
  std::string folder;       // up to and including the last separator; "" when none
  std::string file_name;    // after the last separator
  std::string path_stem;    // the folder and the stem
  std::string stem;         // the file name without its last extension
  std::vector<std::string> name_parts;  // the stem split at every "-"
};
ScriptNames script_names(std::string_view script_path);

// Where the road finds its programs and writes its files.
struct RoadSetup {
  std::filesystem::path script_path;     // the full path
  std::filesystem::path program_folder;  // test and stamphead lie here
  std::filesystem::path road_folder;     // the road's own folder: its batch files and logs
  std::filesystem::path interpreter;     // the command interpreter program
};

// Writes the editor's text and one CR LF to the script file, replacing it
// whole (never half a file). On failure nothing changed and `reason` (GBK)
// holds the system's reason, when there is one.
bool save_script(const std::filesystem::path& script_path, std::string_view gbk_text, std::string* reason);

// Everything the road runs and writes, derived from a setup. Paths are full;
// the batch lines name the script and test's image relative to the working
// folder.
struct RoadPlan {
  std::filesystem::path script_path;
  std::filesystem::path working_folder;  // the script's folder: every command runs there
  std::filesystem::path interpreter;
  std::filesystem::path test_program, stamp_program;
  std::filesystem::path gut_folder;
  std::filesystem::path stamped_script;
  std::vector<std::filesystem::path> test_outputs;  // listing, hex dump, code file, image, in deletion order
  std::filesystem::path test_log, stamp_log, test_batch, stamp_batch;
  bool stamps = true;  // the stem has a type and an index: the stamp batch file runs stamphead
  // GBK command lines (what `cmd /c` is given) and batch file contents.
  std::string test_prefill;  // echo 0 > test.log
  std::string test_line;     // the test batch file's one line
  std::string test_start;    // runs the test batch file
  std::string stamp_prefill;
  std::string stamp_line;    // the stamp line, or the pre-fill again when the name has no "-"
  std::string stamp_start;
};

// The plan of a road, or the name that the road cannot use.
struct RoadPlanning {
  enum class Outcome {
    kPlanned,
    kBreaksLine,   // a double quote, a ">" or a line end would end the name's quoted form early
    kNotGbk,       // a character that GBK cannot hold (or bytes that are not UTF-8)
    kNameTooLong,  // the script's file name is over test's limits (script::kMaxScriptNameBytes,
                   // kMaxBaseNameBytes without its extension, in GBK bytes)
  };
  // What was refused.
  enum class Refused {
    kScript,         // the script's file name (its folder goes into no line)
    kProgramFolder,
    kLogFolder,      // the road's own folder
  };
  Outcome outcome = Outcome::kPlanned;
  Refused refused = Refused::kScript;
  std::filesystem::path refused_path;  // the script's full path, or the folder refused
  RoadPlan plan;  // when planned
};

// Derives the plan. Refuses a script file name, program folder or road
// folder that would break a batch line, checked in this order, then a file
// name over test's limits: nothing has run then. The log and batch paths are
// quoted where they hold a blank.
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
    kPassedOver,   // the gut folder was there already; an output this run of test did not write stays
    kScriptKept,   // a file to delete is the script itself: it stays
    kFailed,       // the folder or file could not be made, written or deleted; a pre-fill failed; the
                   // interpreter could not be started (`reason` is then its whole message)
    kNotFound,     // the program a batch file runs is not there (`path`)
    kNotStarted,   // the program a batch file runs could not be started (`path`)
    kTimedOut,     // the command still ran after `seconds` and was ended with every program it started
    kNoNewImage,   // stamphead was not run: test wrote no new image (`path`) over which it could run
  };
  RoadStep step;
  Outcome outcome = Outcome::kDone;
  std::filesystem::path path;  // the folder or file of the step (a started command's batch file)
  std::string reason;          // GBK: the system's reason of a failure, when it gave one
  double seconds = 0;          // kTimedOut: the bound the command ran past
};

struct RoadWaits {
  // Waits for a started command's end, at most `limit`, keeping what must go
  // on meanwhile going (a window's events); true when it ended (it is reaped
  // then). Empty: the command is awaited with nothing else going on
  // (ChildProcess::wait_for()).
  std::function<bool(platform::ChildProcess& command, std::chrono::milliseconds limit)> until_ended;
  double command_limit_seconds = 60;  // a command still running then is ended
};

// Runs the road after the answer Yes: creates the gut folder, pre-fills the
// logs, writes and runs both batch files, each command waited for until it
// ends (up to the bound), then deletes the outputs that this run of test
// wrote beside the script and both batch files. stamphead runs only over an
// image that test wrote in this run; a name without "-" runs the stamp log's
// pre-fill again instead.
//
// An output counts as written by this run when a regular file stands at its
// name afterwards that is not the file that stood there before test ran (or
// nothing stood there). test writes every output as a new file renamed into
// place, so an output it did not write is still the same file; the author's
// own files of those names, and a device written in place, are never deleted.
std::vector<StepOutcome> run_compile(const RoadPlan& plan, const RoadWaits& waits);

}  // namespace zadkit::wizard

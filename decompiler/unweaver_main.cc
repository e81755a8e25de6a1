// Unweaver: decompiles a stamped script into script text. The run: console
// texts on standard output, error texts on standard error, the exit code.
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "decompiler/engine.h"
#include "decompiler/unweaver.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "platform/whole_file.h"
#include "script/stamp.h"

namespace zadkit::decompiler {
namespace {

// Exit codes of a run.
constexpr int kExitDone = 0;
constexpr int kExitUsage = 1;       // no arguments, an invalid switch, -o without a path
constexpr int kExitFileOpen = 2;    // the input or the output file cannot be opened or written
constexpr int kExitEngineFail = 3;  // the stamped script was refused

constexpr std::string_view kBanner =
    "Unweaver\tVer 1.0\n"
    "Script decompiler of the RIR's RPG.\n"
    "\n";
constexpr std::string_view kUsage =
    "-s --no-splash\tDon't show the version information\n"
    "-o --output\tSet the path of output file\n"
    "\n";

// The state that the closing lines depend on; every exit goes through Finish.
class Run {
 public:
  void set_splash(bool splash) { splash_ = splash; }
  void set_success(bool success) { success_ = success; }
  void banner() const {
    if (splash_) platform::write_stdout(kBanner);
  }
  int finish(int exit_code) const {
    if (splash_) {
      if (success_) platform::write_stdout("All Done!\n");
      platform::write_stdout("Thanks for you use!\n");
    }
    return exit_code;
  }
  int fail(int exit_code) {
    success_ = false;
    return finish(exit_code);
  }

 private:
  bool splash_ = true;
  bool success_ = false;
};

// A path or argument as a message on standard error shows it (GBK text; its
// control characters escaped on a terminal).
std::string shown(std::string_view path) { return platform::console_name(stderr, path); }

std::string argument_error(const Arguments& parsed) {
  if (parsed.outcome == Arguments::Outcome::kMissingFileName) return "Where's the filename?";
  return "Invalid switch \"" + shown(parsed.invalid_switch) + "\".";
}

// Reads the input, at most one byte more than the longest stamped script: a
// longer file fails the size check whatever follows, so no more is read.
// False when it cannot be opened or read. Only a regular file is read: a
// FIFO would hold the run until someone writes into it, a device may never
// end.
bool read_input(const std::string& path, std::string* bytes) {
  std::string error;
  return !path.empty() && platform::read_file_start(path, script::kMaxStampedScriptBytes + 1, bytes, &error);
}

// True for an input that is there but is no regular file (a folder, a FIFO,
// a device), which the failure message says.
bool is_no_file(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

// Every failure of the decompiler after the output was opened leaves the
// target empty.
void empty_output(platform::AtomicFile* output) { output->commit(); }

void write_engine_failure(const Engine& engine) {
  std::string text = engine.error();
  text += '\n';
  text += kFailLine;
  text += '\n';
  platform::write_stderr(text);
}


int run_unweaver(const std::vector<std::string>& args) {
  platform::set_console_title("Unweaver");
  Run run;
  if (args.empty()) {
    run.banner();
    platform::write_stdout(kUsage);
    return run.finish(kExitUsage);
  }

  const Arguments parsed = parse_arguments(args);
  run.set_splash(parsed.splash);
  if (parsed.outcome != Arguments::Outcome::kAccepted) {
    run.banner();
    platform::write_stderr(argument_error(parsed) + "\n");
    return run.finish(kExitUsage);
  }
  run.banner();
  run.set_success(true);

  std::string input;
  if (!read_input(parsed.input, &input)) {
    run.banner();
    const std::string why = is_no_file(parsed.input) ? ": " + platform::gbk("不是普通文件") : "";
    platform::write_stderr("Open input file fail: " + shown(parsed.input) + why + "\n");
    return run.fail(kExitFileOpen);
  }

  std::string output_name = output_path(parsed.input, parsed.output);
  // The output would replace the input (named by -o, reached through a link,
  // or an input that already ends in ".txt"): refused before anything is
  // opened for writing, so the input stays as it was.
  if (platform::same_file(parsed.input, output_name)) {
    run.banner();
    platform::write_stderr("Output file is the input file: " + shown(output_name) + "\n");
    return run.fail(kExitFileOpen);
  }
  platform::AtomicFile output;
  if (!output.open(output_name, !parsed.output ? platform::TargetName::kDerived
                                                      : platform::TargetName::kNamedByUser)) {
    run.banner();
    platform::write_stderr("Open output file fail: " + shown(output_name) + ": " + output.reason() + "\n");
    return run.fail(kExitFileOpen);
  }

  Engine engine(input);
  if (!engine.valid()) {
    empty_output(&output);
    write_engine_failure(engine);
    return run.fail(kExitEngineFail);
  }
  platform::write_stdout("Type: " + std::to_string(engine.type()) + "\tIndex: " + std::to_string(engine.index()) +
                         "\nLength: " + std::to_string(engine.image_length()) + "\nProcessing...");
  if (!engine.decompile()) {
    empty_output(&output);
    write_engine_failure(engine);
    return run.fail(kExitEngineFail);
  }
  platform::write_stdout("OK!\nOutputting...");

  if (!output.write(with_crlf(engine.output_text())) || !output.commit()) {
    // A text that did not reach the disk whole is no success, and the file
    // that was there stays as it was.
    platform::write_stderr("Write output file fail: " + shown(output_name) + ": " + output.reason() + "\n");
    return run.fail(kExitFileOpen);
  }
  platform::write_stdout("OK!\n");
  return run.finish(kExitDone);
}

}  // namespace
}  // namespace zadkit::decompiler

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zadkit::decompiler::run_unweaver(args);
}

#include "decompiler/unweaver.h"

#include <filesystem>
#include <system_error>

#include "decompiler/engine.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/whole_file.h"
#include "script/stamp.h"

namespace zadkit::decompiler {
namespace {

constexpr std::string_view kBanner =
    "Unweaver\tVer 1.0\n"
    "Script decompiler of the RIR's RPG.\n"
    "\n";
constexpr std::string_view kUsage =
    "-s --no-splash\tDon't show the version information\n"
    "-o --output\tSet the path of output file\n"
    "\n";

// A stamped script is at most this long (the image length is 16 bits); a
// longer file fails the size check whatever follows, so no more is read.
constexpr size_t kLongestStampedScript = script::kScriptHeaderBytes + 0xFFFF;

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

// A path as the console shows it (GBK text).
std::string shown(std::string_view path) { return platform::arg_to_gbk(path); }

// Reads the input, at most one byte more than the longest stamped script.
// False when it cannot be opened or read. Only a regular file is read: a
// FIFO would hold the run until someone writes into it, a device may never
// end.
bool read_input(const std::string& path, std::string* bytes) {
  std::string error;
  return !path.empty() && platform::read_file_start(path, kLongestStampedScript + 1, bytes, &error);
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

}  // namespace

Arguments parse_arguments(const std::vector<std::string>& args) {
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || arg[0] != '-') {
      parsed.input = arg;
      continue;
    }
    std::string_view name = std::string_view(arg).substr(1);
    if (name == "s" || name == "-no-splash") {
      parsed.splash = false;
    } else if (name == "o" || name == "-output") {
      if (i + 1 >= args.size()) {
        parsed.error = "Where's the filename?";
        return parsed;
      }
      parsed.output = args[++i];
    } else {
      parsed.error = "Invalid switch \"" + shown(arg) + "\".";
      return parsed;
    }
  }
  return parsed;
}

std::string base_name(std::string_view input) {
  size_t separator = platform::last_separator(input);
  size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  size_t dot = input.rfind('.');
  if (dot == std::string_view::npos || dot < name_start) return std::string(input.substr(name_start));
  return std::string(input.substr(name_start, dot - name_start));
}

std::string output_path(std::string_view input, const std::optional<std::string>& output_option) {
  std::string folder;
  if (output_option) {
    if (output_option->find('.') != std::string::npos) return *output_option;
    size_t separator = platform::last_separator(*output_option);
    folder = separator == std::string::npos ? *output_option : output_option->substr(0, separator + 1);
  } else {
    folder = platform::split_path(input).folder;
  }
  return folder + base_name(input) + ".txt";
}

std::string with_crlf(std::string_view text) {
  std::string result;
  result.reserve(text.size() + text.size() / 8);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    result += text.substr(start, end - start);
    result += "\r\n";
    start = end + 1;
  }
  return result;
}

int run_unweaver(const std::vector<std::string>& args) {
  platform::set_console_title("Unweaver");
  Run run;
  if (args.empty()) {
    run.banner();
    platform::write_stdout(kUsage);
    return run.finish(kExitUsage);
  }

  Arguments parsed = parse_arguments(args);
  run.set_splash(parsed.splash);
  if (parsed.error) {
    run.banner();
    platform::write_stderr(*parsed.error + "\n");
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

}  // namespace zadkit::decompiler

#pragma once
// The command interpreter for the batch files the toolkit writes, in place of
// `cmd`. It knows `echo` (on, off, ".", text), `color`, `title`, `cd`,
// `pause`, `del` with "*" and "?", `cmd /c LINE`, running a program with
// quoted or bare arguments, and "> FILE", ">> FILE", ">nul". Programs run with
// an argument vector: no shell ever sees a name, nothing is expanded.
//
// A bare program name is looked up in the current folder, then in the toolkit
// folder (the running program's), never on PATH: `test` is the toolkit's.
// A program whose name ends in ".bat" is a batch file: it runs in this
// interpreter, and from inside a batch file control passes to it for good, as
// with `cmd`.
//
// Console output goes through the console layer (GBK to files and pipes,
// UTF-8 to a terminal); messages about failures go to standard error, and the
// batch file goes on with its next line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/interpreter/command_line.h"
#include "platform/process.h"

namespace zadkit::platform {

class Interpreter {
 public:
  // `folder` is the current folder the commands start in.
  explicit Interpreter(std::filesystem::path folder);

  // Runs a batch file: the whole file is read first, so a batch file that
  // deletes itself still ends cleanly. Echo starts on. Returns the exit code
  // of the last command (0 to 255).
  int run_batch_file(const std::filesystem::path& file);

  // Runs one command line of GBK text, as `cmd /c` does: the line itself is
  // not echoed. Returns the exit code of the command (0 to 255).
  int run_line(std::string_view gbk_line);

  // The same for a line that is UTF-8 already (a command-line argument).
  int run_utf8_line(std::string_view utf8_line);

  // Puts back the terminal colours that `color` changed (for the end of a run).
  void restore_console();

  const std::filesystem::path& current_folder() const { return folder_; }

 private:
  // What starting a program (or a nested interpreter) came to.
  struct ProgramRun {
    enum class Outcome {
      kEnded,       // it ran and ended
      kHandedOver,  // a batch file, which runs next in this interpreter
      kNotFound,    // no such program
      kNotStarted,  // found, but it could not be started (`reason`)
    };
    Outcome outcome = Outcome::kEnded;
    int exit_code = 0;  // the command's exit code: the program's, 127 not found, 126 (1 nested) not started
    std::filesystem::path program;
    std::string reason;  // the system's reason, for kNotStarted
  };

  void execute(std::string_view utf8_line, bool in_batch);
  void show_prompt(const CommandLine& line);
  void run_command(const CommandLine& line);
  // A failed command: its message (GBK) on standard error, exit code 1.
  void fail(std::string_view gbk_message);
  void end_built_in(bool succeeded, std::string_view gbk_error = {});
  void end_program(const ProgramRun& run, std::string_view name);

  // A command's output text (UTF-8) in GBK: escaped where a terminal shows it,
  // as written when it goes into a file or a pipe.
  std::string output_text(std::FILE* out, std::string_view utf8) const;
  // Writes GBK text where a command's output goes: the console, a file, or
  // nowhere (the null device).
  void write_output(std::FILE* out, std::string_view gbk_text) const;

  // Built-in commands; those that can fail return false with `error` set
  // (GBK), but `color`, which sets the exit code itself and says nothing.
  void echo(const std::string& command, std::FILE* out);
  void color(const std::string& command);
  bool change_folder(const std::string& command, std::FILE* out, std::string* error);
  void pause(std::FILE* out);
  bool del(const std::string& command, std::string* error);
  ProgramRun nested_interpreter(const std::string& command, const Redirect& output);
  ProgramRun run_program(const std::vector<Word>& words, const Redirect& output);

  std::optional<std::filesystem::path> find_program(const std::string& name) const;

  // Standard output and error, asked once whether they are terminals: the
  // interpreter writes a line or two for every line of a batch file, and its
  // redirections open files of their own, never in place of its own output.
  ConsoleStream console_{stdout};
  ConsoleStream errors_{stderr};
  std::filesystem::path folder_;
  bool echo_on_ = true;
  int error_level_ = 0;
  bool colour_changed_ = false;
  std::optional<std::filesystem::path> next_batch_;  // a batch file that takes over
};

// Lines of a batch file: split at LF, CR before it dropped, each line cut at
// a NUL byte, converted from GBK to UTF-8 (bytes that are not GBK are kept as
// they stand).
std::vector<std::string> batch_file_lines(std::string_view bytes);


// Matches a file name against a `del` pattern: "*" any run of characters,
// "?" one character (a whole UTF-8 character), the rest as it stands.
bool matches_wildcard(std::string_view pattern, std::string_view name);

}  // namespace zadkit::platform

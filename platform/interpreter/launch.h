#pragma once
// Starting the command interpreter for the window programs: a command line
// hidden (what `cmd /c` does for them), a batch file in a visible terminal
// window, and a text file in the desktop's text editor (what `notepad` does).
// None of them waits. Each returns the started program, which wait() or
// running() reaps; when nothing was started it returns nullopt and sets
// *error to a GBK message that names the missing folder, file or program, or
// the program that did not start and the system's reason.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process.h"

namespace zadkit::platform {

// The interpreter program, batchrun in the toolkit folder.
std::filesystem::path interpreter_program();

// Runs one GBK command line as `cmd /c LINE` with a hidden window: batchrun
// (`interpreter`), detached, in `folder` (empty: the caller's), standard
// input, output and error on the null device; the line's own redirections
// write its files. The command is the caller's own, for a run that awaits
// it: it ends, with every program it started, when the caller ends
// (StartOptions::end_with_parent). Fails when the interpreter or the folder
// is missing or the interpreter does not start.
std::optional<ChildProcess> start_hidden(std::string_view gbk_line, const std::filesystem::path& folder,
                                         const std::filesystem::path& interpreter, std::string* error);

// Runs a batch file in a visible terminal window: the first of $TERMINAL,
// x-terminal-emulator and xterm that exists (the desktop's programs, looked up
// on PATH) runs `batchrun FILE` (`interpreter`) with "-e", in `folder`. The
// window is the user's: it outlives the caller. xterm
// (by any of its names) is given a font that shows Chinese. Fails when the
// batch file, the interpreter, a terminal or the folder is missing or the
// terminal does not start.
std::optional<ChildProcess> start_in_terminal(const std::filesystem::path& batch_file,
                                              const std::filesystem::path& folder,
                                              const std::filesystem::path& interpreter, std::string* error);

// Opens a text file with the desktop's default handler (xdg-open, looked up
// on PATH). xdg-open either hands the file to the desktop and ends, or runs
// the editor it found until that ends; when it finds no way to open the file
// it ends at once with a failure, which check_opener() tells. Fails when the
// file or xdg-open is missing or xdg-open does not start.
std::optional<ChildProcess> open_in_text_editor(const std::filesystem::path& file, std::string* error);

// What the end of an opener started by open_in_text_editor() says: true
// while it runs or when it ended well; false when it ended with a failure,
// and *error is then a GBK message that names the file and gives xdg-open's
// reason (its exit code, as xdg-open documents them). Reaps the opener once
// it has ended.
bool check_opener(ChildProcess& opener, const std::filesystem::path& file, std::string* error);

// A program of the desktop: `name` itself when it holds a "/", else the first
// executable file of that name in the folders of PATH (empty entries, which
// would mean the current folder, are passed over).
std::optional<std::filesystem::path> find_desktop_program(std::string_view name);

}  // namespace zadkit::platform

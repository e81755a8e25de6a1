#pragma once
// The console program Unweaver: `Unweaver [-s|--no-splash] [-o|--output PATH] INPUT`
// decompiles one stamped script into a script text file (GBK, CR LF lines).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::decompiler {

// Exit codes of a run.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsage = 1;       // no arguments, an invalid switch, -o without a path
inline constexpr int kExitFileOpen = 2;    // the input or the output file cannot be opened or written
inline constexpr int kExitEngineFail = 3;  // the stamped script was refused

struct Arguments {
  bool splash = true;
  std::string input;                  // the last non-switch argument
  std::optional<std::string> output;  // the last -o/--output value
  // Set when the arguments are refused: the error text (without line end).
  // `splash` then holds the flag as it stood at the faulty argument.
  std::optional<std::string> error;
};

// Takes the arguments from left to right (not the program name).
Arguments parse_arguments(const std::vector<std::string>& args);

// The input's base name: the file name up to the last "." of the path; the
// whole file name when it has no "." (or only a folder name has one).
std::string base_name(std::string_view input);

// The output file's path: an -o value with a "." as it stands; else the -o
// value's folder part (the whole value when it has no folder separator), or
// the input's folder, then the base name and ".txt".
std::string output_path(std::string_view input, const std::optional<std::string>& output_option);

// The script text as the output file holds it: every line feed as CR LF.
std::string with_crlf(std::string_view text);

// A whole run: console texts on standard output, error texts on standard
// error; returns the exit code.
int run_unweaver(const std::vector<std::string>& args);

}  // namespace zadkit::decompiler

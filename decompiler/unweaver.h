#pragma once
// The command line and the output names of the console program Unweaver:
// `Unweaver [-s|--no-splash] [-o|--output PATH] INPUT` decompiles one stamped
// script into a script text file (GBK, CR LF lines).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::decompiler {

struct Arguments {
  enum class Outcome {
    kAccepted,
    kInvalidSwitch,    // `invalid_switch` holds the argument
    kMissingFileName,  // -o/--output is the last argument
  };
  Outcome outcome = Outcome::kAccepted;
  bool splash = true;                 // when refused: the flag as it stood at the faulty argument
  std::string input;                  // the last non-switch argument
  std::optional<std::string> output;  // the last -o/--output value
  std::string invalid_switch;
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

}  // namespace zadkit::decompiler

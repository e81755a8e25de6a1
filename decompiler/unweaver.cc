/*
 * Turns Unweaver's command-line words into Arguments, derives the output file's path from the
 * input and an optional -o value, and rewrites line ends for the output file.
 */
#include "decompiler/unweaver.h"

#include "platform/paths.h"

namespace zadkit::decompiler {

Arguments parse_arguments(const std::vector<std::string>& args) {
  Arguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Any word that is empty or has no leading dash is the input; a later one replaces an earlier
    // one.
    if (arg.empty() || arg[0] != '-') {
      parsed.input = arg;
      continue;
    }
    // Only one dash is removed, so "--output" compares as "-output".
    std::string_view name = std::string_view(arg).substr(1);
    if (name == "s" || name == "-no-splash") {
      parsed.splash = false;
    } else if (name == "o" || name == "-output") {
      if (i + 1 >= args.size()) {
        parsed.outcome = Arguments::Outcome::kMissingFileName;
        return parsed;
      }
      // The next word is taken whatever it holds, so "-o -x" uses "-x" as the path.
      parsed.output = args[++i];
    } else {
      parsed.outcome = Arguments::Outcome::kInvalidSwitch;
      parsed.invalid_switch = arg;
      return parsed;
    }
  }
  return parsed;
}

std::string base_name(std::string_view input) {
  size_t separator = platform::last_separator(input);
  size_t name_start = separator == std::string_view::npos ? 0 : separator + 1;
  size_t dot = input.rfind('.');
  // A dot inside the folder part is ignored: "/w.1/abc" gives "abc".
  if (dot == std::string_view::npos || dot < name_start) return std::string(input.substr(name_start));
  return std::string(input.substr(name_start, dot - name_start));
}

std::string output_path(std::string_view input, const std::optional<std::string>& output_option) {
  std::string folder;
  if (output_option) {
    // Any dot, even one in a folder name, makes the value a whole file path: "/d.1/x" is used as
    // it stands.
    if (output_option->find('.') != std::string::npos) return *output_option;
    size_t separator = platform::last_separator(*output_option);
    // With no separator the value becomes a prefix: "result" gives "result1-1.txt".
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
    // Every line gets CR LF, including a last line with no line feed; "a\rb" becomes "a\rb\r\n",
    // and empty text stays empty.
    result += "\r\n";
    start = end + 1;
  }
  return result;
}

}  // namespace zadkit::decompiler

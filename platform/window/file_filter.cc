/*
 * Turns the programs' "desc|pattern|" filter texts into entries and matches file names against
 * them. parse_file_filter splits on "|" into description and pattern pairs, then splits each
 * pattern on ";", turns "*.*" into "*" and drops empty globs. matches_file_filter tries each glob
 * in turn with a wildcard matcher that backtracks to the last star.
 */
#include "platform/window/file_filter.h"

namespace zadkit::platform::window {
namespace {

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= keeps the empty part after a trailing separator, so "a;" gives "a" and "", and empty
  // text gives one empty part.
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// On a mismatch after a star, the star takes one more character of the name and matching resumes
// after it: "*.gam" against "a.gamx" keeps growing the star until the name runs out, then fails
// because the glob is not used up.
bool glob_match(std::string_view glob, std::string_view name) {
  size_t g = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (g < glob.size() && (glob[g] == '?' || glob[g] == name[n])) {
      ++g;
      ++n;
    } else if (g < glob.size() && glob[g] == '*') {
      star = g++;
      resume = n;
    } else if (star != std::string_view::npos) {
      g = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (g < glob.size() && glob[g] == '*') ++g;
  return g == glob.size();
}

}  // namespace

std::vector<FileFilter> parse_file_filter(std::string_view text) {
  // Only one trailing bar is dropped, so "a|*.a|" yields two parts, not three with an empty last
  // one.
  if (!text.empty() && text.back() == '|') text.remove_suffix(1);
  std::vector<FileFilter> filters;
  if (text.empty()) return filters;
  auto parts = split(text, '|');
  for (size_t i = 0; i < parts.size(); i += 2) {
    FileFilter filter{parts[i], {}};
    // With an odd count, the last description has no pattern and takes "*".
    std::string pattern = i + 1 < parts.size() ? parts[i + 1] : "*";
    for (auto& glob : split(pattern, ';')) {
      // "*.*" means every file on Windows, names without a dot included.
      if (glob == "*.*") glob = "*";
      if (!glob.empty()) filter.patterns.push_back(glob);
    }
    // A pattern made only of separators, such as ";", leaves no globs and falls back to "*".
    if (filter.patterns.empty()) filter.patterns.push_back("*");
    filters.push_back(std::move(filter));
  }
  return filters;
}

bool matches_file_filter(const FileFilter& filter, std::string_view file_name) {
  for (const auto& glob : filter.patterns) {
    if (glob_match(glob, file_name)) return true;
  }
  return false;
}

}  // namespace zadkit::platform::window

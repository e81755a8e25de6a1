#pragma once
// File dialog filters as the programs write them: "desc|pattern|desc|pattern|"
// (a trailing "|" is optional), where a pattern may list several globs
// separated by ";" ("*.bmp;*.dib").
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::platform::window {

struct FileFilter {
  std::string description;            // as written, GBK
  std::vector<std::string> patterns;  // "*.gam", "*"
};

// Splits a filter text into its entries. An entry whose pattern is missing
// (an odd number of parts) gets the pattern "*".
std::vector<FileFilter> parse_file_filter(std::string_view text);

// True when a file name matches one of the globs ("*" and "?" only; names are
// compared as the file system does, case-sensitively).
bool matches_file_filter(const FileFilter& filter, std::string_view file_name);

}  // namespace zadkit::platform::window

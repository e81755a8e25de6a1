/*
 * Builds a Pick either from one dialog's chosen files or from a scan of one folder, filling both
 * the script folder and the full paths of the items. Each call returns a fresh Pick.
 */
#include "batch/pick.h"

#include <algorithm>
#include <system_error>

#include "platform/paths.h"

namespace zadkit::batch {

namespace fs = std::filesystem;

Pick pick_files(const std::vector<fs::path>& files) {
  Pick pick;
  if (files.empty()) return pick;
  std::string folder = platform::split_path(files.front().string()).folder;
  const bool root = fs::path(folder).relative_path().empty();
  // split_path leaves the folder with its trailing separator. A single file drops it, but the root
  // keeps it, so "/1-1.txt" gives "/" rather than "".
  if (files.size() == 1 && !root && !folder.empty()) folder.pop_back();
  pick.script_folder = folder;
  pick.items = files;
  return pick;
}

Pick pick_folder(const std::string& folder) {
  Pick pick;
  pick.script_folder = folder;
  std::error_code ec;
  // A failure opening or advancing the iterator sets ec and ends the scan, keeping the items found
  // so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const size_t dot = name.rfind('.');
    // The case-sensitive match keeps ".txt" but drops "1-2.TXT" and the dotless "txt".
    if (dot == std::string::npos || name.substr(dot + 1) != "txt") continue;
    if (!it->is_regular_file(ec)) continue;
    pick.items.emplace_back(platform::join_path(folder, name));
  }
  // Sorting gives the items a fixed order.
  std::sort(pick.items.begin(), pick.items.end());
  return pick;
}

}  // namespace zadkit::batch

#pragma once
// Picking scripts for the list: the files of one file dialog, or the scripts
// directly in a folder. Each pick names the scripts' folder anew; the list
// keeps the items of earlier picks.
#include <filesystem>
#include <string>
#include <vector>

namespace zadkit::batch {

struct Pick {
  // The scripts' folder: the one file's folder without a trailing separator
  // (unless it is the root), or for several files their folder with one.
  std::string script_folder;
  std::vector<std::filesystem::path> items;  // full paths
};

// The files chosen in one file dialog (one or several, all in one folder).
// An empty choice gives an empty pick.
Pick pick_files(const std::vector<std::filesystem::path>& files);

// The files directly in `folder` whose extension is exactly "txt" (a file
// named A.TXT is left out), each as the folder, a separator and its name.
Pick pick_folder(const std::string& folder);

}  // namespace zadkit::batch

#pragma once
// A file dialog object that keeps its settings and its file name between
// uses: a window holds one and sets only what changes before each show, and
// a cancelled dialog leaves the name it held before it opened.
#include <filesystem>
#include <string>

#include "platform/window/dialogs.h"

namespace zadkit::platform::window {

class CommonDialog {
 public:
  std::string title;               // GBK
  std::string filter;              // GBK, "desc|pattern|..."
  int filter_index = 1;
  std::filesystem::path file_name;  // preset before, chosen name after a show
  std::filesystem::path initial_folder;
  std::string default_extension;
  bool overwrite_prompt = false;

  // Each shows the dialog and returns whether the user accepted it. On
  // acceptance file_name is the chosen file; otherwise it stays as it was.
  bool show_open(Dialogs& dialogs, QWidget* owner);
  bool show_save(Dialogs& dialogs, QWidget* owner);

 private:
  bool show(Dialogs& dialogs, QWidget* owner, FileDialogKind kind);
};

}  // namespace zadkit::platform::window

#pragma once
// Nubbin: builds a device package for another device model from a game file,
// with the converter Quillo and the model templates of its Data folder.
#include <QWidget>
#include <filesystem>

#include "platform/window/common_dialog.h"
#include "platform/window/dialogs.h"

class QComboBox;
class QLineEdit;

namespace zadkit::nubbin {

struct NubbinFolders {
  std::filesystem::path data;  // Quillo.dll and the templates; empty: <program folder>/Data
  std::filesystem::path temp;  // the temporary folder, where each run makes a folder of its own; empty: the private one
};

class NubbinWindow : public QWidget {
 public:
  explicit NubbinWindow(platform::window::Dialogs& dialogs, NubbinFolders folders = {});

 private:
  void choose_game_file();  // Command1
  void choose_package();    // Command2
  void build_package();     // Command3 "开始"

  platform::window::Dialogs& dialogs_;
  NubbinFolders folders_;
  platform::window::CommonDialog dlg_;
  bool game_chosen_ = false;
  bool package_chosen_ = false;
  QComboBox* model_list_ = nullptr;  // Combo1
  QLineEdit* game_box_ = nullptr;    // path1
  QLineEdit* package_box_ = nullptr; // path2
};

}  // namespace zadkit::nubbin

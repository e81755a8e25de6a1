#pragma once
// Gamsplit: writes the library part of a game file into a game library file.
#include <QWidget>

#include "platform/window/common_dialog.h"
#include "platform/window/dialogs.h"

class QLineEdit;

namespace zadkit::gamsplit {

class GamsplitWindow : public QWidget {
 public:
  explicit GamsplitWindow(platform::window::Dialogs& dialogs);

 private:
  void choose_game_file();  // open_comm
  void choose_target();     // save_comm
  void cut();               // Command2 "生成"
  void show_about();        // Command3 "关于"

  platform::window::Dialogs& dialogs_;
  platform::window::CommonDialog dialog_;
  QLineEdit* open_text_ = nullptr;
  QLineEdit* save_text_ = nullptr;
};

}  // namespace zadkit::gamsplit

#pragma once
// Titlesmith: writes a new display name into a .bda device package, keeping
// the byte sum of the file (gamefile/display_name.h does the rewrite).
#include <QMainWindow>
#include <filesystem>

#include "platform/window/common_dialog.h"
#include "platform/window/dialogs.h"

class QLineEdit;
class QPushButton;

namespace zadkit::titlesmith {

class TitlesmithWindow : public QMainWindow {
 public:
  explicit TitlesmithWindow(platform::window::Dialogs& dialogs);

  const std::filesystem::path& package() const { return package_; }

 private:
  void choose_package();  // the menu "打开"
  void check_length();    // every change of the name box
  void write_name();      // the button "开始"
  void report_written(bool compensated);

  platform::window::Dialogs& dialogs_;
  platform::window::CommonDialog dialog_;
  std::filesystem::path package_;
  QLineEdit* name_box_ = nullptr;
  QPushButton* start_ = nullptr;
};

}  // namespace zadkit::titlesmith

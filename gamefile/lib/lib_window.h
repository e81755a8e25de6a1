#pragma once
// LIB: cuts the game library out of a game file, and extracts one resource,
// chosen by kind, type and id, from a game library into a file of its own.
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>

#include "platform/window/common_dialog.h"
#include "platform/window/dialogs.h"

class QComboBox;
class QLineEdit;

namespace zadkit::lib {

// A type or id as typed: a decimal number, rounded down, from 0 to 255
// ("12.9" gives 12); nullopt for anything else.
std::optional<std::uint8_t> parse_byte_number(const QString& text);

class LibWindow : public QWidget {
 public:
  explicit LibWindow(platform::window::Dialogs& dialogs);

 private:
  void choose_game_file();  // Command1 "GAM"
  void choose_library();    // Command2 "LIB"
  void cut();               // Command3 "Gamsplit"
  void extract();           // Command4 "资源提取"
  // "程序中止,错误码:" and the number, then the reason (or the system's text of the number).
  void stop_with_error_number(int error_number, const std::string& reason = {});

  platform::window::Dialogs& dialogs_;
  platform::window::CommonDialog dlg_;
  QLineEdit* game_box_ = nullptr;     // Text1
  QLineEdit* library_box_ = nullptr;  // Text2
  QComboBox* kind_list_ = nullptr;    // Combo1
  QLineEdit* type_box_ = nullptr;     // Text3
  QLineEdit* id_box_ = nullptr;       // Text4
};

}  // namespace zadkit::lib

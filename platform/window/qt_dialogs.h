#pragma once
// The Dialogs of a running program: Qt's message box, input dialog, file
// dialog and folder dialog.
#include "platform/window/dialogs.h"

namespace zadkit::platform::window {

class QtDialogs : public Dialogs {
 public:
  Answer message_box(QWidget* owner, const MessageBoxRequest& request) override;
  std::optional<std::string> input_box(QWidget* owner, const InputBoxRequest& request) override;
  FileDialogResult file_dialog(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> browse_for_folder(QWidget* owner, const std::string& title) override;
};

}  // namespace zadkit::platform::window

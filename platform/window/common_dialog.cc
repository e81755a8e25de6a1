/*
 * Copies a CommonDialog's settings into a FileDialogRequest and shows it through Dialogs. The
 * first chosen file is written back into file_name only when the dialog is accepted with at least
 * one file, so a cancelled or empty result keeps the earlier name.
 */
#include "platform/window/common_dialog.h"

namespace zadkit::platform::window {

bool CommonDialog::show_open(Dialogs& dialogs, QWidget* owner) { return show(dialogs, owner, FileDialogKind::kOpen); }
bool CommonDialog::show_save(Dialogs& dialogs, QWidget* owner) { return show(dialogs, owner, FileDialogKind::kSave); }

bool CommonDialog::show(Dialogs& dialogs, QWidget* owner, FileDialogKind kind) {
  FileDialogRequest request;
  request.kind = kind;
  request.title = title;
  request.filter = filter;
  request.filter_index = filter_index;
  request.file_name = file_name;
  request.folder = initial_folder;
  request.default_extension = default_extension;
  request.overwrite_prompt = overwrite_prompt;
  auto result = dialogs.file_dialog(owner, request);
  if (!result.accepted || result.files.empty()) return false;
  file_name = result.files.front();
  return true;
}

}  // namespace zadkit::platform::window

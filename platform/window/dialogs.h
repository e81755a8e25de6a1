#pragma once
// The one dialog interface of the window programs: message boxes, the input
// box, open and save file dialogs and the folder browser. Programs hold a
// Dialogs& and never call Qt's dialogs themselves, so that tests can answer
// every dialog through ScriptedDialogs and read back what was shown.
//
// Texts (messages, titles, prompts, filters) are GBK bytes, as the programs
// keep them; the Qt implementation converts them when it shows them. A
// message that names a file as the file system spells it may be UTF-8
// instead, since GBK cannot hold every name. Paths are file system paths.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace zadkit::platform::window {

enum class Icon { kNone, kInformation, kQuestion, kExclamation, kCritical };
enum class Buttons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel, kAbortRetryIgnore };
enum class Answer { kOk, kCancel, kYes, kNo, kRetry, kAbort, kIgnore };

struct MessageBoxRequest {
  std::string text;   // GBK, or UTF-8 when text_is_utf8
  std::string title;  // GBK; empty: the box carries the program's title
  Icon icon = Icon::kNone;
  Buttons buttons = Buttons::kOk;
  std::optional<Answer> default_button;  // none: the first button of the set
  bool text_is_utf8 = false;
  // GBK texts of the buttons, one for each button of the set in its order
  // ("保存", "不保存", "取消" on Yes/No/Cancel): for a question whose answers
  // are no plain Yes and No. Empty: the set's standard texts.
  std::vector<std::string> captions = {};
};

struct InputBoxRequest {
  std::string title;         // GBK
  std::string prompt;        // GBK, may hold line breaks
  std::string default_text;  // GBK, offered in the field
};

enum class FileDialogKind { kOpen, kSave };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::kOpen;
  std::string title;   // GBK; empty: the platform's own title
  std::string filter;  // GBK, "desc|pattern|desc|pattern|" (see file_filter.h)
  int filter_index = 1;               // 1-based, the filter entry selected first
  std::filesystem::path file_name;    // preset name; may be a bare name
  std::filesystem::path folder;       // start folder; empty: the preset's or the current one
  std::string default_extension;      // without the dot; added to a typed name that has none
  bool multiple = false;              // open only: several files may be chosen
  bool overwrite_prompt = false;      // save only: confirm replacing an existing file
};

struct FileDialogResult {
  bool accepted = false;
  std::vector<std::filesystem::path> files;  // one path, or several for a multiple selection
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal message box over `owner` (may be null) and returns the
  // button that closed it (Cancel, or No for Yes/No, when it was closed otherwise).
  virtual Answer message_box(QWidget* owner, const MessageBoxRequest& request) = 0;
  // A modal input box: the text of the field (GBK) on OK, nullopt on Cancel.
  virtual std::optional<std::string> input_box(QWidget* owner, const InputBoxRequest& request) = 0;
  virtual FileDialogResult file_dialog(QWidget* owner, const FileDialogRequest& request) = 0;
  // The folder browser: the chosen folder, or nullopt when cancelled.
  virtual std::optional<std::filesystem::path> browse_for_folder(QWidget* owner, const std::string& title) = 0;

  // Shorthands for the common message boxes.
  Answer message(QWidget* owner, std::string text, std::string title = {}, Icon icon = Icon::kNone) {
    return message_box(owner, {std::move(text), std::move(title), icon, Buttons::kOk, std::nullopt});
  }
  // The same for a UTF-8 text, one that names a file as it is on disk.
  Answer message_utf8(QWidget* owner, std::string utf8_text, std::string title = {}, Icon icon = Icon::kNone) {
    return message_box(owner, {std::move(utf8_text), std::move(title), icon, Buttons::kOk, std::nullopt, true});
  }
  bool ask_yes_no(QWidget* owner, std::string text, std::string title = {}, Icon icon = Icon::kNone) {
    return message_box(owner, {std::move(text), std::move(title), icon, Buttons::kYesNo, std::nullopt}) == Answer::kYes;
  }
};

}  // namespace zadkit::platform::window

#pragma once
// A Dialogs implementation for tests: it shows nothing, answers every dialog
// from a queue that the test fills beforehand, and records what was shown.
//
// A message box with only an OK button needs no queued answer (it answers
// OK); every other dialog takes the next queued reply. A dialog that finds no
// reply, or a reply of the wrong sort, is answered as if cancelled and noted
// in errors(), which a test checks at its end.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/window/dialogs.h"

namespace zadkit::platform::window {

enum class DialogKind { kMessageBox, kInputBox, kOpenFile, kSaveFile, kFolder };

// One dialog as it was shown.
struct ShownDialog {
  DialogKind kind = DialogKind::kMessageBox;
  std::string text;  // message text, or the input box's prompt (GBK)
  bool text_is_utf8 = false;  // a message text in UTF-8 instead
  std::string title;
  Icon icon = Icon::kNone;
  Buttons buttons = Buttons::kOk;
  std::optional<Answer> default_button;
  std::vector<std::string> captions;  // the buttons' own texts, when the box gave them
  std::string default_text;  // input box
  FileDialogRequest file;    // file dialogs
};

class ScriptedDialogs : public Dialogs {
 public:
  // Replies, taken in the order they were queued.
  void answer(Answer answer);                         // a message box with several buttons
  void type_input(std::string gbk_text);              // an input box, confirmed with OK
  void choose_file(std::filesystem::path file);       // a file dialog
  void choose_files(std::vector<std::filesystem::path> files);
  void choose_folder(std::filesystem::path folder);   // the folder browser
  void cancel();                                      // the next input box, file dialog or folder browser

  const std::vector<ShownDialog>& shown() const { return shown_; }
  // The texts of the message boxes shown, in order.
  std::vector<std::string> messages() const;
  const std::vector<std::string>& errors() const { return errors_; }
  size_t pending() const { return replies_.size(); }
  void clear_shown() { shown_.clear(); }

  Answer message_box(QWidget* owner, const MessageBoxRequest& request) override;
  std::optional<std::string> input_box(QWidget* owner, const InputBoxRequest& request) override;
  FileDialogResult file_dialog(QWidget* owner, const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> browse_for_folder(QWidget* owner, const std::string& title) override;

 private:
  enum class ReplyKind { kAnswer, kInput, kFiles, kFolder, kCancel };
  struct Reply {
    ReplyKind kind;
    Answer answer = Answer::kCancel;
    std::string text;
    std::vector<std::filesystem::path> files;
  };
  // The next reply when it is of one of the accepted kinds; nullopt (and an
  // error noted) otherwise.
  std::optional<Reply> take(std::initializer_list<ReplyKind> accepted, const std::string& what);

  std::deque<Reply> replies_;
  std::vector<ShownDialog> shown_;
  std::vector<std::string> errors_;
};

}  // namespace zadkit::platform::window

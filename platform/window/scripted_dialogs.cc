/*
 * Answers dialogs from a queue of replies filled beforehand, records each dialog shown, and notes
 * mismatches as error strings instead of failing. The queueing methods push Reply values onto
 * replies_. Each dialog method first appends a ShownDialog to shown_, then calls take, which hands
 * over the front reply only if its kind fits that dialog. A reply of the wrong kind stays at the
 * front for the next dialog. When nothing fits, the dialog gives its cancelled result:
 * cancel_answer for a message box, nullopt or an unaccepted FileDialogResult for the others.
 */
#include "platform/window/scripted_dialogs.h"

#include <algorithm>

#include "platform/codec.h"

namespace zadkit::platform::window {
namespace {

// A box with only OK answers OK, a Yes/No box answers No as it has no Cancel, and every other set
// answers Cancel.
Answer cancel_answer(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return Answer::kOk;
    case Buttons::kYesNo:
      return Answer::kNo;
    default:
      return Answer::kCancel;
  }
}

// Whether the answer is one of the set's buttons; a value outside the listed cases gives false.
bool offers(Buttons buttons, Answer answer) {
  switch (buttons) {
    case Buttons::kOk:
      return answer == Answer::kOk;
    case Buttons::kOkCancel:
      return answer == Answer::kOk || answer == Answer::kCancel;
    case Buttons::kYesNo:
      return answer == Answer::kYes || answer == Answer::kNo;
    case Buttons::kYesNoCancel:
      return answer == Answer::kYes || answer == Answer::kNo || answer == Answer::kCancel;
    case Buttons::kRetryCancel:
      return answer == Answer::kRetry || answer == Answer::kCancel;
    case Buttons::kAbortRetryIgnore:
      return answer == Answer::kAbort || answer == Answer::kRetry || answer == Answer::kIgnore;
  }
  return false;
}

// How many captions a set needs; 0 for a value outside the listed cases.
size_t button_count(Buttons buttons) {
  switch (buttons) {
    case Buttons::kOk:
      return 1;
    case Buttons::kOkCancel:
    case Buttons::kYesNo:
    case Buttons::kRetryCancel:
      return 2;
    case Buttons::kYesNoCancel:
    case Buttons::kAbortRetryIgnore:
      return 3;
  }
  return 0;
}

}  // namespace

// Each queueing method fills only the fields its kind uses. The answer field of a non-answer reply
// is set to kOk and never read.
void ScriptedDialogs::answer(Answer answer) { replies_.push_back({ReplyKind::kAnswer, answer, {}, {}}); }
void ScriptedDialogs::type_input(std::string gbk_text) {
  replies_.push_back({ReplyKind::kInput, Answer::kOk, std::move(gbk_text), {}});
}
void ScriptedDialogs::choose_file(std::filesystem::path file) { choose_files({std::move(file)}); }
void ScriptedDialogs::choose_files(std::vector<std::filesystem::path> files) {
  replies_.push_back({ReplyKind::kFiles, Answer::kOk, {}, std::move(files)});
}
void ScriptedDialogs::choose_folder(std::filesystem::path folder) {
  // The folder is stored as the only element of files, which browse_for_folder reads with front().
  replies_.push_back({ReplyKind::kFolder, Answer::kOk, {}, {std::move(folder)}});
}
void ScriptedDialogs::cancel() { replies_.push_back({ReplyKind::kCancel, Answer::kCancel, {}, {}}); }

// Only message boxes count here; input prompts, which are also kept in text, are left out.
std::vector<std::string> ScriptedDialogs::messages() const {
  std::vector<std::string> texts;
  for (const auto& dialog : shown_) {
    if (dialog.kind == DialogKind::kMessageBox) texts.push_back(dialog.text);
  }
  return texts;
}

std::optional<ScriptedDialogs::Reply> ScriptedDialogs::take(std::initializer_list<ReplyKind> accepted,
                                                            const std::string& what) {
  if (replies_.empty()) {
    errors_.push_back("no reply queued for " + what);
    return std::nullopt;
  }
  Reply reply = replies_.front();
  // A reply of the wrong kind is not popped, so a later dialog of the right kind can still take
  // it.
  if (std::find(accepted.begin(), accepted.end(), reply.kind) == accepted.end()) {
    errors_.push_back("the queued reply does not fit " + what);
    return std::nullopt;
  }
  replies_.pop_front();
  return reply;
}

Answer ScriptedDialogs::message_box(QWidget*, const MessageBoxRequest& request) {
  ShownDialog shown;
  shown.kind = DialogKind::kMessageBox;
  shown.text = request.text;
  shown.title = request.title;
  shown.icon = request.icon;
  shown.buttons = request.buttons;
  shown.default_button = request.default_button;
  shown.text_is_utf8 = request.text_is_utf8;
  shown.captions = request.captions;
  shown_.push_back(shown);
  // The error text is UTF-8, so a GBK message is converted lossily first.
  const std::string text = request.text_is_utf8 ? request.text : platform::gbk_to_utf8_lossy(request.text);
  std::string what = "the message box \"" + text + "\"";
  // An empty caption list is allowed; a non-empty one needs one caption per button. For example,
  // two captions for kYesNoCancel's three buttons are noted as an error, yet the box still
  // answers.
  if (!request.captions.empty() && request.captions.size() != button_count(request.buttons)) {
    errors_.push_back("the captions do not fit the buttons of " + what);
  }
  // A box with only OK returns without touching the queue, so any queued reply waits for the next
  // dialog.
  if (request.buttons == Buttons::kOk) return Answer::kOk;
  auto reply = take({ReplyKind::kAnswer}, what);
  if (!reply) return cancel_answer(request.buttons);
  // An answer that fits the kind but is no button of this box is consumed anyway, noted, and
  // replaced by the cancel answer.
  if (!offers(request.buttons, reply->answer)) {
    errors_.push_back("the queued answer is no button of " + what);
    return cancel_answer(request.buttons);
  }
  return reply->answer;
}

std::optional<std::string> ScriptedDialogs::input_box(QWidget*, const InputBoxRequest& request) {
  ShownDialog shown;
  shown.kind = DialogKind::kInputBox;
  shown.text = request.prompt;
  shown.title = request.title;
  shown.default_text = request.default_text;
  shown_.push_back(shown);
  // Cancel is accepted too, so cancel() can serve an input box.
  auto reply = take({ReplyKind::kInput, ReplyKind::kCancel}, "an input box");
  if (!reply || reply->kind == ReplyKind::kCancel) return std::nullopt;
  return reply->text;
}

FileDialogResult ScriptedDialogs::file_dialog(QWidget*, const FileDialogRequest& request) {
  ShownDialog shown;
  shown.kind = request.kind == FileDialogKind::kOpen ? DialogKind::kOpenFile : DialogKind::kSaveFile;
  shown.title = request.title;
  shown.file = request;
  shown_.push_back(shown);
  auto reply = take({ReplyKind::kFiles, ReplyKind::kCancel}, "a file dialog");
  if (!reply || reply->kind == ReplyKind::kCancel) return {};
  // Several files for a single-selection dialog are consumed, noted, and returned as not accepted.
  if (reply->files.size() > 1 && !request.multiple) {
    errors_.push_back("several files chosen in a dialog of single selection");
    return {};
  }
  // Accepted, with the files exactly as queued; they are not checked on disk.
  return {true, reply->files};
}

std::optional<std::filesystem::path> ScriptedDialogs::browse_for_folder(QWidget*, const std::string& title) {
  ShownDialog shown;
  shown.kind = DialogKind::kFolder;
  shown.title = title;
  shown_.push_back(shown);
  auto reply = take({ReplyKind::kFolder, ReplyKind::kCancel}, "the folder browser");
  if (!reply || reply->kind == ReplyKind::kCancel) return std::nullopt;
  // A kFolder reply is only made by choose_folder, which always stores exactly one path.
  return reply->files.front();
}

}  // namespace zadkit::platform::window

/*
 * Builds the Nubbin form and runs two jobs from it. The GAM and LIB boxes are read-only and filled
 * only through the shared dlg_; the Gamsplit button hands both paths to cut_game_library, and the
 * extract button checks kind, type and id, checks that the LIB box names a regular file, asks
 * where to save under a proposed name and hands it all to extract_resource_file. Each outcome
 * becomes a GBK message; the delete and overwrite questions go through callbacks that return the
 * user's yes or no.
 */
#include "gamefile/lib/lib_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <system_error>

#include "gamefile/file_messages.h"
#include "gamefile/lib_workflow.h"
#include "gamefile/resource_kind.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/window/form.h"

namespace zadkit::lib {
namespace {
using platform::gbk;

// The error_code overload makes a missing or unreadable path give false instead of throwing.
bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// One caption for each kResourceKinds row, in row order, so drop-down index i stands for row i.
std::vector<std::string> kind_captions() {
  std::vector<std::string> captions;
  for (const auto& kind : gamefile::kResourceKinds) captions.push_back(gamefile::kind_caption(kind.kind));
  return captions;
}

}  // namespace

// Accepts digits with an optional fraction, or a fraction alone, with blanks around, then rounds
// down: "3.9" gives 3, " .5" gives 0, "256" and "-1" give nullopt, and "1e2" does not match.
std::optional<std::uint8_t> parse_byte_number(const QString& text) {
  static const QRegularExpression number(R"(^\s*(\d+(\.\d*)?|\.\d+)\s*$)");
  if (!number.match(text).hasMatch()) return std::nullopt;
  double value = std::floor(text.trimmed().toDouble());
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

LibWindow::LibWindow(platform::window::Dialogs& dialogs) : dialogs_(dialogs) {
  platform::window::setup_form(this, "Form1", gbk("LIB资源提取工具-Nubbin"), 6240, 2775);
  auto* files = platform::window::add_frame(this, "Frame1", gbk("文件选择"), QRect(120, 60, 6000, 1335));
  game_box_ = platform::window::add_text_box(files, "Text1", "", QRect(120, 330, 4695, 345));
  // Read-only, so the path can only come from the dialog.
  game_box_->setReadOnly(true);
  auto* gam = platform::window::add_button(files, "Command1", "GAM", QRect(4935, 315, 945, 375));
  library_box_ = platform::window::add_text_box(files, "Text2", "", QRect(120, 810, 4695, 345));
  library_box_->setReadOnly(true);
  auto* lib = platform::window::add_button(files, "Command2", "LIB", QRect(4935, 795, 945, 375));
  auto* split = platform::window::add_button(this, "Command3", "Gamsplit", QRect(4875, 1530, 1245, 420));
  kind_list_ = platform::window::add_drop_down_list(this, "Combo1", kind_captions(), QRect(120, 2130, 1815, 330));
  // The boxes start with captions, which parse_byte_number rejects, so extraction reports a
  // parameter error until numbers are typed.
  type_box_ = platform::window::add_text_box(this, "Text3", gbk("类型"), QRect(2055, 2115, 1275, 345));
  type_box_->setAlignment(Qt::AlignCenter);
  id_box_ = platform::window::add_text_box(this, "Text4", "ID", QRect(3450, 2115, 1275, 345));
  id_box_->setAlignment(Qt::AlignCenter);
  auto* extract_button = platform::window::add_button(this, "Command4", gbk("资源提取"), QRect(4875, 2085, 1245, 420));
  platform::window::fix_form_size(this);

  connect(gam, &QPushButton::clicked, this, [this] { choose_game_file(); });
  connect(lib, &QPushButton::clicked, this, [this] { choose_library(); });
  connect(split, &QPushButton::clicked, this, [this] { cut(); });
  connect(extract_button, &QPushButton::clicked, this, [this] { extract(); });
}

void LibWindow::choose_game_file() {
  dlg_.filter = gbk("4980GAM文件|*.gam");
  // A cancelled dialog leaves the box as it was.
  if (dlg_.show_open(dialogs_, this)) game_box_->setText(platform::window::path_text(dlg_.file_name));
}

void LibWindow::choose_library() {
  dlg_.filter = gbk("LIB文件|*.lib");
  // A save dialog, so a LIB file that does not exist yet can be named.
  if (dlg_.show_save(dialogs_, this)) library_box_->setText(platform::window::path_text(dlg_.file_name));
}

void LibWindow::cut() {
  using Outcome = gamefile::LibraryCutOutcome;
  // The callback puts the question to the user and returns the answer; kDeclined then shows
  // nothing.
  auto result = gamefile::cut_game_library(
      platform::window::text_path(game_box_->text()), platform::window::text_path(library_box_->text()),
      [this] { return dialogs_.ask_yes_no(this, gbk("LIB文件已存在,是否删除?")); });
  switch (result.outcome) {
    case Outcome::kDone:
      dialogs_.message(this, gbk("Gamsplit成功!"));
      break;
    case Outcome::kCannotOpenGameFile:
      dialogs_.message(this, gbk("GAM文件无法打开!"));
      break;
    case Outcome::kNoLibraryChosen:
      dialogs_.message(this, gbk("你还没有选择LIB文件!"));
      break;
    case Outcome::kLibraryIsGameFile:
      dialogs_.message(this, gbk("目标文件不能是原文件!"));
      break;
    case Outcome::kDeclined:
      break;
    case Outcome::kFailed:
      // The file that failed and why, below the message.
      dialogs_.message(this, gbk("发生错误,程序中止!") + "\n" + result.error);
      break;
  }
}

void LibWindow::extract() {
  // currentIndex() is -1 when nothing is selected, which makes kind 0.
  int kind = kind_list_->currentIndex() + 1;
  auto type = parse_byte_number(type_box_->text());
  auto id = parse_byte_number(id_box_->text());
  // A type of 0 is accepted, an id of 0 is not.
  if (kind == 0 || !type || !id || *id == 0) {
    dialogs_.message(this, gbk("参数错误!"));
    return;
  }
  // An empty box names no file either.
  auto library = platform::window::text_path(library_box_->text());
  if (!is_file(library)) {
    dialogs_.message(this, gbk("LIB文件无法打开!"));
    return;
  }
  // kind - 1 is the drop-down index again, so the row matches the chosen caption.
  const auto& row = gamefile::kResourceKinds[static_cast<std::size_t>(kind - 1)];
  dlg_.filter = gbk("资源文件|*") + std::string(row.extension);
  // The dialog opens with a name proposed from kind, type and id.
  dlg_.file_name = gamefile::resource_file_name(static_cast<unsigned>(kind), *type, *id);
  // A cancelled dialog ends the extraction: nothing is written.
  if (!dlg_.show_save(dialogs_, this)) return;
  const std::filesystem::path output = dlg_.file_name;

  using Outcome = gamefile::ExtractResult::Outcome;
  auto result =
      gamefile::extract_resource_file(library, static_cast<std::uint8_t>(kind), *type, *id, output,
                                      [this] { return dialogs_.ask_yes_no(this, gbk("文件已存在,是否覆盖?")); });
  switch (result.outcome) {
    case Outcome::kDone:
      dialogs_.message(this, platform::path_for_message(output) + gbk(" 提取成功!"));
      break;
    case Outcome::kCannotReadLibrary:
    case Outcome::kCannotWriteOutput:
      stop_with_error_number(result.error_number, result.error);
      break;
    case Outcome::kNotFound:
      dialogs_.message(this, gbk("LIB文件中没有该资源!"));
      break;
    case Outcome::kUnsupportedKind:
      dialogs_.message(this, gbk("暂不支持!"));
      // An unsupported kind shows two messages, the second with error number 0 and no reason.
      stop_with_error_number(0);
      break;
    case Outcome::kUnreadableBody:
      dialogs_.message(this, gbk("程序中止,") + result.error);
      break;
    case Outcome::kOutputIsLibrary:
      dialogs_.message(this, gbk("目标文件不能是原文件!"));
      break;
    case Outcome::kDeclined:
      break;
  }
}

// A given reason wins; otherwise a non-zero number adds the system's reason for it, and 0 with no
// reason shows the number alone, as after kUnsupportedKind.
void LibWindow::stop_with_error_number(int error_number, const std::string& reason) {
  std::string text = gbk("程序中止,错误码:") + std::to_string(error_number);
  if (!reason.empty()) {
    text += " (" + reason + ")";
  } else if (error_number != 0) {
    text += " (" + platform::system_reason(error_number) + ")";
  }
  dialogs_.message(this, text);
}

}  // namespace zadkit::lib

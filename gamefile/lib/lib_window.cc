#include "gamefile/lib/lib_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>
#include <system_error>

#include "platform/whole_file.h"
#include "gamefile/game_library.h"
#include "gamefile/resource_extract.h"
#include "gamefile/resource_kind.h"
#include "platform/codec.h"
#include "platform/window/form.h"

namespace zadkit::libtool {
namespace {
using platform::gbk;

bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

bool path_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

std::vector<std::string> kind_captions() {
  std::vector<std::string> captions;
  for (const auto& kind : gamefile::kResourceKinds) captions.push_back(gamefile::kind_caption(kind.kind));
  return captions;
}

}  // namespace

std::optional<std::uint8_t> parse_byte_number(const QString& text) {
  static const QRegularExpression number(R"(^\s*(\d+(\.\d*)?|\.\d+)\s*$)");
  if (!number.match(text).hasMatch()) return std::nullopt;
  double value = std::floor(text.trimmed().toDouble());
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

LibWindow::LibWindow(window::Dialogs& dialogs) : dialogs_(dialogs) {
  window::setup_form(this, "Form1", gbk("LIB资源提取工具-Nubbin"), 6240, 2775);
  auto* files = window::add_frame(this, "Frame1", gbk("文件选择"), QRect(120, 60, 6000, 1335));
  game_box_ = window::add_text_box(files, "Text1", "", QRect(120, 330, 4695, 345));
  game_box_->setReadOnly(true);
  auto* gam = window::add_button(files, "Command1", "GAM", QRect(4935, 315, 945, 375));
  library_box_ = window::add_text_box(files, "Text2", "", QRect(120, 810, 4695, 345));
  library_box_->setReadOnly(true);
  auto* lib = window::add_button(files, "Command2", "LIB", QRect(4935, 795, 945, 375));
  auto* split = window::add_button(this, "Command3", "Gamsplit", QRect(4875, 1530, 1245, 420));
  kind_list_ = window::add_drop_down_list(this, "Combo1", kind_captions(), QRect(120, 2130, 1815, 330));
  type_box_ = window::add_text_box(this, "Text3", gbk("类型"), QRect(2055, 2115, 1275, 345));
  type_box_->setAlignment(Qt::AlignCenter);
  id_box_ = window::add_text_box(this, "Text4", "ID", QRect(3450, 2115, 1275, 345));
  id_box_->setAlignment(Qt::AlignCenter);
  auto* extract_button = window::add_button(this, "Command4", gbk("资源提取"), QRect(4875, 2085, 1245, 420));
  window::fix_form_size(this);

  connect(gam, &QPushButton::clicked, this, [this] { choose_game_file(); });
  connect(lib, &QPushButton::clicked, this, [this] { choose_library(); });
  connect(split, &QPushButton::clicked, this, [this] { cut(); });
  connect(extract_button, &QPushButton::clicked, this, [this] { extract(); });
}

void LibWindow::choose_game_file() {
  dlg_.filter = gbk("4980GAM文件|*.gam");
  // A cancelled dialog leaves the box as it was.
  if (dlg_.show_open(dialogs_, this)) game_box_->setText(window::path_text(dlg_.file_name));
}

void LibWindow::choose_library() {
  dlg_.filter = gbk("LIB文件|*.lib");
  if (dlg_.show_save(dialogs_, this)) library_box_->setText(window::path_text(dlg_.file_name));
}

void LibWindow::cut() {
  if (game_box_->text().isEmpty() || library_box_->text().isEmpty()) {
    dialogs_.message(this, gbk("参数错误!"));
    return;
  }
  auto game_file = window::text_path(game_box_->text());
  auto library = window::text_path(library_box_->text());
  if (!is_file(game_file)) {
    dialogs_.message(this, gbk("GAM文件无法打开!"));
    return;
  }
  if (path_exists(library)) {
    if (!dialogs_.ask_yes_no(this, gbk("LIB文件已存在,是否删除?"))) return;
    std::error_code error;
    if (!std::filesystem::remove(library, error)) {
      dialogs_.message(this, gbk("发生错误,程序中止!"));
      return;
    }
  }
  if (gamefile::extract_library_part(game_file, library).ok()) {
    dialogs_.message(this, gbk("Gamsplit成功!"));
  } else {
    dialogs_.message(this, gbk("发生错误,程序中止!"));
  }
}

void LibWindow::extract() {
  int kind = kind_list_->currentIndex() + 1;
  auto type = parse_byte_number(type_box_->text());
  auto id = parse_byte_number(id_box_->text());
  if (kind == 0 || !type || !id || *id == 0 || library_box_->text().isEmpty()) {
    dialogs_.message(this, gbk("参数错误!"));
    return;
  }
  auto library = window::text_path(library_box_->text());
  if (!is_file(library)) {
    dialogs_.message(this, gbk("LIB文件无法打开!"));
    return;
  }
  const auto& row = gamefile::kResourceKinds[static_cast<std::size_t>(kind - 1)];
  dlg_.filter = gbk("资源文件|*") + std::string(row.extension);
  dlg_.file_name = gamefile::resource_file_name(static_cast<unsigned>(kind), *type, *id);
  // A cancelled dialog ends the extraction: nothing is written.
  if (!dlg_.show_save(dialogs_, this)) return;
  const std::filesystem::path output = dlg_.file_name;
  if (path_exists(output)) {
    if (!dialogs_.ask_yes_no(this, gbk("文件已存在,是否覆盖?"))) return;
    std::error_code error;
    if (!std::filesystem::remove(output, error)) {
      stop_with_error_number(error.value());
      return;
    }
  }

  using Outcome = gamefile::ExtractResult::Outcome;
  auto result = gamefile::extract_resource(library, static_cast<std::uint8_t>(kind), *type, *id, output);
  switch (result.outcome) {
    case Outcome::kDone:
      dialogs_.message(this, platform::path_for_message(output) + gbk(" 提取成功!"));
      break;
    case Outcome::kCannotReadLibrary:
    case Outcome::kCannotWriteOutput:
      stop_with_error_number(result.error_number);
      break;
    case Outcome::kNotFound:
      dialogs_.message(this, gbk("LIB文件中没有该资源!"));
      break;
    case Outcome::kUnsupportedKind:
      dialogs_.message(this, gbk("暂不支持!"));
      stop_with_error_number(0);
      break;
    case Outcome::kUnreadableBody:
      dialogs_.message(this, gbk("程序中止,") + result.error);
      break;
  }
}

void LibWindow::stop_with_error_number(int error_number) {
  dialogs_.message(this, gbk("程序中止,错误码:") + std::to_string(error_number));
}

}  // namespace zadkit::libtool

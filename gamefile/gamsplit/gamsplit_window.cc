/*
 * Builds the Gamsplit form and turns its button clicks into the cut. The open and save buttons
 * fill the two path boxes through one shared CommonDialog; the make button reads both boxes,
 * refuses a target that is the game file, calls extract_library_part and shows one message for
 * each outcome. Every text shown is GBK, made with gbk().
 */
#include "gamefile/gamsplit/gamsplit_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <system_error>

#include "gamefile/file_messages.h"
#include "gamefile/game_library.h"
#include "platform/whole_file.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/window/form.h"

namespace zadkit::gamsplit {
namespace {
using platform::gbk;
using platform::window::Icon;

}  // namespace

GamsplitWindow::GamsplitWindow(platform::window::Dialogs& dialogs) : dialogs_(dialogs) {
  platform::window::setup_form(this, "Form1", gbk("RIR A系列RPG Gamsplit器"), 6000, 2880);
  auto* source = platform::window::add_frame(this, "Frame1", gbk("原文件"), QRect(120, 120, 5760, 855));
  open_text_ = platform::window::add_text_box(source, "open_Text", "", QRect(120, 360, 4215, 345));
  auto* open = platform::window::add_button(source, "open_comm", gbk("打开"), QRect(4440, 330, 1200, 405));
  auto* target = platform::window::add_frame(this, "Frame2", gbk("目标文件"), QRect(120, 1080, 5760, 855));
  save_text_ = platform::window::add_text_box(target, "save_Text", "", QRect(120, 360, 4215, 345));
  auto* save = platform::window::add_button(target, "save_comm", gbk("保存在..."), QRect(4440, 330, 1200, 405));
  auto* make = platform::window::add_button(this, "Command2", gbk("生成"), QRect(600, 2160, 1335, 495));
  auto* about = platform::window::add_button(this, "Command3", gbk("关于"), QRect(2333, 2160, 1335, 495));
  auto* bye = platform::window::add_button(this, "Command4", gbk("拜拜"), QRect(4065, 2160, 1335, 495));
  platform::window::fix_form_size(this);

  connect(open, &QPushButton::clicked, this, [this] { choose_game_file(); });
  connect(save, &QPushButton::clicked, this, [this] { choose_target(); });
  connect(make, &QPushButton::clicked, this, [this] { cut(); });
  connect(about, &QPushButton::clicked, this, [this] { show_about(); });
  // The bye button both closes the window and quits the application.
  connect(bye, &QPushButton::clicked, this, [this] {
    close();
    QApplication::quit();
  });
}

void GamsplitWindow::choose_game_file() {
  dialog_.title = gbk("打开RPG文件");
  dialog_.filter = gbk("zadRPG文件|*.gam|");
  // A cancelled dialog leaves the box as it was.
  if (dialog_.show_open(dialogs_, this)) open_text_->setText(platform::window::path_text(dialog_.file_name));
}

void GamsplitWindow::choose_target() {
  // dialog_ is shared, so the name left by the open dialog is cleared here and the save dialog
  // starts empty.
  dialog_.file_name.clear();
  dialog_.title = gbk("生成Lib地址...");
  dialog_.filter = gbk("zadLib文件|*.lib|");
  if (dialog_.show_save(dialogs_, this)) save_text_->setText(platform::window::path_text(dialog_.file_name));
}

void GamsplitWindow::cut() {
  // With no target chosen the click does nothing and shows no message.
  if (save_text_->text().isEmpty()) return;
  auto game_file = platform::window::text_path(open_text_->text());
  auto target = platform::window::text_path(save_text_->text());
  // Checked before the cut, so the game file is never opened as its own target.
  if (platform::same_file(game_file, target)) {
    dialogs_.message(this, gbk("目标文件不能是原文件!"), {}, Icon::kExclamation);
    return;
  }
  using Outcome = gamefile::CutResult::Outcome;
  const gamefile::CutResult result = gamefile::extract_library_part(game_file, target);
  switch (result.outcome) {
    case Outcome::kDone:
      dialogs_.message(this, gbk("Lib文件生成成功！！"), gbk("Tavik祝贺您！"), Icon::kInformation);
      break;
    case Outcome::kGameFileTooShort:
      dialogs_.message(this, gbk("请重新打开正确的文件"), gbk("文件不符"), Icon::kExclamation);
      break;
    case Outcome::kGameFileTooLarge:
      dialogs_.message(this,
                       gbk("原文件超过") + std::to_string(platform::kDefaultReadLimit >> 20) +
                           gbk(" MiB,不是游戏文件,不读取: ") + platform::path_for_message(game_file),
                       {}, Icon::kExclamation);
      break;
    // The file and the system's reason after the text.
    case Outcome::kCannotOpenGameFile:
      dialogs_.message(this, gbk("原文件无法打开: ") + result.error, {}, Icon::kExclamation);
      break;
    case Outcome::kCannotWriteTarget:
      dialogs_.message(this, gbk("目标文件无法生成: ") + result.error, {}, Icon::kExclamation);
      break;
  }
}

// The about window shows the version text in its label.
void GamsplitWindow::show_about() {
  platform::window::show_about_window(this, "Form2", gbk("关于 Gamsplit"), "Gamsplit 1.0");
}

}  // namespace zadkit::gamsplit

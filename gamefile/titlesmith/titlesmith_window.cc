/*
 * Drives a one-form window that writes a typed display name into a chosen package file. The menu
 * action stores the path picked in the open dialog, and every edit of the name box is checked
 * against the stored field size. The button converts the text to GBK and hands it with the path to
 * gamefile::write_display_name, turning each result into a message. All messages and dialogs go
 * through the Dialogs object given to the constructor, so tests can script and record them.
 */
#include "gamefile/titlesmith/titlesmith_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "gamefile/display_name.h"
#include "platform/whole_file.h"
#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/skin.h"

namespace zadkit::titlesmith {
namespace {
using platform::gbk;
using platform::window::Icon;

}  // namespace

TitlesmithWindow::TitlesmithWindow(platform::window::Dialogs& dialogs) : dialogs_(dialogs) {
  platform::window::SkinH_Attach();
  platform::window::SkinH_SetAero(1);

  setObjectName("Form1");
  setWindowTitle("Titlesmith");
  auto* form = new QWidget(this);  // owned by the window
  form->setObjectName("client");
  // The form size is given in twips and converted to pixels.
  form->setFixedSize(platform::window::twips_to_pixels(4695), platform::window::twips_to_pixels(1455));
  setCentralWidget(form);
  platform::window::add_label(form, "Label1", gbk("最终版："), QRect(240, 180, 1800, 255));
  name_box_ = platform::window::add_text_box(form, "Text1", "", QRect(240, 540, 2895, 345));
  start_ = platform::window::add_button(form, "Command1", gbk("开始"), QRect(3300, 510, 1155, 405));

  QAction* open = menuBar()->addAction(platform::window::from_gbk(gbk("打开")));
  open->setObjectName("dakai");
  dialog_.filter = gbk("bda文件(*.bda)|*.bda");
  dialog_.filter_index = 1;

  // The lambdas capture this; the window is the connection context, so the connections end with
  // it.
  connect(open, &QAction::triggered, this, [this] { choose_package(); });
  connect(name_box_, &QLineEdit::textChanged, this, [this] { check_length(); });
  connect(start_, &QPushButton::clicked, this, [this] { write_name(); });
  // Fixed from the size hint once every widget is in place.
  setFixedSize(sizeHint());
}

void TitlesmithWindow::choose_package() {
  // A cancelled dialog leaves the package chosen before.
  if (dialog_.show_open(dialogs_, this)) package_ = dialog_.file_name;
}

void TitlesmithWindow::check_length() {
  // Bytes as the name is stored: a Chinese character counts 2.
  if (platform::window::gbk_length(name_box_->text()) <= gamefile::kDisplayNameSize) return;
  dialogs_.message(this, gbk("输入长度超标！"), gbk("提示"));
  // Clearing fires textChanged again; the empty text passes the check, so no second message
  // follows.
  name_box_->clear();
}

void TitlesmithWindow::write_name() {
  // Disabled for the whole write; every return path below enables it again.
  start_->setEnabled(false);
  if (package_.empty()) {
    dialogs_.message(this, gbk("没有打开文件"));
    start_->setEnabled(true);
    return;
  }
  auto name = platform::window::to_gbk(name_box_->text());
  if (!name) {
    // Named by its code: the box may show it as a blank or like another one.
    const char32_t character =
        platform::first_character_outside_gbk(name_box_->text().toUtf8().toStdString()).value_or(U'\uFFFD');
    dialogs_.message(this,
                     gbk("名称中的字符 ") + platform::code_point_name(character) + gbk(" 无法用GBK表示,文件未改动!"),
                     gbk("提示"), Icon::kExclamation);
    start_->setEnabled(true);
    return;
  }
  using Status = gamefile::DisplayNameFileResult::Status;
  using Outcome = gamefile::DisplayNameOutcome;
  auto result = gamefile::write_display_name(package_, *name);
  switch (result.status) {
    case Status::kWritten:
      report_written(result.outcome == Outcome::kCompensated);
      break;
    case Status::kRefused:
      if (result.outcome == Outcome::kCannotAbsorb) {
        dialogs_.message(this, gbk("文件中用于补偿字节和的字节不足,文件未改动!"), gbk("提示"), Icon::kExclamation);
      } else if (result.outcome == Outcome::kTooShort) {
        dialogs_.message(this, gbk("文件太短,不是有效的bda文件,文件未改动!"), gbk("提示"), Icon::kExclamation);
      } else {
        // Any other refusal is reported as a name that is too long.
        dialogs_.message(this, gbk("输入长度超标！"), gbk("提示"));
      }
      break;
    // The file and why after the text.
    case Status::kCannotOpen:
      dialogs_.message(this, gbk("无法打开文件进行写入: ") + result.error, gbk("提示"), Icon::kExclamation);
      break;
    case Status::kCannotWrite:
      dialogs_.message(this, gbk("文件写入失败,文件未改动: ") + result.error, gbk("提示"), Icon::kExclamation);
      break;
  }
  start_->setEnabled(true);
}

void TitlesmithWindow::report_written(bool compensated) {
  // A compensated write shows the message with a title; a write that needed no compensation (equal
  // byte sums) shows it without one.
  if (compensated) {
    dialogs_.message(this, gbk("成功"), gbk("提示"));
  } else {
    dialogs_.message(this, gbk("成功"));
  }
}

}  // namespace zadkit::titlesmith

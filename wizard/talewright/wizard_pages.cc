/*
 * Builds the fixed wizard windows (the start page, welcome, about, the editor lead-in and finish)
 * and the helpers that every wizard page uses: the page frame, the banner, the bottom button row,
 * GBK checks on fields, the script file-dialog request, and the date and time texts. Sizes and
 * positions are given in twips on a page of 9525 by 6570, with a separator line at 5640 and the
 * button row below it. Each page button calls program.go with the page's own id and a target from
 * the session, or calls end_program. add_wizard_windows registers every wizard factory with the
 * program's window set.
 */
#include "wizard/talewright/wizard_pages.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTime>
#include <QToolButton>
#include <memory>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/look.h"
#include "platform/window/text_area.h"
#include "platform/window/window_set.h"
#include "wizard/page_texts.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/messages.h"
#include "wizard/talewright/talewright.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using wizard::Page;

// These are the page size and button-row geometry in twips. With the row top at 5820 and a button
// height of 615, buttons end at 6435, below the separator at 5640 and inside the page height of
// 6570.
constexpr int kPageWidth = 9525;
constexpr int kPageHeight = 6570;
constexpr int kRowTop = 5820;
constexpr int kButtonWidth = 1455;
constexpr int kButtonHeight = 615;

// The picture down the left side of welcome and finish, and the white area beside it.
void add_side(QWidget* page) {
  // The side picture is 2910 wide and reaches down to the separator line at 5640. The white label
  // fills the rest of that band, 9525 − 2910 = 6615 wide.
  platform::window::add_picture_box(page, "Image1", artwork(Artwork::kSidePanel), QRect(0, 0, 2910, 5640));
  QLabel* area = platform::window::add_label(page, "back", "", QRect(2910, 0, kPageWidth - 2910, 5640));
  platform::window::set_colours(area, std::nullopt, QColor(Qt::white));
}

// Notes wrap and start at the top left. The label is transparent, so the white area or banner
// behind it shows through.
QLabel* add_note(QWidget* page, std::string_view name, const std::string& gbk_text, const QRect& twips) {
  QLabel* label = platform::window::add_label(page, name, gbk_text, twips);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  platform::window::set_transparent(label);
  return label;
}

// The start page: a new script through the wizard, or an existing one in the editor.
class ChoosePage : public QWidget {
 public:
  // The start window is smaller than a page and has no frame buttons. Its close predicate answers
  // true only for a close made by the program, so the corner picture button is the way out,
  // through end_program.
  explicit ChoosePage(Talewright& program) : program_(program) {
    platform::window::setup_form(this, kChooseWindow, wizard::kProgramTitle, 6465, 4110);
    platform::window::set_window_shape(
        this,
        {.border = platform::window::Border::kFixed, .close_box = false, .minimize_box = false, .maximize_box = false});
    platform::window::center_on_screen(this);
    platform::window::intercept_close(
        this, [](platform::window::CloseBy by) { return by == platform::window::CloseBy::kProgram; });
    QLabel* title = platform::window::add_label(this, "Label1", "Talewright", QRect(480, 360, 5000, 720));
    platform::window::set_font(title, "Arial", 24, true);
    platform::window::set_colours(title, kBlue);
    auto* create = platform::window::add_picture_button(this, "Command1", gbk("新 建 脚 本"),
                                                        artwork(Artwork::kNewFile), QRect(600, 1320, 2400, 2160));
    auto* open = platform::window::add_picture_button(this, "Command2", gbk("打 开 脚 本"), artwork(Artwork::kOpenFile),
                                                      QRect(3465, 1320, 2400, 2160));
    auto* corner = platform::window::add_picture_button(this, "Command3", "", artwork(Artwork::kClose),
                                                        QRect(5985, 120, 360, 360));
    connect(create, &QToolButton::clicked, this,
            [this] { program_.go(Page::kChoose, program_.session().new_script()); });
    connect(open, &QToolButton::clicked, this, [this] { open_script(); });
    connect(corner, &QToolButton::clicked, this, [this] { program_.end_program(); });
  }

 private:
  void open_script() {
    platform::window::FileDialogResult chosen =
        program_.dialogs().file_dialog(this, script_file_request(platform::window::FileDialogKind::kOpen));
    // A cancelled dialog, or one that returns no file, leaves the start page as it is.
    if (!chosen.accepted || chosen.files.empty()) return;
    // Only the first chosen file is used.
    program_.go(Page::kChoose, program_.session().open_script(chosen.files.front()));
  }

  Talewright& program_;
};

class WelcomePage : public QWidget {
 public:
  explicit WelcomePage(Talewright& program) {
    setup_page(this, kWelcomeWindow);
    add_side(this);
    QLabel* top = add_note(this, "labeltop", gbk("欢迎使用Talewright"), QRect(3240, 360, 6000, 480));
    platform::window::set_font(top, "Arial", 14, true);
    add_note(this, "labelnote", wizard::welcome_note(), QRect(3240, 1080, 6000, 4400));
    // Slot −1 puts the button at the left edge, 240 in, apart from the right-aligned next and quit
    // buttons.
    auto* about = add_row_button(this, "Command1", gbk("关    于"), Artwork::kAbout, -1);
    auto* next = add_row_button(this, "cmdnext", gbk("下 一 步"), Artwork::kNext, 1);
    auto* quit = add_row_button(this, "cmdquit", gbk("退    出"), Artwork::kQuit, 0);
    // The about window is built by its factory when the set first shows it.
    connect(about, &QToolButton::clicked, this, [&program] { program.windows().show(kAboutWindow); });
    connect(next, &QToolButton::clicked, this,
            [&program] { program.go(Page::kWelcome, wizard::Session::next(Page::kWelcome)); });
    connect(quit, &QToolButton::clicked, this, [&program] { program.end_program(); });
  }
};

class AboutWindow : public QWidget {
 public:
  AboutWindow() {
    platform::window::setup_form(this, kAboutWindow, gbk("关于"), 5175, 1920);
    platform::window::set_colours(this, std::nullopt, QColor(Qt::white));
    platform::window::set_window_shape(
        this, {.border = platform::window::Border::kFixed, .minimize_box = false, .maximize_box = false});
    platform::window::center_on_screen(this);
    platform::window::add_picture_box(this, "Image1", artwork(Artwork::kEmblem), QRect(0, 0, 1920, 1920));
    QLabel* version = platform::window::add_label(this, "Label1", wizard::version_text(), QRect(1920, 120, 3135, 255));
    platform::window::set_font(version, "Arial", 12, true);
    platform::window::set_colours(version, kBlue);
    platform::window::set_transparent(version);
  }
};

class LeadPage : public QWidget {
 public:
  explicit LeadPage(Talewright& program) {
    setup_page(this, kLeadWindow);
    add_banner(this, "Label1", gbk("详细设置"), "Label2", gbk("设置脚本文件的详细属性。"));
    add_note(this, "labelaction", wizard::editor_lead_note(), QRect(600, 1800, 8400, 600));
    auto* next = add_row_button(this, "Command1", gbk("下 一 步"), Artwork::kNext, 1);
    auto* quit = add_row_button(this, "Command2", gbk("退    出"), Artwork::kQuit, 0);
    connect(next, &QToolButton::clicked, this,
            [&program] { program.go(Page::kLead, wizard::Session::next(Page::kLead)); });
    connect(quit, &QToolButton::clicked, this, [&program] { program.end_program(); });
  }
};

class FinishPage : public QWidget {
 public:
  explicit FinishPage(Talewright& program) {
    setup_page(this, kFinishWindow);
    add_side(this);
    QLabel* top = add_note(this, "labeltop", gbk("您已完成Talewright向导"), QRect(3240, 360, 6000, 480));
    platform::window::set_font(top, "Arial", 14, true);
    add_note(this, "labelnote", wizard::finish_note(), QRect(3240, 1080, 6000, 4400));
    auto* back = add_row_button(this, "cmdback", gbk("上 一 步"), Artwork::kBack, 1);
    auto* done = add_row_button(this, "Command1", gbk("完    成"), Artwork::kFinish, 0);
    connect(back, &QToolButton::clicked, this,
            [&program] { program.go(Page::kFinish, wizard::Session::back(Page::kFinish)); });
    // Finishing goes through end_program, so an open editor's notes are still settled before the
    // end.
    connect(done, &QToolButton::clicked, this, [&program] { program.end_program(); });
  }
};

}  // namespace

namespace {

// The GBK text is returned when the whole field converts. Otherwise a warning names the first
// character outside GBK, says whether the field has lines, and appears above the field's top-level
// window. The focus returns to the field and nullopt tells the caller to stop.
std::optional<std::string> field_gbk(Talewright& program, QWidget* field, const QString& text, bool lines) {
  if (std::optional<std::string> gbk_text = platform::window::to_gbk(text)) return gbk_text;
  program.warn(field->window(), field_not_gbk_message(*platform::window::first_outside_gbk(text), lines));
  field->setFocus();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> field_gbk(Talewright& program, QLineEdit* field) {
  return field_gbk(program, field, field->text(), false);
}

std::optional<std::string> field_gbk(Talewright& program, platform::window::TextArea* box) {
  return field_gbk(program, box, box->text(), true);
}

platform::window::FileDialogRequest script_file_request(platform::window::FileDialogKind kind) {
  platform::window::FileDialogRequest request;
  request.kind = kind;
  request.filter = gbk("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");
  // The overwrite prompt is asked for only when saving; opening never asks it.
  request.overwrite_prompt = kind == platform::window::FileDialogKind::kSave;
  return request;
}

// Every wizard page gets the same fixed, centred frame with no frame buttons and a separator at
// 5640. Only closes made by the program pass the close predicate.
void setup_page(QWidget* page, std::string_view name) {
  platform::window::setup_form(page, name, wizard::kProgramTitle, kPageWidth, kPageHeight);
  platform::window::set_window_shape(
      page,
      {.border = platform::window::Border::kFixed, .close_box = false, .minimize_box = false, .maximize_box = false});
  platform::window::center_on_screen(page);
  platform::window::add_line(page, "line", QPoint(0, 5640), QPoint(kPageWidth, 5640));
  platform::window::intercept_close(
      page, [](platform::window::CloseBy by) { return by == platform::window::CloseBy::kProgram; });
}

void add_banner(QWidget* page, std::string_view title_name, std::string_view gbk_title,
                std::string_view subtitle_name, std::string_view gbk_subtitle) {
  // The banner picture spans the full width and is 1080 high. The title and subtitle are drawn in
  // white over it with transparent backgrounds.
  platform::window::add_picture_box(page, "Image1", artwork(Artwork::kBanner), QRect(0, 0, kPageWidth, 1080));
  QLabel* title = platform::window::add_label(page, title_name, gbk_title, QRect(360, 180, 6000, 375));
  platform::window::set_font(title, "Arial", 12, true);
  QLabel* subtitle = platform::window::add_label(page, subtitle_name, gbk_subtitle, QRect(720, 600, 8000, 300));
  for (QLabel* label : {title, subtitle}) {
    platform::window::set_colours(label, QColor(Qt::white));
    platform::window::set_transparent(label);
  }
}

QToolButton* add_row_button(QWidget* page, std::string_view name, std::string_view gbk_caption, Artwork picture,
                            int slot) {
  // Slots count leftward from the right edge. Slot 0 gives 9525 − 240 − 1455 = 7830, and slot 1
  // gives 7830 − 1575 = 6255. A negative slot goes to the left edge at 240.
  int left = slot < 0 ? 240 : kPageWidth - 240 - kButtonWidth - slot * (kButtonWidth + 120);
  return platform::window::add_picture_button(page, name, gbk_caption, artwork(picture),
                                              QRect(left, kRowTop, kButtonWidth, kButtonHeight));
}

// A locale whose date GBK cannot hold gives the date in digits instead.
std::string date_text() {
  const QDate today = QDate::currentDate();
  // The date is the system locale's short date. If that text cannot be held in GBK, the ISO form
  // yyyy-MM-dd is used.
  return platform::window::to_gbk(QLocale::system().toString(today, QLocale::ShortFormat))
      .value_or(today.toString(Qt::ISODate).toStdString());
}

// Time is in the 24-hour form with leading zeros, for example 09:05:07.
std::string time_text() { return QTime::currentTime().toString(QStringLiteral("HH:mm:ss")).toStdString(); }

// The five windows in this file are registered here. The scene, event and report pages are added
// by their own functions in the order shown.
void add_wizard_windows(Talewright& program) {
  platform::window::WindowSet& windows = program.windows();
  windows.add(std::string(kChooseWindow), [&program] { return std::make_unique<ChoosePage>(program); });
  windows.add(std::string(kWelcomeWindow), [&program] { return std::make_unique<WelcomePage>(program); });
  windows.add(std::string(kAboutWindow), [] { return std::make_unique<AboutWindow>(); });
  windows.add(std::string(kLeadWindow), [&program] { return std::make_unique<LeadPage>(program); });
  windows.add(std::string(kFinishWindow), [&program] { return std::make_unique<FinishPage>(program); });
  add_scene_page(program);
  add_event_pages(program);
  add_report_page(program);
}

}  // namespace zadkit::talewright

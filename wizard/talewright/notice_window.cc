#include "wizard/talewright/notice_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/look.h"
#include "platform/window/picture.h"
#include "platform/window/timer.h"
#include "platform/window/window_set.h"
#include "wizard/notice.h"
#include "wizard/talewright/artwork.h"

namespace zadkit::talewright {
namespace {
using wizard::AnswerCode;
using wizard::NoticeKind;

constexpr int kWidth = 5265;
constexpr int kHeight = 1950;
const QColor kOutlineColour(96, 102, 112);
const QRect kPicture(10, 10, 1920, 1920);

// The frame the three windows share; returns the message label.
QLabel* build_frame(QWidget* form, std::string_view name, std::string_view gbk_text, int text_height) {
  platform::window::setup_form(form, name, "", kWidth, kHeight);
  platform::window::set_window_shape(form, {.border = platform::window::Border::kNone,
                                            .close_box = false,
                                            .minimize_box = false,
                                            .maximize_box = false,
                                            .in_task_bar = false});
  platform::window::center_on_screen(form);
  platform::window::add_outline(form, "Shapeback", QRect(0, 0, kWidth, kHeight), kOutlineColour);
  QLabel* text = platform::window::add_label(form, "lbltxt", gbk_text, QRect(2160, 240, 2775, text_height));
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  platform::window::set_font(text, "Arial", 12, true);
  platform::window::set_colours(text, kBlue);
  platform::window::set_transparent(text);
  return text;
}

}  // namespace

NoticeWindow::NoticeWindow(NoticeKind notice_kind, std::function<void()> close_me) {
  text_ = build_frame(this, "frmerr", "", 1335);
  // It has nothing to type into or click: the keys go on to the window the
  // author was typing in.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setWindowFlag(Qt::WindowDoesNotAcceptFocus);
  // The three pictures lie at the same place; the kind shows one of them.
  const struct {
    const char* name;
    Artwork picture;
    NoticeKind kind;
  } pictures[] = {{"Image1", Artwork::kExclamation, NoticeKind::kExclamation},
                  {"Image2", Artwork::kQuestion, NoticeKind::kQuestion},
                  {"Image3", Artwork::kInformation, NoticeKind::kInformation}};
  for (const auto& [name, picture, kind] : pictures) {
    platform::window::add_picture_box(this, name, artwork(picture), kPicture)->setVisible(kind == notice_kind);
  }
  timer_ = platform::window::add_timer(this, "Timer1", static_cast<int>(wizard::kNoticeLifetime.count()),
                                       std::move(close_me));
}

void NoticeWindow::set_text(std::string_view gbk) { text_->setText(platform::window::from_gbk(gbk)); }

void NoticeWindow::stop_timer() { timer_->stop(); }

QuestionWindow::QuestionWindow(QWidget* owner, std::string_view name, std::string_view gbk_question, AnswerCode& answer)
    : QWidget(owner), answer_(answer) {
  text_ = build_frame(this, name, gbk_question, 375);
  platform::window::add_picture_box(this, "Image2", artwork(Artwork::kQuestion), kPicture);
  auto* yes = platform::window::add_picture_button(this, "Command1", platform::gbk("是"), artwork(Artwork::kYes),
                                                   QRect(2760, 1200, 615, 615));
  auto* no = platform::window::add_picture_button(this, "Command2", platform::gbk("否"), artwork(Artwork::kNo),
                                                  QRect(3840, 1200, 615, 615));
  no_ = no;
  connect(yes, &QToolButton::clicked, this, [this] { answer_with(AnswerCode::kYes); });
  connect(no, &QToolButton::clicked, this, [this] { answer_with(AnswerCode::kNo); });
  yes->setFocus();
  // A close that the caller did not order counts as "否".
  platform::window::intercept_close(this, [this] {
    if (answer_ == AnswerCode::kWaiting) answer_ = AnswerCode::kNo;
    return true;
  });
}

bool QuestionWindow::event(QEvent* event) {
  // The focus frame shows from the start, not only once Tab was pressed: the
  // style draws it only in a window marked as changed by the keyboard, and
  // the mark set before the window is shown does not last.
  if (event->type() == QEvent::WindowActivate) setAttribute(Qt::WA_KeyboardFocusChange);
  return QWidget::event(event);
}

void QuestionWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      answer_with(focusWidget() == no_ ? AnswerCode::kNo : AnswerCode::kYes);
      return;
    case Qt::Key_Escape:
      answer_with(AnswerCode::kNo);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void QuestionWindow::answer_with(AnswerCode code) {
  answer_ = code;
  text_->setText(platform::window::from_gbk(wizard::please_wait()));
}

}  // namespace zadkit::talewright

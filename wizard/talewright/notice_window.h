#pragma once
// Talewright's notice window frmerr and its Yes/No windows quit and save: small
// borderless windows, centred, not in the task bar, with a picture on the left
// and the message beside it.
//
// frmerr shows the picture of its notice kind (read when it is created) and
// closes itself when its timer Timer1 ticks, 1.5 s after it was created,
// unless its caller stops the timer. It never takes the keyboard focus. A Yes/No window writes 6 ("是") or 7
// ("否") into its answer code and then shows "请稍候..." until its caller
// closes it; closed by the system before an answer, it answers 7.
#include <QWidget>
#include <functional>
#include <string_view>

#include "wizard/notice.h"

class QLabel;

namespace zadkit::platform::window {
class Timer;
}

namespace zadkit::talewright {

class NoticeWindow : public QWidget {
 public:
  // `close_me` closes the window through the program's window set.
  NoticeWindow(wizard::NoticeKind notice_kind, std::function<void()> close_me);
  void set_text(std::string_view gbk);
  void stop_timer();

 private:
  QLabel* text_ = nullptr;
  platform::window::Timer* timer_ = nullptr;
};

// A question window stays above its owner (the window that asks it), and
// goes with it. It opens with the keyboard focus on "是", shown by its focus
// frame; Tab moves it between the buttons, Enter or Space answers with the
// button that has it, and Esc answers "否".
class QuestionWindow : public QWidget {
 public:
  QuestionWindow(QWidget* owner, std::string_view name, std::string_view gbk_question, wizard::AnswerCode& answer);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void answer_with(wizard::AnswerCode code);

  QWidget* no_ = nullptr;

  wizard::AnswerCode& answer_;
  QLabel* text_ = nullptr;
};

}  // namespace zadkit::talewright

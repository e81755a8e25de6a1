/*
 * Tests frmerr and the Yes/No windows through a real Talewright over scripted dialogs: the picture
 * chosen by notice kind, the frame's size and shape, Timer1 closing the notice, and how clicks,
 * keys and a system close answer a question. program.ask waits in a pause driven by a manual
 * clock. The test acts on the question from the clock's during_rest callback, which runs while ask
 * is still waiting.
 */
#include "wizard/talewright/notice_window.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include "platform/codec.h"
#include "platform/window/look.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/timer.h"
#include "wizard/talewright/talewright.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using wizard::AnswerCode;
using wizard::AnswerCodes;
using wizard::NoticeKind;
namespace wt = platform::window::testing;

class NoticeTest : public ::testing::Test {
 protected:
  // The program's end calls this handler instead of ending the test process, so closing windows is
  // harmless here.
  void SetUp() override { program.windows().set_exit_handler([](int) {}); }

  // The visible picture boxes of the notice.
  static std::vector<std::string> shown_pictures(QWidget* notice) {
    std::vector<std::string> shown;
    for (const char* name : {"Image1", "Image2", "Image3"}) {
      // isVisibleTo(notice) reflects only the setVisible calls made on the picture box, not
      // whether the notice is on screen.
      if (wt::find<QLabel>(notice, name)->isVisibleTo(notice)) shown.push_back(name);
    }
    return shown;
  }

  // At the question's first rest, `act` works on it; a later rest means
  // `act` left it unanswered, and it is closed, or it would wait for ever.
  // Counts the rests into `rests`.
  void on_first_rest(std::string_view window, int& rests, std::function<void(QWidget*)> act) {
    // The lambda captures `rests` by reference, so the caller reads the count after ask returns.
    rests = 0;
    clock.during_rest = [this, window, &rests, act = std::move(act)] {
      QWidget* question = program.windows().find(window);
      ASSERT_NE(question, nullptr);
      // A second rest means `act` left the question unanswered. Closing it counts as 否, which ends
      // the wait.
      if (++rests != 1) {
        question->close();
        return;
      }
      act(question);
    };
  }

  // Members are built in declaration order: dialogs exist before the program that takes them, and
  // the clock before use_clock installs it.
  platform::window::ScriptedDialogs dialogs;
  Talewright program{dialogs};
  wt::ManualClock clock{std::chrono::system_clock::time_point{} + std::chrono::hours(12)};
  platform::window::ScopedPauseClock use_clock{clock};
};

TEST_F(NoticeTest, KindChoosesThePictureWhenTheNoticeIsCreated) {
  struct Case {
    NoticeKind kind;
    const char* picture;
    const char* screenshot;
  } cases[] = {{NoticeKind::kExclamation, "Image1", "talewright_notice_exclamation"},
               {NoticeKind::kQuestion, "Image2", "talewright_notice_question"},
               {NoticeKind::kInformation, "Image3", "talewright_notice_information"},
               {AnswerCodes{}.notice_kind, "Image1", nullptr}};  // no caller chose a kind yet
  for (const auto& c : cases) {
    program.session().answers().notice_kind = c.kind;
    NoticeWindow* notice = program.touch_notice();
    notice->set_text(gbk("正在编译，请稍候..."));
    notice->show();
    // The kind is changed after creation to show that the picture was fixed when the window was
    // built.
    program.session().answers().notice_kind = NoticeKind::kExclamation;  // read at creation only
    EXPECT_EQ(shown_pictures(notice), std::vector<std::string>{c.picture}) << c.picture;
    // The frame's 5265 by 1950 comes out as 351 by 130, a ratio of 15 in each direction.
    EXPECT_EQ(notice->size(), QSize(351, 130));
    EXPECT_EQ(platform::window::window_shape(notice).border, platform::window::Border::kNone);
    EXPECT_FALSE(platform::window::window_shape(notice).in_task_bar);
    if (c.screenshot) wt::grab_window(notice, c.screenshot);
    // Closing lets the next touch_notice build a fresh notice, which reads the kind again.
    program.windows().close(kNoticeWindow);
  }
}

TEST_F(NoticeTest, TimerClosesTheNoticeUnlessItIsStopped) {
  program.session().answers().notice_kind = NoticeKind::kExclamation;
  program.touch_notice()->show();
  // An interval of 1500 ms is the notice's 1.5 s lifetime.
  EXPECT_EQ(platform::window::find_timer(program.touch_notice(), "Timer1")->interval(), 1500);
  EXPECT_TRUE(wt::fire_timer(program.touch_notice(), "Timer1"));
  EXPECT_EQ(program.windows().find(kNoticeWindow), nullptr);

  program.session().answers().notice_kind = NoticeKind::kInformation;
  // The first notice is gone, so this builds a new one. Once its timer is stopped, firing it does
  // nothing and the window stays.
  program.touch_notice()->stop_timer();
  program.touch_notice()->show();
  EXPECT_FALSE(wt::fire_timer(program.touch_notice(), "Timer1"));
  EXPECT_NE(program.windows().find(kNoticeWindow), nullptr);
}

TEST_F(NoticeTest, QuestionGivesTheLastAnswerBeforeThePoll) {
  struct Case {
    std::string_view window;
    std::vector<const char*> clicks;
    AnswerCode expected;
    const char* screenshot;
  } cases[] = {
      {kSaveWindow, {"Command1", "Command2"}, AnswerCode::kNo, "talewright_save"},
      {kQuitWindow, {"Command2", "Command1"}, AnswerCode::kYes, "talewright_quit"},
      {kQuitWindow, {}, AnswerCode::kNo, nullptr},  // closed by the system
  };
  // Each click overwrites the answer, so the last click before ask returns wins. With no clicks,
  // the close gives 否.
  for (const auto& c : cases) {
    int rests = 0;
    on_first_rest(c.window, rests, [&](QWidget* question) {
      EXPECT_TRUE(question->isVisible());
      EXPECT_EQ(wt::text_of(question, "lbltxt"),
                QString::fromUtf8(c.window == kSaveWindow ? "保存完成，要编译吗?" : "真的要不保存就退出吗?"));
      if (c.screenshot) wt::grab_window(question, c.screenshot);
      if (c.clicks.empty()) question->close();
      for (const char* button : c.clicks) wt::click(question, button);
      if (!c.clicks.empty()) {
        // After any click the question shows the wait text until the caller closes it.
        EXPECT_EQ(wt::text_of(question, "lbltxt"), QString::fromUtf8("请稍候..."));
      }
    });
    EXPECT_EQ(program.ask(c.window), c.expected) << c.window;
    EXPECT_EQ(program.windows().find(c.window), nullptr);
  }
  // The session keeps each question's last answer. The save case ended on 否, and the last quit
  // case was closed unanswered.
  EXPECT_EQ(program.session().answers().save_answer, AnswerCode::kNo);
  EXPECT_EQ(program.session().answers().quit_answer, AnswerCode::kNo);
}

// Keys on a question, as the keyboard delivers them to the window that has
// the focus: Enter answers the button with the focus (是 when the question
// opens), Esc answers 否.
TEST_F(NoticeTest, KeysAnswerTheQuestionFromTheButtonWithTheFocus) {
  struct Case {
    std::string_view window;
    std::vector<Qt::Key> keys;
    AnswerCode expected;
  } cases[] = {
      {kSaveWindow, {Qt::Key_Return}, AnswerCode::kYes},
      {kQuitWindow, {Qt::Key_Enter}, AnswerCode::kYes},  // the keypad's
      {kSaveWindow, {Qt::Key_Escape}, AnswerCode::kNo},
      {kQuitWindow, {Qt::Key_Tab, Qt::Key_Return}, AnswerCode::kNo},
      {kSaveWindow, {Qt::Key_Tab, Qt::Key_Space}, AnswerCode::kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.keys.size()) + " keys on " + std::string(c.window));
    int rests = 0;
    on_first_rest(c.window, rests, [&](QWidget* question) {
      ASSERT_TRUE(wt::focus_is_on(question, "Command1"));
      // Keys go to the focused window, as the keyboard would send them. Tab moves the focus to
      // Command2, so Return or Space then answers 否.
      for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWindow(), key);
    });
    EXPECT_EQ(program.ask(c.window), c.expected);
    // A single rest proves the keys answered the question, not the fallback close on a later rest.
    EXPECT_EQ(rests, 1);
  }
}

// The button with the focus shows it: the default button is drawn framed
// when the question opens, and without the frame once the focus moves on.
TEST_F(NoticeTest, TheDefaultButtonShowsTheFocus) {
  int rests = 0;
  on_first_rest(kSaveWindow, rests, [&](QWidget* question) {
    ASSERT_TRUE(wt::focus_is_on(question, "Command1"));
    auto* yes = wt::find<QWidget>(question, "Command1");
    // This image is taken while the focus frame is drawn; it must differ from the one taken after
    // Tab moves the focus away.
    const QImage focused = yes->grab().toImage();
    wt::grab_window(question, "talewright_save_focus");
    QTest::keyClick(QApplication::focusWindow(), Qt::Key_Tab);
    EXPECT_TRUE(wt::focus_is_on(question, "Command2"));
    EXPECT_NE(focused, yes->grab().toImage());
    // Esc ends the question, so ask returns 否 within the first rest.
    QTest::keyClick(QApplication::focusWindow(), Qt::Key_Escape);
  });
  EXPECT_EQ(program.ask(kSaveWindow), AnswerCode::kNo);
  EXPECT_EQ(rests, 1);
}

}  // namespace
}  // namespace zadkit::talewright

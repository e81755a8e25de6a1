// The window layer's window sets: creation on first touch, close interception, the end of the program.
#include "platform/window/window_set.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;
namespace wt = window::testing;

// A small modeless window whose text box starts empty on each creation.
std::unique_ptr<QWidget> make_note_window(int* created) {
  // The counter behind `created` is how each test tells a newly made window from the one the set
  // already holds.
  ++*created;
  auto window = std::make_unique<QWidget>();
  setup_form(window.get(), "addbox", gbk("宝箱"), 4680, 3180);
  add_text_box(window.get(), "Text1", "", QRect(120, 120, 2000, 300));
  return window;
}

TEST(WindowSet, ShowCreatesOnFirstTouchAndCloseDiscards) {
  WindowSet set;
  int created = 0;
  set.add("addbox", [&] { return make_note_window(&created); });
  // Registering creates nothing: find stays null until the first touch or show.
  EXPECT_EQ(set.find("addbox"), nullptr);
  QWidget* first = set.show("addbox");
  wt::type_text(first, "Text1", "7");
  // A second show reuses the existing window, so the typed text survives and the factory count
  // stays at 1.
  EXPECT_EQ(set.show("addbox"), first);  // brought forward with its entries
  EXPECT_EQ(wt::text_of(first, "Text1"), "7");
  EXPECT_EQ(wt::shown_windows("addbox"), 1);
  EXPECT_EQ(created, 1);

  // No interception is installed, so the close is accepted; the guard's closed callback has
  // already made the set forget the window, so find is null before Qt deletes it.
  EXPECT_TRUE(set.close("addbox"));
  EXPECT_EQ(set.find("addbox"), nullptr);
  QWidget* second = set.show("addbox");
  EXPECT_EQ(created, 2);
  EXPECT_EQ(wt::text_of(second, "Text1"), "");
  second->close();  // the close box
  EXPECT_EQ(set.find("addbox"), nullptr);
  // Runs the deleteLater that forget queued, so shown_windows counts only windows that still
  // exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(wt::shown_windows("addbox"), 0);
  // An unregistered name gives null rather than stopping the program.
  EXPECT_EQ(set.touch("nothing"), nullptr);
}

TEST(WindowSet, ANameRegisteredTwiceStopsTheProgram) {
  // In the threadsafe style the child of a death test runs the test binary anew instead of
  // continuing from a plain fork of this process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WindowSet set;
  int created = 0;
  set.add("editstep", [&] { return make_note_window(&created); });
  // add prints the name and the complaint to stderr before abort, and EXPECT_DEATH matches that
  // output as a regular expression.
  EXPECT_DEATH(set.add("editstep", [&] { return make_note_window(&created); }), "editstep.*registered twice");
}

TEST(WindowSet, CloseInterceptionCanRefuseAndSeesEveryRequest) {
  WindowSet set;
  int created = 0;
  bool allow = false;
  int asked = 0;
  set.add("editstep", [&] {
    auto window = make_note_window(&created);
    // The question is installed inside the factory, so every newly created window gets it; on
    // first touch the set adds its own closed callback to the same guard.
    intercept_close(window.get(), [&] {
      ++asked;
      return allow;
    });
    return window;
  });
  QWidget* editor = set.show("editstep");
  // Refused: close returns false because find still yields the window after window->close().
  EXPECT_FALSE(set.close("editstep"));
  // A close called directly by the program passes through the same event filter, so asked reaches
  // 2 and the window stays visible.
  editor->close();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(editor->isVisible());
  set.hide("editstep");
  allow = true;
  // hide keeps the entry and its window, so close still sends a close event and the question runs
  // a third time.
  EXPECT_TRUE(set.close("editstep"));  // a hidden window is asked, too
  EXPECT_EQ(asked, 3);
  set.show("editstep");
  // discard calls forget directly and sends no close event, so asked stays at 3.
  set.discard("editstep");  // without a question
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(set.find("editstep"), nullptr);
}

TEST(WindowSet, InterceptionTellsTheUsersRequestsFromTheProgramsOwn) {
  WindowSet set;
  int created = 0;
  std::vector<CloseBy> asked;
  set.add("step1", [&] {
    auto window = make_note_window(&created);
    // A spontaneous close event counts as kUser, one sent by the program as kProgram; this
    // question refuses only the user.
    intercept_close(window.get(), [&](CloseBy by) {  // a page without a close box
      asked.push_back(by);
      return by == CloseBy::kProgram;
    });
    return window;
  });
  QWidget* page = set.show("step1");
  EXPECT_FALSE(wt::close_by_user(page));
  EXPECT_TRUE(page->isVisible());
  EXPECT_TRUE(set.close("step1"));
  EXPECT_EQ(asked, (std::vector<CloseBy>{CloseBy::kUser, CloseBy::kProgram}));
  // A window without interception has no guard, so a user close reaches Qt's default handling and
  // hides it.
  QWidget plain;
  plain.show();
  EXPECT_TRUE(wt::close_by_user(&plain));
  EXPECT_FALSE(plain.isVisible());
}

TEST(WindowSet, AnOwnedWindowGoesWithItsOwnerAndEachGoingIsReported) {
  WindowSet set;
  int created = 0;
  int gone = 0;
  set.set_window_gone_handler([&] { ++gone; });
  set.add("editstep", [&] { return make_note_window(&created); });
  set.add("save", [&] {
    // The factory reads the editor from the set, so "editstep" must already exist when "save" is
    // first touched.
    auto question = std::make_unique<QWidget>(set.find("editstep"), Qt::Tool);  // owned by the editor
    setup_form(question.get(), "save", "", 2000, 1000);
    return question;
  });
  QWidget* editor = set.show("editstep");
  QWidget* question = set.show("save");
  EXPECT_EQ(question->parentWidget(), editor);
  // forget on the editor also drops "save", because owned_by walks the question's parent chain up
  // to the editor.
  editor->close();  // the close box
  EXPECT_EQ(set.find("editstep"), nullptr);
  EXPECT_EQ(set.find("save"), nullptr);  // at once, not when Qt deletes them
  EXPECT_FALSE(question->isVisible());
  // forget reports once per call, not once per window, so two windows gone count as 1.
  EXPECT_EQ(gone, 1);
  set.show("editstep");
  set.hide("editstep");
  // hide reports too, bringing the count to 2.
  EXPECT_EQ(gone, 2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WindowSet, EndingTheProgramDiscardsEveryWindowWithoutAQuestion) {
  WindowSet set;
  int created = 0;
  int exit_code = -1;
  // The handler stands in for QCoreApplication::exit, so the exit code can be checked.
  set.set_exit_handler([&](int code) { exit_code = code; });
  set.add("choose", [&] {
    auto window = make_note_window(&created);
    // This question always refuses; end_program never asks it, since it calls forget directly and
    // sends no close event.
    intercept_close(window.get(), [] { return false; });
    return window;
  });
  set.show("choose");
  set.end_program();
  EXPECT_TRUE(set.ended());
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(set.find("choose"), nullptr);
}

}  // namespace
}  // namespace zadkit::platform::window

// The window layer's the key hook and focus watching.
#include "platform/window/key_hook.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>

#include <QTest>
#include <algorithm>

#include "platform/window/form.h"
#include "platform/window/list_box.h"
#include "platform/window/menu.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/text_area.h"

namespace zadkit::platform::window {
namespace {
namespace wt = window::testing;

TEST(KeyHook, SeesEveryKeyDownOfTheWindowFirstWhicheverControlHasTheFocus) {
  QWidget form;
  // The text area has no scroll bars; the list beside it holds two items, with the first one
  // selected.
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 3000, 1500), ScrollBars::kNone);
  ListBox* list = add_list_box(&form, "List1", QRect(3000, 0, 3000, 1500), ListOrder::kUnsorted);
  for (const char* item : {"a", "b"}) list->add_item_gbk(item);
  list->select_row(0);
  QWidget other;
  add_text_area(&other, "Text9", "", QRect(0, 0, 3000, 1500), ScrollBars::kNone);
  std::vector<int> keys;
  set_key_hook(&form, [&](const KeyDown& key) {
    keys.push_back(key.key);
    return key.key == Qt::Key_Z;  // consumed: the box never sees it
  });
  form.show();
  other.show();
  wt::press_key(&form, "Text1", Qt::Key_A);
  wt::press_key(&form, "Text1", Qt::Key_Z);
  wt::press_key(&form, "Text1", Qt::Key_B);
  wt::press_key(&form, "List1", Qt::Key_Down);
  // Text9 lies in another window, so this key must not reach the form's hook. That is why the
  // expected list ends at Key_Down.
  wt::press_key(&other, "Text9", Qt::Key_B);
  EXPECT_EQ(keys, (std::vector<int>{Qt::Key_A, Qt::Key_Z, Qt::Key_B, Qt::Key_Down}));
  // Only A and B reach the box, because the hook consumed Z.
  EXPECT_EQ(box->text(), "ab");
  EXPECT_EQ(list->selected_row(), 1);  // the list still moves with the arrows
  // An empty function removes the hook, so the Z pressed after this is not recorded and the count
  // stays at four.
  set_key_hook(&form, {});
  wt::press_key(&form, "Text1", Qt::Key_Z);
  EXPECT_EQ(keys.size(), 4u);
}

TEST(KeyHook, LeavesTheKeysOfAMenuBarInItsKeyboardModeToIt) {
  QWidget form;
  // The list is added to the widget returned by add_menu_bar, so it sits inside the form under the
  // bar.
  QWidget* client = add_menu_bar(&form, {menu("file", "File(&F)"), menu_item("open", "Open")});
  ListBox* list = add_list_box(client, "List1", QRect(0, 0, 3000, 1500), ListOrder::kUnsorted);
  std::vector<int> keys;
  set_key_hook(&form, [&](const KeyDown& key) {
    keys.push_back(key.key);
    return false;
  });
  form.show();
  // The form is made active and the list focused, so that the Alt press below hands the focus from
  // the list to the bar.
  QApplication::setActiveWindow(&form);
  list->setFocus();
  // Alt tapped: the bar takes the focus and lights its first menu.
  QTest::sendKeyEvent(QTest::Press, list, Qt::Key_Alt, QString(), Qt::AltModifier);
  // The release goes to whichever widget holds the focus after the press.
  QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Alt, QString(), Qt::NoModifier);
  QMenuBar* bar = menu_bar_of(&form);
  ASSERT_EQ(QApplication::focusWidget(), bar);
  // The filter skips keys for a menu bar that has a lit item, so D never reaches the hook even
  // though the bar lies inside the hooked form.
  QTest::keyClick(bar, Qt::Key_D);
  EXPECT_EQ(std::count(keys.begin(), keys.end(), Qt::Key_D), 0);
  // Escape leaves the bar's keyboard mode, and closing any open popup menus leaves nothing behind
  // for later tests.
  QTest::keyClick(bar, Qt::Key_Escape);
  wt::close_popup_menus();
}

TEST(WatchFocus, ReportsGainingAndLosingTheFocus) {
  QWidget form;
  auto* first = add_text_box(&form, "Text5", "", QRect(0, 0, 1500, 300));
  add_text_box(&form, "Text6", "", QRect(0, 400, 1500, 300));
  std::vector<bool> seen;
  watch_focus(first, [&](bool has) { seen.push_back(has); });
  form.show();
  form.activateWindow();
  // Focus changes are waited for only once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  first->setFocus();
  wt::find<QWidget>(&form, "Text6")->setFocus();
  // Moving the focus to Text6 gives exactly one gain and then one loss.
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace zadkit::platform::window

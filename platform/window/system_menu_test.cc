// The window layer's the system menu's items in the window's own context menu.
#include "platform/window/system_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "platform/codec.h"
#include "platform/window/list_box.h"
#include "platform/window/testing/control_testing.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;
namespace wt = window::testing;

// Makes expected captions from UTF-8 literals.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(SystemMenu, ItemsGoIntoTheWindowsOwnContextMenu) {
  QWidget form;
  form.resize(300, 200);
  int about = 0;
  // The separator, added first, creates the menu; the item follows, so the captions read "-" and
  // then the item.
  add_system_menu_separator(&form);
  add_system_menu_item(&form, "about_item", gbk("关于 Pixelkiln(&A)..."), 16, [&] { ++about; });
  form.show();
  QMenu* menu = system_menu(&form);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(wt::menu_captions(menu), (QStringList{"-", u("关于 Pixelkiln(&A)...")}));
  // A mouse context-menu event sent straight to the form stands for a right click that no control
  // takes, and must pop up the menu.
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(50, 50), form.mapToGlobal(QPoint(50, 50)));
  QApplication::sendEvent(&form, &request);
  EXPECT_TRUE(menu->isVisible());
  // trigger_menu_id finds the item by its command id, 16, and runs its action once.
  wt::trigger_menu_id(&form, 16);
  EXPECT_EQ(about, 1);
  menu->close();
}

TEST(SystemMenu, ShiftF10OpensItAsTheMenuKeyDoes) {
  QWidget form;
  form.resize(300, 200);
  // The list has the focus and a selected row; Shift+F10 must open the window's menu and leave the
  // selection as it is.
  ListBox* list = add_list_box(&form, "List1", QRect(0, 0, 3000, 1500), ListOrder::kUnsorted);
  for (const char* item : {"a", "b"}) list->add_item_gbk(item);
  list->select_row(1);
  add_system_menu_item(&form, "about_item", gbk("关于 Pixelkiln(&A)..."), 16, {});
  form.show();
  // The form is made active so that key events reach the focused list.
  QApplication::setActiveWindow(&form);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
  QMenu* menu = system_menu(&form);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(list->selected_row(), 1);
  menu->close();
  // F10 without Shift does not match the filter's Shift+F10 test.
  QTest::keyClick(list, Qt::Key_F10);  // F10 alone opens nothing
  EXPECT_FALSE(menu->isVisible());
}

}  // namespace
}  // namespace zadkit::platform::window

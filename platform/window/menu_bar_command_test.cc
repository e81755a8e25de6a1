/*
 * Checks that a bar command sits where it was inserted, is found by name, and runs its action when
 * triggered or clicked, and that a form without a menu bar gets none.
 */
#include "platform/window/menu_bar_command.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window {
namespace {

using platform::gbk;
namespace wt = testing;

TEST(MenuBarCommandTest, StandsBetweenTheMenusAndRunsAtOnce) {
  QWidget form;
  setup_form(&form, "Form1", "Form1", 3000, 2000);
  int cleared = 0;
  add_menu_bar(&form, {menu("file", gbk("文件（&F）")), menu_item("open", gbk("打开")),
                       menu("menu3", gbk("帮助（&H）")), menu_item("help", gbk("快速帮助"))});
  QAction* command =
      add_menu_bar_command(&form, menu_item("qingkong", gbk("清空列表（&C）"), 0, {}, [&] { ++cleared; }), "menu3");
  ASSERT_NE(command, nullptr);
  form.show();

  QStringList captions;
  for (QAction* action : menu_bar_of(&form)->actions()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{QString::fromUtf8("文件（&F）"), QString::fromUtf8("清空列表（&C）"),
                                   QString::fromUtf8("帮助（&H）")}));
  EXPECT_EQ(find_menu_item(&form, "qingkong"), command);

  wt::trigger_menu(&form, "qingkong");
  EXPECT_EQ(cleared, 1);
  // A click on it in the bar.
  QMenuBar* bar = menu_bar_of(&form);
  // A click at the command's place in the bar runs the action at once, so the count reaches 2.
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(command).center());
  EXPECT_EQ(cleared, 2);
}

TEST(MenuBarCommandTest, NoBarNoCommand) {
  QWidget form;
  // A plain widget has no menu bar, so nothing is created.
  EXPECT_EQ(add_menu_bar_command(&form, menu_item("qingkong", gbk("清空列表"))), nullptr);
}

}  // namespace
}  // namespace zadkit::platform::window

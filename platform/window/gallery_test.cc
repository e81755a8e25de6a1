// Every service of the window layer at work in one window, driven headless
// through the test helpers and photographed for a look after the tests.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QTest>

#include "platform/window/list_box.h"
#include "platform/window/look.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/gallery.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/text_area.h"
#include "platform/window/timer.h"

namespace zadkit::platform::window {
namespace {
namespace wt = window::testing;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

struct GalleryTest : ::testing::Test {
  GalleryTest() {
    gallery.show();
    find_timer(&gallery, "Timer1")->stop();  // ticks only when the test fires it
  }
  ~GalleryTest() override { wt::close_popup_menus(); }
  QPoint row_centre(int row) { return gallery.files()->visualItemRect(gallery.files()->item(row)).center(); }

  wt::Gallery gallery;
};

TEST_F(GalleryTest, EveryServiceWorksThroughTheHelpers) {
  // A menu item by its shortcut, another by its id; the grayed one stays grayed.
  wt::press_shortcut(&gallery, QKeySequence("Ctrl+F"));
  wt::trigger_menu_id(&gallery, 32771);

  // The tree: a click inserts at the caret, Enter is an event of its own.
  wt::click_tree_node(&gallery, "tv1", u("载入地图"));
  wt::press_key(&gallery, "tv1", Qt::Key_Return);
  EXPECT_EQ(wt::text_of(&gallery, "Text1"), "LOADMAP m n x y");

  // Caret line and column after typing Chinese, shown by the change, key-up
  // and mouse-down events.
  gallery.script()->select(15, 15);
  wt::type_text(&gallery, "Text1", u("\n场景名"));
  EXPECT_EQ(wt::caret_line_column(&gallery, "Text1"), QPoint(2, 4));
  EXPECT_EQ(wt::text_of(&gallery, "Label1"), u("行： 2"));
  EXPECT_EQ(wt::text_of(&gallery, "Label2"), u("列： 4"));
  EXPECT_EQ(gallery.script()->text_gbk(), "LOADMAP m n x y\r\n\xB3\xA1\xBE\xB0\xC3\xFB");  // 场景名

  // Hover selection and the list's tooltip; the right-click menu removes.
  EXPECT_EQ(wt::list_items(&gallery, "List1"),
            (QStringList{"/rpg/1-1.txt", "/rpg/1-2.txt", "/rpg/10-1.txt", "/rpg/2-1.txt"}));
  wt::mouse_move(&gallery, "List1", row_centre(2));
  EXPECT_EQ(wt::selected_row(&gallery, "List1"), 2);
  EXPECT_EQ(wt::tooltip_of(&gallery, "List1"), "/rpg/10-1.txt");
  wt::right_click(&gallery, "List1", row_centre(0));
  ASSERT_NE(wt::shown_popup_menu(&gallery, "lbkyjcd"), nullptr);
  wt::grab_window(wt::shown_popup_menu(&gallery, "lbkyjcd"), "window_gallery_popup");
  wt::trigger_menu(&gallery, "qingchu");
  EXPECT_EQ(wt::list_items(&gallery, "List1").size(), 3);

  // The timer: stopped it does not tick; running, a fired tick runs at once.
  EXPECT_FALSE(wt::fire_timer(&gallery, "Timer1"));
  find_timer(&gallery, "Timer1")->start();
  EXPECT_TRUE(wt::fire_timer(&gallery, "Timer1"));
  find_timer(&gallery, "Timer1")->stop();

  // The key hook sees a key typed into the notes pad first.
  wt::press_key(&gallery, "Text2", Qt::Key_K);
  EXPECT_EQ(wt::text_of(&gallery, "Text2"), u("笔记\r\n第二行").prepend("k"));

  // A modeless window shown twice: one copy, brought forward.
  wt::click(&gallery, "Command3");
  wt::trigger_menu_id(&gallery, 32780);
  wt::trigger_menu_id(&gallery, 16);  // the system menu's item
  EXPECT_EQ(wt::shown_windows("about"), 1);

  EXPECT_EQ(gallery.log, (std::vector<std::string>{"files", "open", "click 载入地图", "key Return",
                                                   "enter 载入地图", "key Return", "key 场", "key 景", "key 名", "tick", "key K"}));
}

TEST_F(GalleryTest, NoticeIsAFramelessToolWindowThatItsTimerCloses) {
  wt::click(&gallery, "Command4");
  QWidget* notice = gallery.windows.find("frmerr");
  ASSERT_NE(notice, nullptr);
  WindowShape shape = window_shape(notice);
  EXPECT_EQ(shape.border, Border::kNone);
  EXPECT_FALSE(shape.in_task_bar);
  EXPECT_TRUE(wt::timer_running(notice, "Timer1"));
  wt::grab_window(notice, "window_gallery_notice");
  QImage shot = notice->grab().toImage();
  EXPECT_EQ(shot.pixelColor(0, 60), QColor(61, 125, 222));  // the outline along the edge
  EXPECT_EQ(shot.pixelColor(shot.width() - 1, 60), QColor(61, 125, 222));
  wt::fire_timer(notice, "Timer1");
  EXPECT_EQ(gallery.windows.find("frmerr"), nullptr);
}

TEST_F(GalleryTest, Photographs) {
  wt::click_tree_node(&gallery, "tv1", u("创建主角"));
  gallery.script()->set_text(u("@场景\r\nLOADMAP 1 2 10 12\r\nCALLBACK\r\n"));
  gallery.files()->select_row(1);
  wt::grab_window(&gallery, "window_gallery");
  wt::grab_window(gallery.windows.show("about"), "window_gallery_about");
}

}  // namespace
}  // namespace zadkit::platform::window

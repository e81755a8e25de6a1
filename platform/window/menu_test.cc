// The window layer's menus: the bar from a table, items by shortcut, id and name, popups.
#include "platform/window/menu.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenuBar>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;
namespace wt = window::testing;

// Turns a UTF-8 literal into a QString for the expected captions.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// The table holds a file menu (a shortcut item, an item with an id, a separator and a grayed
// item), a "more" menu whose "sub" item opens a submenu holding "deep", and the hidden menu
// "lbkyjcd". `chosen` logs the actions that ran.
struct MenuFixture : ::testing::Test {
  MenuFixture() {
    setup_form(&form, "Form1", "menus", 6975, 3000);
    client = add_menu_bar(&form, {
        menu("file", gbk("文件（&F）")),
        menu_item("menu1_files", gbk("选择文件(&F)"), 0, "Ctrl+F", [this] { chosen.push_back("files"); }),
        menu_item("open", gbk("打开(&O)\tO"), 32771, {}, [this] { chosen.push_back("open"); }),
        menu_separator(),
        [] { auto e = menu_item("split", gbk("分割\t\tP"), 32782); e.grayed = true; return e; }(),
        menu("more", gbk("更多")),
        menu_item("sub", gbk("子菜单")),
        [] { auto e = menu_item("deep", gbk("深处"), 7); e.level = 2; return e; }(),
        menu("lbkyjcd", gbk("列表框右键菜单"), true),
        menu_item("qingchu", gbk("清除该项(&D)"), 0, {}, [this] { chosen.push_back("remove"); }),
    });
  }
  QWidget form;
  QWidget* client = nullptr;
  std::vector<std::string> chosen;
};

TEST_F(MenuFixture, BuildsTheBarFromTheTableAndKeepsHiddenMenusOutOfIt) {
  QMenuBar* bar = menu_bar_of(&form);
  ASSERT_NE(bar, nullptr);
  QStringList bar_captions;
  for (QAction* action : bar->actions()) bar_captions << action->text();
  // The hidden menu is left out of the bar's captions.
  EXPECT_EQ(bar_captions, (QStringList{u("文件（&F）"), u("更多")}));
  // The expected "-" is at the separator's position in the table.
  EXPECT_EQ(wt::menu_captions(wt::find<QMenu>(&form, "file")),
            (QStringList{u("选择文件(&F)"), u("打开(&O)\tO"), "-", u("分割\t\tP")}));
  EXPECT_FALSE(find_menu_item(&form, 32782)->isEnabled());
  EXPECT_EQ(find_menu_item(&form, "menu1_files")->shortcut(), QKeySequence("Ctrl+F"));
  // An item in a submenu is found both by its id and by its name.
  EXPECT_EQ(find_menu_item(&form, 7), find_menu_item(&form, "deep"));
  EXPECT_EQ(wt::menu_captions(find_popup_menu(&form, "lbkyjcd")), QStringList{u("清除该项(&D)")});
  // The client area keeps the size the form was given.
  form.show();
  // The form was set up as 6975x3000, and its client area is 465x200: 15 units per pixel. The
  // client keeps that size because the form grew by the bar's height instead.
  EXPECT_EQ(client->size(), QSize(465, 200));
  // The client area starts right under the bar.
  EXPECT_EQ(client->y(), bar->height());
  EXPECT_EQ(client_area(&form), client);
  QWidget plain;
  // A widget without a menu bar is its own client area.
  EXPECT_EQ(client_area(&plain), &plain);
}

TEST(Menu, TakesTheProgramsOwnClientArea) {
  QWidget form;
  setup_form(&form, "LibraryDialog", "", 480, 296);
  // No parent is given here; add_menu_bar reparents the label to the form.
  auto* pane = new QLabel("pane");  // taken over by the form
  EXPECT_EQ(add_menu_bar(&form, {menu("file", gbk("文件(&F)")), menu_item("open", "x", 32771)}, pane), pane);
  EXPECT_EQ(pane->parentWidget(), &form);
  EXPECT_EQ(pane->objectName(), "client");
}

TEST_F(MenuFixture, ItemsRunByShortcutIdNameAndNotWhenGrayed) {
  // The shortcut runs its item even though the file menu was never opened.
  wt::press_shortcut(&form, QKeySequence("Ctrl+F"));
  wt::trigger_menu_id(&form, 32771);
  wt::trigger_menu(&form, "qingchu");
  EXPECT_EQ(chosen, (std::vector<std::string>{"files", "open", "remove"}));
  // Triggering the grayed item fails non-fatally with a message that contains "grayed".
  EXPECT_NONFATAL_FAILURE(wt::trigger_menu_id(&form, 32782), "grayed");
}

TEST_F(MenuFixture, PopupMenuShowsAtAPoint) {
  form.show();
  QMenu* popup = find_popup_menu(&form, "lbkyjcd");
  show_popup_menu(popup, client, QPoint(30, 40));
  ASSERT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), popup);
  // The menu opens at the client point (30, 40) mapped to global coordinates.
  EXPECT_EQ(popup->pos(), client->mapToGlobal(QPoint(30, 40)));
  wt::close_popup_menus();
  EXPECT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
}

}  // namespace
}  // namespace zadkit::platform::window

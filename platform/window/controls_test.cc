// The richer controls of the window layer, each driven as a program's test
// drives it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/list_box.h"
#include "platform/window/menu.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/text_area.h"
#include "platform/window/tree_view.h"

namespace zadkit::window {
namespace {
using platform::gbk;
using zadkit::testing::hex;
namespace wt = window::testing;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- Menus ----------------------------------------------------------------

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
  EXPECT_EQ(bar_captions, (QStringList{u("文件（&F）"), u("更多")}));
  EXPECT_EQ(wt::menu_captions(wt::find<QMenu>(&form, "file")),
            (QStringList{u("选择文件(&F)"), u("打开(&O)\tO"), "-", u("分割\t\tP")}));
  EXPECT_FALSE(find_menu_item(&form, 32782)->isEnabled());
  EXPECT_EQ(find_menu_item(&form, "menu1_files")->shortcut(), QKeySequence("Ctrl+F"));
  EXPECT_EQ(find_menu_item(&form, 7), find_menu_item(&form, "deep"));
  EXPECT_EQ(wt::menu_captions(find_popup_menu(&form, "lbkyjcd")), QStringList{u("清除该项(&D)")});
  // The client area keeps the size the form was given.
  form.show();
  EXPECT_EQ(client->size(), QSize(465, 200));
  EXPECT_EQ(client->y(), bar->height());
}

TEST_F(MenuFixture, ItemsRunByShortcutIdNameAndNotWhenGrayed) {
  wt::press_shortcut(&form, QKeySequence("Ctrl+F"));
  wt::trigger_menu_id(&form, 32771);
  wt::trigger_menu(&form, "qingchu");
  EXPECT_EQ(chosen, (std::vector<std::string>{"files", "open", "remove"}));
  EXPECT_NONFATAL_FAILURE(wt::trigger_menu_id(&form, 32782), "grayed");
}

TEST_F(MenuFixture, PopupMenuShowsAtAPoint) {
  form.show();
  QMenu* popup = find_popup_menu(&form, "lbkyjcd");
  show_popup_menu(popup, client, QPoint(30, 40));
  ASSERT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), popup);
  EXPECT_EQ(popup->pos(), client->mapToGlobal(QPoint(30, 40)));
  wt::close_popup_menus();
  EXPECT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
}

// ---- Multi-line text boxes -------------------------------------------------

TEST(TextArea, GbkTextComesOutAsItWentIn) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 3000, 1500), ScrollBars::Both);
  // "a:" CR LF "中" lone-LF "b" lone-CR "c" CR LF CR LF
  const std::string text = hex("61 3A 0D 0A D6 D0 0A 62 0D 63 0D 0A 0D 0A");
  box->set_text_gbk(text);
  EXPECT_BYTES_EQ(text, box->text_gbk());
  EXPECT_EQ(box->document()->blockCount(), 4);  // the lone CR and LF stay inside their line
  EXPECT_EQ(box->text(), u("a:\r\n中\nb\rc\r\n\r\n"));
  box->append_gbk(gbk("尾"));
  EXPECT_BYTES_EQ(text + hex("CE B2"), box->text_gbk());  // 尾
  EXPECT_EQ(box->selection_end(), 0);
  // What GBK cannot hold comes out as "?".
  box->set_text(u("x\U0001F600y"));
  EXPECT_EQ(box->text_gbk(), "x?y");
}

TEST(TextArea, LineAndColumnCountCrLfAsTheLineEnd) {
  struct Case {
    const char* text;
    int position;
    int line, column;
  } cases[] = {{"", 0, 1, 1},          {"ab", 2, 1, 3},         {"a:\r\nCALLBACK", 4, 2, 1},
               {"a:\r\nCALLBACK", 3, 1, 4}, {"a\nb", 3, 1, 4},  {"a\rb\r\n\r\nc", 8, 3, 2},
               {"ab", 99, 1, 3}};
  for (const Case& c : cases) {
    CaretPlace place = line_and_column(u(c.text), c.position);
    EXPECT_EQ(place.line, c.line) << c.text << " @" << c.position;
    EXPECT_EQ(place.column, c.column) << c.text << " @" << c.position;
  }
}

TEST(TextArea, CaretPlaceFollowsTypingAndMouseAndEventsRun) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 6000, 3000), ScrollBars::Both);
  int changes = 0, key_ups = 0, mouse_downs = 0;
  box->on_change = [&] { ++changes; };
  box->on_key_up = [&] { ++key_ups; };
  box->on_mouse_down = [&](Qt::MouseButton, QPoint) { ++mouse_downs; };
  form.show();
  box->setFocus();
  wt::type_text(&form, "Text1", u("ab\n中文字"));
  EXPECT_EQ(wt::caret_line_column(&form, "Text1"), QPoint(2, 4));
  EXPECT_EQ(box->selection_end(), 7);  // a b CR LF 中 文 字
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(key_ups, 6);
  wt::mouse_down(&form, "Text1", QPoint(2, 4));
  EXPECT_EQ(mouse_downs, 1);
  EXPECT_EQ(wt::caret_line_column(&form, "Text1"), QPoint(1, 1));
  box->set_text_gbk(box->text_gbk());  // an unchanged text counts as a change too
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(wt::text_of(&form, "Text1"), u("ab\r\n中文字"));
}

TEST(TextArea, InsertsAtTheCaretBeforeOrInPlaceOfTheSelection) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "a:\r\nCALLBACK", QRect(0, 0, 6000, 3000), ScrollBars::Both);
  int changes = 0;
  box->on_change = [&] { ++changes; };
  struct Case {
    int start, end;
    TextArea::Insertion how;
    const char* result;
    int caret;
  } cases[] = {
      {4, 4, TextArea::Insertion::BeforeSelection, "a:\r\nLOADMAP 1 2CALLBACK", 0},
      {0, 0, TextArea::Insertion::BeforeSelection, "LOADMAP 1 2a:\r\nCALLBACK", 0},
      {12, 12, TextArea::Insertion::BeforeSelection, "a:\r\nCALLBACKLOADMAP 1 2", 0},
      {4, 8, TextArea::Insertion::BeforeSelection, "a:\r\nLOADMAP 1 2CALLBACK", 0},  // selection kept behind
      {4, 8, TextArea::Insertion::ReplaceSelection, "a:\r\nLOADMAP 1 2BACK", 15},
  };
  for (const Case& c : cases) {
    box->set_text_gbk("a:\r\nCALLBACK");
    box->select(c.start, c.end);
    changes = 0;
    box->insert_at_caret_gbk("LOADMAP 1 2", c.how);
    EXPECT_EQ(box->text(), u(c.result)) << c.start << "-" << c.end;
    EXPECT_EQ(box->selection_end(), c.caret) << c.start << "-" << c.end;
    EXPECT_EQ(changes, 1) << c.start << "-" << c.end;
  }
}

// ---- List boxes --------------------------------------------------------------

struct ListFixture : ::testing::Test {
  ListFixture() {
    setup_form(&form, "Form1", "list", 6975, 4000);
    list = add_list_box(&form, "List1", QRect(120, 480, 6735, 2040), ListOrder::Sorted);
    popup = add_popup_menu(&form, "lbkyjcd", gbk("列表框右键菜单"), {menu_item("qingchu", gbk("清除该项(&D)"))});
    list->set_hover_selection(true);
    list->set_tooltip_follows_selection(true);
    list->set_context_menu(popup);
    list->on_mouse_down = [this](Qt::MouseButton b, QPoint) { events.push_back(b == Qt::RightButton ? "R" : "L"); };
    list->on_mouse_up = [this](Qt::MouseButton, QPoint) { events.push_back("up"); };
    form.show();
  }
  ~ListFixture() override { wt::close_popup_menus(); }
  QPoint row_centre(int row) { return list->visualItemRect(list->item(row)).center(); }

  QWidget form;
  ListBox* list = nullptr;
  QMenu* popup = nullptr;
  std::vector<std::string> events;
};

TEST_F(ListFixture, SortedListKeepsLettersInOrderWithoutRegardToCase) {
  for (const char* item : {"b.txt", "C.txt", "a.txt", "B.txt", "中.txt"}) list->add_item_gbk(gbk(item));
  EXPECT_EQ(wt::list_items(&form, "List1"), (QStringList{"a.txt", "b.txt", "B.txt", "C.txt", u("中.txt")}));
  EXPECT_EQ(list->item_gbk(4), gbk("中.txt"));
  ListBox* unsorted = add_list_box(&form, "List2", QRect(0, 0, 1000, 1000), ListOrder::Unsorted);
  for (const char* item : {"b", "a"}) unsorted->add_item_gbk(item);
  EXPECT_EQ(wt::list_items(&form, "List2"), (QStringList{"b", "a"}));
}

TEST_F(ListFixture, ItemFromPointGivesTheNearestItem) {
  EXPECT_FALSE(list->item_from_point(QPoint(5, 5)));  // an empty list has none
  for (const char* item : {"1-1.txt", "1-2.txt", "1-3.txt"}) list->add_item_gbk(item);
  QRect last = list->visualItemRect(list->item(2));
  struct Case {
    QPoint at;
    int index;
    bool inside;
  } cases[] = {{row_centre(0), 0, true},
               {row_centre(1), 1, true},
               {QPoint(5, last.bottom() + 40), 2, true},   // the empty part below the last item
               {QPoint(5, list->viewport()->height() + 30), 2, false},
               {QPoint(-20, row_centre(1).y()), 1, false}};
  for (const Case& c : cases) {
    auto hit = list->item_from_point(c.at);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->index, c.index) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(hit->inside, c.inside) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(ListFixture, HoverSelectsAndSetsTheTooltipUnlessAButtonIsHeld) {
  for (const char* item : {"/s/1-1.txt", "/s/1-2.txt", "/s/1-3.txt"}) list->add_item_gbk(item);
  wt::mouse_move(&form, "List1", row_centre(1));
  EXPECT_EQ(wt::selected_row(&form, "List1"), 1);
  EXPECT_EQ(wt::tooltip_of(&form, "List1"), "/s/1-2.txt");
  wt::mouse_move(&form, "List1", QPoint(5, list->viewport()->height() - 2));
  EXPECT_EQ(wt::selected_row(&form, "List1"), 2);  // below the last item: the last one
  wt::mouse_move(&form, "List1", row_centre(0), Qt::MiddleButton);
  EXPECT_EQ(wt::selected_row(&form, "List1"), 2);
  EXPECT_EQ(wt::tooltip_of(&form, "List1"), "/s/1-3.txt");
}

TEST_F(ListFixture, RightClickSelectsTheItemAndShowsTheMenuOnlyWithItems) {
  wt::right_click(&form, "List1", QPoint(10, 10));
  EXPECT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
  for (const char* item : {"a", "b"}) list->add_item_gbk(item);
  wt::right_click(&form, "List1", row_centre(1));
  EXPECT_EQ(wt::selected_row(&form, "List1"), 1);
  EXPECT_NE(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"R", "up", "R", "up"}));
}

// ---- Tree view ---------------------------------------------------------------

struct TreeFixture : ::testing::Test {
  TreeFixture() {
    tree = add_tree_view(&form, "tv1", QRect(0, 0, 2655, 6615),
                         {{"", "mtbf", gbk("媒体播放")},
                          {"mtbf", "music", gbk("播放音乐")},
                          {"", "yxjs", gbk("游戏角色")},
                          {"yxjs", "", gbk("创建主角")},
                          {"yxjs", "", gbk("转移控制")},
                          {"", "RANDRADE", gbk("随机几率")}},
                         {[this](const TreeNodeRef& n) { log.push_back("click " + n.caption); },
                          [this](const TreeNodeRef& n) { log.push_back("key " + n.caption); },
                          [this](const TreeNodeRef& n) { log.push_back("enter " + n.caption); }});
    form.resize(300, 500);
    form.show();
  }
  QWidget form;
  QTreeWidget* tree = nullptr;
  std::vector<std::string> log;
};

TEST_F(TreeFixture, BuildsRootsAndChildrenInTableOrderCollapsed) {
  ASSERT_EQ(tree->topLevelItemCount(), 3);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), u("游戏角色"));
  EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), u("转移控制"));
  EXPECT_EQ(tree->topLevelItem(2)->childCount(), 0);
  EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
  EXPECT_EQ(tree->indentation(), 19);
  EXPECT_TRUE(wt::selected_tree_caption(&form, "tv1").isEmpty());
  EXPECT_EQ(find_tree_node(tree, gbk("创建主角")), tree->topLevelItem(1)->child(0));
}

TEST_F(TreeFixture, ClickKeyboardSelectionAndEnterAreDistinctEvents) {
  wt::click_tree_node(&form, "tv1", u("创建主角"));
  wt::click_tree_node(&form, "tv1", u("创建主角"));
  wt::press_key(&form, "tv1", Qt::Key_Down);
  wt::press_key(&form, "tv1", Qt::Key_Return);
  wt::click_tree_node(&form, "tv1", u("游戏角色"));
  EXPECT_EQ(log, (std::vector<std::string>{"click " + gbk("创建主角"), "click " + gbk("创建主角"),
                                           "key " + gbk("转移控制"), "enter " + gbk("转移控制"),
                                           "click " + gbk("游戏角色")}));
  EXPECT_EQ(selected_tree_node(tree)->key, "yxjs");
  EXPECT_EQ(selected_tree_node(tree)->index, 2);
}

}  // namespace
}  // namespace zadkit::window

// The richer controls of the window layer, each driven as a program's test
// drives it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTreeWidget>
#include <memory>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/dialog_units.h"
#include "platform/window/form.h"
#include "platform/window/key_hook.h"
#include "platform/window/list_box.h"
#include "platform/window/look.h"
#include "platform/window/menu.h"
#include "platform/window/pause.h"
#include "platform/window/system_menu.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/text_area.h"
#include "platform/window/timer.h"
#include "platform/window/tree_view.h"
#include "platform/window/window_set.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;
using zadkit::testing::hex;
namespace wt = window::testing;

// Turns a UTF-8 literal into a QString for comparing with what the widgets hold. GBK bytes are
// made with gbk() instead.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// ---- Menus ----------------------------------------------------------------

struct MenuFixture : ::testing::Test {
  // The menu table is flat: each menu() entry is followed by its items, and "deep" sets level 2.
  // The third argument true on "lbkyjcd" gives a menu that the tests expect outside the bar but
  // reachable as a popup. Each callback records a name in chosen, so the tests can check the order
  // items ran in.
  MenuFixture() {
    // The form is 6975 x 3000 in these units; the client area is later expected at 465 x 200
    // pixels, which is both numbers divided by 15.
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
  // The widget add_menu_bar returns: the area below the bar.
  QWidget* client = nullptr;
  std::vector<std::string> chosen;
};

TEST_F(MenuFixture, BuildsTheBarFromTheTableAndKeepsHiddenMenusOutOfIt) {
  QMenuBar* bar = menu_bar_of(&form);
  ASSERT_NE(bar, nullptr);
  QStringList bar_captions;
  for (QAction* action : bar->actions()) bar_captions << action->text();
  // Only the visible menus become entries of the bar; the popup menu stays off it.
  EXPECT_EQ(bar_captions, (QStringList{u("文件（&F）"), u("更多")}));
  EXPECT_EQ(wt::menu_captions(wt::find<QMenu>(&form, "file")),
            (QStringList{u("选择文件(&F)"), u("打开(&O)\tO"), "-", u("分割\t\tP")}));
  EXPECT_FALSE(find_menu_item(&form, 32782)->isEnabled());
  EXPECT_EQ(find_menu_item(&form, "menu1_files")->shortcut(), QKeySequence("Ctrl+F"));
  // Looking up an item by command id and by name gives the same action, for "deep" too.
  EXPECT_EQ(find_menu_item(&form, 7), find_menu_item(&form, "deep"));
  EXPECT_EQ(wt::menu_captions(find_popup_menu(&form, "lbkyjcd")), QStringList{u("清除该项(&D)")});
  // The client area keeps the size the form was given.
  form.show();
  EXPECT_EQ(client->size(), QSize(465, 200));
  // The bar's height is added above the client area rather than taken from it.
  EXPECT_EQ(client->y(), bar->height());
  EXPECT_EQ(client_area(&form), client);
  QWidget plain;
  // A form without a menu bar is its own client area.
  EXPECT_EQ(client_area(&plain), &plain);
}

TEST(Menu, TakesTheProgramsOwnClientArea) {
  QWidget form;
  setup_form(&form, "LibraryDialog", "", 480, 296);
  auto* pane = new QLabel("pane");  // taken over by the form
  // When given a widget, add_menu_bar uses it as the client area instead of making one. It
  // reparents the widget to the form and names it "client".
  EXPECT_EQ(add_menu_bar(&form, {menu("file", gbk("文件(&F)")), menu_item("open", "x", 32771)}, pane), pane);
  EXPECT_EQ(pane->parentWidget(), &form);
  EXPECT_EQ(pane->objectName(), "client");
}

TEST_F(MenuFixture, ItemsRunByShortcutIdNameAndNotWhenGrayed) {
  wt::press_shortcut(&form, QKeySequence("Ctrl+F"));
  wt::trigger_menu_id(&form, 32771);
  wt::trigger_menu(&form, "qingchu");
  EXPECT_EQ(chosen, (std::vector<std::string>{"files", "open", "remove"}));
  // gtest-spi's EXPECT_NONFATAL_FAILURE requires that triggering a grayed item reports a failure
  // mentioning "grayed".
  EXPECT_NONFATAL_FAILURE(wt::trigger_menu_id(&form, 32782), "grayed");
}

TEST_F(MenuFixture, PopupMenuShowsAtAPoint) {
  form.show();
  QMenu* popup = find_popup_menu(&form, "lbkyjcd");
  show_popup_menu(popup, client, QPoint(30, 40));
  ASSERT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), popup);
  // The popup opens at the given point of the client, mapped to screen coordinates.
  EXPECT_EQ(popup->pos(), client->mapToGlobal(QPoint(30, 40)));
  wt::close_popup_menus();
  EXPECT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
}

// ---- Multi-line text boxes -------------------------------------------------

TEST(TextArea, GbkTextComesOutAsItWentIn) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 3000, 1500), ScrollBars::kBoth);
  // "a:" CR LF "中" lone-LF "b" lone-CR "c" CR LF CR LF
  const std::string text = hex("61 3A 0D 0A D6 D0 0A 62 0D 63 0D 0A 0D 0A");
  // Block count 4 means only CR LF ends a block. The text splits into "a:", "中\nb\rc" and two
  // empty lines.
  box->set_text_gbk(text);
  EXPECT_BYTES_EQ(text, box->text_gbk());
  EXPECT_EQ(box->document()->blockCount(), 4);  // the lone CR and LF stay inside their line
  EXPECT_EQ(box->text(), u("a:\r\n中\nb\rc\r\n\r\n"));
  box->append_gbk(gbk("尾"));
  EXPECT_BYTES_EQ(text + hex("CE B2"), box->text_gbk());  // 尾
  // Appending leaves the caret where it was, at 0.
  EXPECT_EQ(box->selection_end(), 0);
  // What GBK cannot hold comes out as "?".
  box->set_text(u("x\U0001F600y"));
  // The emoji is two UTF-16 units in the QString, yet it becomes a single "?".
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
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 6000, 3000), ScrollBars::kBoth);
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
  // Setting the same text again still raises one change.
  box->set_text_gbk(box->text_gbk());  // an unchanged text counts as a change too
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(wt::text_of(&form, "Text1"), u("ab\r\n中文字"));
  // Far beyond the 65,535th character: 10,000 lines of ten characters.
  QString long_text;
  for (int line = 0; line < 10000; ++line) long_text += "abcdefgh\r\n";
  box->set_text(long_text);
  box->select(95003, 95003);
  EXPECT_EQ(wt::caret_line_column(&form, "Text1"), QPoint(9501, 4));
  EXPECT_EQ(box->selection_start(), 95003);
}

TEST(TextArea, InsertsAtTheCaretBeforeOrInPlaceOfTheSelection) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "a:\r\nCALLBACK", QRect(0, 0, 6000, 3000), ScrollBars::kBoth);
  int changes = 0;
  box->on_change = [&] { ++changes; };
  struct Case {
    int start, end;
    TextArea::Insertion how;
    const char* result;
    int caret;
  } cases[] = {
      {4, 4, TextArea::Insertion::kBeforeSelection, "a:\r\nLOADMAP 1 2CALLBACK", 0},
      {0, 0, TextArea::Insertion::kBeforeSelection, "LOADMAP 1 2a:\r\nCALLBACK", 0},
      {12, 12, TextArea::Insertion::kBeforeSelection, "a:\r\nCALLBACKLOADMAP 1 2", 0},
      {4, 8, TextArea::Insertion::kBeforeSelection, "a:\r\nLOADMAP 1 2CALLBACK", 0},  // selection kept behind
      {4, 8, TextArea::Insertion::kReplaceSelection, "a:\r\nLOADMAP 1 2BACK", 15},
  };
  for (const Case& c : cases) {
    // The text is reset and the change count cleared before each case, so each insertion must
    // raise exactly one change.
    box->set_text_gbk("a:\r\nCALLBACK");
    box->select(c.start, c.end);
    changes = 0;
    // kReplaceSelection replaces "CALL" (4 to 8) with the 11-character text, leaving the caret at
    // 4 + 11 = 15. kBeforeSelection inserts at the selection's start.
    box->insert_at_caret_gbk("LOADMAP 1 2", c.how);
    EXPECT_EQ(box->text(), u(c.result)) << c.start << "-" << c.end;
    EXPECT_EQ(box->selection_end(), c.caret) << c.start << "-" << c.end;
    EXPECT_EQ(changes, 1) << c.start << "-" << c.end;
  }
}

// ---- List boxes --------------------------------------------------------------

struct ListFixture : ::testing::Test {
  // The list selects the row under the pointer and shows its text as the tooltip. Mouse presses
  // record "R" or "L", and releases record "up".
  ListFixture() {
    setup_form(&form, "Form1", "list", 6975, 4000);
    list = add_list_box(&form, "List1", QRect(120, 480, 6735, 2040), ListOrder::kSorted);
    popup = add_popup_menu(&form, "lbkyjcd", gbk("列表框右键菜单"), {menu_item("qingchu", gbk("清除该项(&D)"))});
    list->set_hover_selection(true);
    list->set_tooltip_follows_selection(true);
    list->set_context_menu(popup);
    list->on_mouse_down = [this](Qt::MouseButton b, QPoint) { events.push_back(b == Qt::RightButton ? "R" : "L"); };
    list->on_mouse_up = [this](Qt::MouseButton, QPoint) { events.push_back("up"); };
    form.show();
  }
  // Closing popups here keeps a menu shown by one test from staying open into the next.
  ~ListFixture() override { wt::close_popup_menus(); }
  // The centre of a row's rectangle, in viewport coordinates.
  QPoint row_centre(int row) { return list->visualItemRect(list->item(row)).center(); }

  QWidget form;
  ListBox* list = nullptr;
  QMenu* popup = nullptr;
  std::vector<std::string> events;
};

TEST_F(ListFixture, SortedListKeepsLettersInOrderWithoutRegardToCase) {
  for (const char* item : {"b.txt", "C.txt", "a.txt", "B.txt", "中.txt"}) list->add_item_gbk(gbk(item));
  // Letters compare without regard to case, so "C.txt" follows both b's. item_gbk gives back the
  // GBK bytes that were added.
  EXPECT_EQ(wt::list_items(&form, "List1"), (QStringList{"a.txt", "b.txt", "B.txt", "C.txt", u("中.txt")}));
  EXPECT_EQ(list->item_gbk(4), gbk("中.txt"));
  ListBox* unsorted = add_list_box(&form, "List2", QRect(0, 0, 1000, 1000), ListOrder::kUnsorted);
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
  // Resting on the list shows the list's tooltip (items have none of their own).
  QHelpEvent rest(QEvent::ToolTip, row_centre(1), list->viewport()->mapToGlobal(row_centre(1)));
  QApplication::sendEvent(list->viewport(), &rest);
  EXPECT_EQ(QToolTip::text(), "/s/1-2.txt");
  QToolTip::hideText();
  wt::mouse_move(&form, "List1", QPoint(5, list->viewport()->height() - 2));
  EXPECT_EQ(wt::selected_row(&form, "List1"), 2);  // below the last item: the last one
  // With the middle button held, moving over row 0 changes neither the selection nor the tooltip.
  wt::mouse_move(&form, "List1", row_centre(0), Qt::MiddleButton);
  EXPECT_EQ(wt::selected_row(&form, "List1"), 2);
  EXPECT_EQ(wt::tooltip_of(&form, "List1"), "/s/1-3.txt");
}

TEST_F(ListFixture, RightClickSelectsTheItemAndShowsTheMenuOnlyWithItems) {
  // A right click on the empty list shows no menu. The press and release are still recorded, as
  // the event list at the end shows.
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
    // Each row gives a parent key, its own key and a GBK caption; an empty parent key makes a
    // root. The three callbacks log clicks, keyboard selection and Enter, each with the node's
    // caption.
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
  // Nodes with children start collapsed, and no node is selected until the user chooses one.
  EXPECT_FALSE(tree->topLevelItem(1)->isExpanded());
  EXPECT_EQ(tree->indentation(), 19);
  EXPECT_TRUE(wt::selected_tree_caption(&form, "tv1").isEmpty());
  EXPECT_EQ(find_tree_node(tree, gbk("创建主角")), tree->topLevelItem(1)->child(0));
}

TEST_F(TreeFixture, ClickKeyboardSelectionAndEnterAreDistinctEvents) {
  // Clicking the same node twice logs both clicks. The Down arrow then selects the next sibling as
  // a keyboard event, and Return on it logs an enter.
  wt::click_tree_node(&form, "tv1", u("创建主角"));
  wt::click_tree_node(&form, "tv1", u("创建主角"));
  wt::press_key(&form, "tv1", Qt::Key_Down);
  wt::press_key(&form, "tv1", Qt::Key_Return);
  wt::click_tree_node(&form, "tv1", u("游戏角色"));
  // Selections made through setCurrentItem log nothing.
  tree->setCurrentItem(tree->topLevelItem(2));  // the program's own choice is no event
  tree->setCurrentItem(tree->topLevelItem(1));
  EXPECT_EQ(log, (std::vector<std::string>{"click " + gbk("创建主角"), "click " + gbk("创建主角"),
                                           "key " + gbk("转移控制"), "enter " + gbk("转移控制"),
                                           "click " + gbk("游戏角色")}));
  EXPECT_EQ(selected_tree_node(tree)->key, "yxjs");
  EXPECT_EQ(selected_tree_node(tree)->index, 2);
}

// ---- Timers, pauses, key hook --------------------------------------------------

TEST(Timer, TestsFindStopAndFireTimers) {
  QWidget form;
  int ticks = 0;
  add_timer(&form, "Timer1", 1500, [&] { ++ticks; });
  EXPECT_TRUE(wt::timer_running(&form, "Timer1"));
  // fire_timer runs the callback only while the timer runs. Once stopped it returns false and the
  // count stays at 1.
  EXPECT_TRUE(wt::fire_timer(&form, "Timer1"));
  EXPECT_EQ(ticks, 1);
  find_timer(&form, "Timer1")->stop();
  EXPECT_FALSE(wt::fire_timer(&form, "Timer1"));
  EXPECT_EQ(ticks, 1);
  // A real tick runs the same code.
  find_timer(&form, "Timer1")->start(1);
  // Polls every 10 ms, up to 500 times, for the timer's own tick.
  for (int wait = 0; wait < 500 && ticks < 2; ++wait) QTest::qWait(10);
  EXPECT_GE(ticks, 2);
}

TEST(Pause, EndsAtTheNthChangeOfTheClocksSecond) {
  using namespace std::chrono;
  // The base time sits one second before a midnight, so the pauses cross a change of day.
  const auto noon = sys_days(2026y / 12 / 31) + 23h + 59min + 59s;  // across midnight, too
  struct Case {
    milliseconds start;
    double seconds;
    milliseconds length;
  } cases[] = {{900ms, 1, 100ms}, {900ms, 2, 1100ms}, {0ms, 2, 2000ms}, {500ms, 0, 0ms}, {500ms, -1, 0ms}};
  for (const Case& c : cases) {
    wt::ManualClock clock(noon + c.start);
    pause_seconds(c.seconds, clock);
    EXPECT_EQ(duration_cast<milliseconds>(clock.now() - (noon + c.start)), c.length) << c.start.count();
  }
}

TEST(Pause, WindowEventsAreHandledWhileItWaits) {
  wt::ManualClock clock(std::chrono::sys_days(std::chrono::January / 1 / 2027));
  // While use lives, pause_seconds without a clock argument uses the manual clock, and
  // pause_clock() returns it.
  ScopedPauseClock use(clock);
  int answer = 234;
  QTimer::singleShot(0, [&] { answer = 6; });
  while (answer == 234) pause_seconds(1);
  EXPECT_EQ(answer, 6);
  EXPECT_EQ(&pause_clock(), &clock);
}

TEST(KeyHook, SeesEveryKeyDownOfTheWindowFirstWhicheverControlHasTheFocus) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 3000, 1500), ScrollBars::kNone);
  ListBox* list = add_list_box(&form, "List1", QRect(3000, 0, 3000, 1500), ListOrder::kUnsorted);
  for (const char* item : {"a", "b"}) list->add_item_gbk(item);
  list->select_row(0);
  QWidget other;
  add_text_area(&other, "Text9", "", QRect(0, 0, 3000, 1500), ScrollBars::kNone);
  std::vector<int> keys;
  set_key_hook(&form, [&](const KeyDown& key) {
    keys.push_back(key.key);
    // The hook sees keys for every control of form, but not keys of other.
    return key.key == Qt::Key_Z;  // consumed: the box never sees it
  });
  form.show();
  other.show();
  wt::press_key(&form, "Text1", Qt::Key_A);
  wt::press_key(&form, "Text1", Qt::Key_Z);
  wt::press_key(&form, "Text1", Qt::Key_B);
  wt::press_key(&form, "List1", Qt::Key_Down);
  wt::press_key(&other, "Text9", Qt::Key_B);
  EXPECT_EQ(keys, (std::vector<int>{Qt::Key_A, Qt::Key_Z, Qt::Key_B, Qt::Key_Down}));
  EXPECT_EQ(box->text(), "ab");
  // The Down arrow reached the hook and still moved the list from row 0 to row 1.
  EXPECT_EQ(list->selected_row(), 1);  // the list still moves with the arrows
  // An empty function removes the hook: the next Z is neither counted nor consumed.
  set_key_hook(&form, {});
  wt::press_key(&form, "Text1", Qt::Key_Z);
  EXPECT_EQ(keys.size(), 4u);
}

TEST(WatchFocus, ReportsGainingAndLosingTheFocus) {
  QWidget form;
  auto* first = add_text_box(&form, "Text5", "", QRect(0, 0, 1500, 300));
  add_text_box(&form, "Text6", "", QRect(0, 400, 1500, 300));
  std::vector<bool> seen;
  watch_focus(first, [&](bool has) { seen.push_back(has); });
  form.show();
  form.activateWindow();
  // Focus changes are reported only once the window is active, so the test waits for that first.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  first->setFocus();
  wt::find<QWidget>(&form, "Text6")->setFocus();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

// ---- Windows ---------------------------------------------------------------------

// A small modeless window whose text box starts empty on each creation.
std::unique_ptr<QWidget> make_note_window(int* created) {
  // Counts creations, so the tests can tell a new window from one that was reused.
  ++*created;
  auto window = std::make_unique<QWidget>();
  setup_form(window.get(), "addbox", gbk("宝箱"), 4680, 3180);
  add_text_box(window.get(), "Text1", "", QRect(120, 120, 2000, 300));
  return window;
}

TEST(WindowSet, ShowCreatesOnFirstTouchAndCloseDiscards) {
  WindowSet set;
  int created = 0;
  // add only records how to make the window; find gives null until the first show creates it.
  set.add("addbox", [&] { return make_note_window(&created); });
  EXPECT_EQ(set.find("addbox"), nullptr);
  QWidget* first = set.show("addbox");
  wt::type_text(first, "Text1", "7");
  EXPECT_EQ(set.show("addbox"), first);  // brought forward with its entries
  EXPECT_EQ(wt::text_of(first, "Text1"), "7");
  EXPECT_EQ(wt::shown_windows("addbox"), 1);
  EXPECT_EQ(created, 1);

  EXPECT_TRUE(set.close("addbox"));
  EXPECT_EQ(set.find("addbox"), nullptr);
  QWidget* second = set.show("addbox");
  EXPECT_EQ(created, 2);
  EXPECT_EQ(wt::text_of(second, "Text1"), "");
  // The window's own close also takes it out of the set.
  second->close();  // the close box
  EXPECT_EQ(set.find("addbox"), nullptr);
  // The closed window is deleted later, so deferred deletes are run before the shown windows are
  // counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(wt::shown_windows("addbox"), 0);
  EXPECT_EQ(set.touch("nothing"), nullptr);
}

TEST(WindowSet, CloseInterceptionCanRefuseAndSeesEveryRequest) {
  WindowSet set;
  int created = 0;
  bool allow = false;
  int asked = 0;
  set.add("editstep", [&] {
    auto window = make_note_window(&created);
    intercept_close(window.get(), [&] {
      ++asked;
      return allow;
    });
    return window;
  });
  QWidget* editor = set.show("editstep");
  // A refusing interceptor is asked both by set.close and by the window's own close, and the
  // window stays shown.
  EXPECT_FALSE(set.close("editstep"));
  editor->close();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(editor->isVisible());
  set.hide("editstep");
  allow = true;
  EXPECT_TRUE(set.close("editstep"));  // a hidden window is asked, too
  EXPECT_EQ(asked, 3);
  set.show("editstep");
  // discard removes the window without asking the interceptor, so the count stays at 3.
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
    // An interceptor that takes a CloseBy can allow the program's close and refuse the user's.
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
  QWidget plain;
  plain.show();
  // Without an interceptor, a user's close request closes the window.
  EXPECT_TRUE(wt::close_by_user(&plain));
  EXPECT_FALSE(plain.isVisible());
}

TEST(WindowSet, EndingTheProgramDiscardsEveryWindowWithoutAQuestion) {
  WindowSet set;
  int created = 0;
  int exit_code = -1;
  set.set_exit_handler([&](int code) { exit_code = code; });
  set.add("choose", [&] {
    auto window = make_note_window(&created);
    intercept_close(window.get(), [] { return false; });
    return window;
  });
  set.show("choose");
  // Ending the program discards the window even though its interceptor refuses, and passes 0 to
  // the exit handler.
  set.end_program();
  EXPECT_TRUE(set.ended());
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(set.find("choose"), nullptr);
}

TEST(WindowShape, ShapesRoundTripThroughTheWindowFlags) {
  WindowShape shapes[] = {
      {.border = Border::kNone,
       .close_box = false,
       .minimize_box = false,
       .maximize_box = false,
       .in_task_bar = false},  // a notice: no frame, not in the task bar
      {.border = Border::kFixed,
       .close_box = false,
       .minimize_box = false,
       .maximize_box = false},                            // a wizard page: no close box
      {.border = Border::kFixed, .maximize_box = false},  // a fixed dialog with a minimise box
      {.border = Border::kFixed, .minimize_box = false, .maximize_box = false, .in_task_bar = false},  // a tool dialog
      {},
  };
  for (const WindowShape& shape : shapes) {
    QWidget window;
    window.resize(351, 130);
    set_window_shape(&window, shape);
    WindowShape back = window_shape(&window);
    EXPECT_EQ(back.border, shape.border);
    EXPECT_EQ(back.close_box, shape.close_box);
    EXPECT_EQ(back.minimize_box, shape.minimize_box);
    EXPECT_EQ(back.maximize_box, shape.maximize_box);
    EXPECT_EQ(back.in_task_bar, shape.in_task_bar);
    // A border other than kSizable fixes the window at its size, so its maximum is the 351 x 130
    // it was given.
    if (shape.border != Border::kSizable) {
      EXPECT_EQ(window.maximumSize(), QSize(351, 130));
    }
  }
}

TEST(Look, FontsAndColoursPerControl) {
  QWidget form;
  auto* label = add_label(&form, "lbltxt", gbk("保存路径为空"), QRect(2160, 240, 2775, 1335));
  // The face named is put first, and the program's fallback faces are kept after it.
  set_font(label, "Arial", 12, true);
  set_colours(label, QColor(61, 125, 222));
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(label->font().pointSizeF(), 12);
  EXPECT_EQ(label->font().families().front(), "Arial");
  EXPECT_TRUE(label->font().families().contains("WenQuanYi Micro Hei"));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(61, 125, 222));
  // With one colour only the text colour is set, and the label draws no background of its own. A
  // second colour fills the text area's Base.
  EXPECT_FALSE(label->autoFillBackground());  // transparent
  auto* notes = add_text_area(&form, "Text2", "", QRect(0, 0, 1000, 1000), ScrollBars::kVertical);
  set_colours(notes, QColor(61, 125, 222), system_colour(SystemColour::kTooltipBack));
  EXPECT_EQ(notes->palette().color(QPalette::Base), system_colour(SystemColour::kTooltipBack));
  // program_font turns the Chinese face name into a family list that holds its Latin name.
  EXPECT_TRUE(program_font("宋体", 9).families().contains("SimSun"));
}

TEST(DialogUnits, ConvertFromTheFontsBaseUnits) {
  const DialogBaseUnits base{6, 12};
  // x = units * base.x / 4 and y = units * base.y / 8, rounded half up: 320*6/4 = 480 and 197*12/8
  // = 295.5, which rounds to 296.
  EXPECT_EQ(dialog_units_rect(0, 0, 320, 197, base), QRect(0, 0, 480, 296));
  EXPECT_EQ(dialog_units_rect(1, 188, 64, 8, base), QRect(2, 282, 96, 12));  // 1.5 rounds up
  EXPECT_EQ(dialog_x_to_pixels(74, DialogBaseUnits{7, 15}), 130);            // 129.5
  EXPECT_EQ(dialog_y_to_pixels(185, DialogBaseUnits{7, 15}), 347);           // 346.875
  // Measured base units take their y from the font's height; their x only needs to lie between 2
  // and y.
  DialogBaseUnits measured = dialog_base_units(program_font("SimSun", 9));
  QFontMetrics metrics(program_font("SimSun", 9));
  EXPECT_EQ(measured.y, metrics.height());
  EXPECT_GT(measured.x, 2);
  EXPECT_LT(measured.x, measured.y);
}

TEST(SystemMenu, ItemsGoIntoTheWindowsOwnContextMenu) {
  QWidget form;
  form.resize(300, 200);
  int about = 0;
  add_system_menu_separator(&form);
  add_system_menu_item(&form, "about_item", gbk("关于 Pixelkiln(&A)..."), 16, [&] { ++about; });
  form.show();
  // The items added before show appear in the window's context menu: the separator first, then the
  // item with id 16.
  QMenu* menu = system_menu(&form);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(wt::menu_captions(menu), (QStringList{"-", u("关于 Pixelkiln(&A)...")}));
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(50, 50), form.mapToGlobal(QPoint(50, 50)));
  QApplication::sendEvent(&form, &request);
  EXPECT_TRUE(menu->isVisible());
  wt::trigger_menu_id(&form, 16);
  EXPECT_EQ(about, 1);
  // Closing the menu keeps it from staying open after the form is gone.
  menu->close();
}

}  // namespace
}  // namespace zadkit::platform::window

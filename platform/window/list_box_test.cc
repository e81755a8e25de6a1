// The window layer's list boxes: sorting, the item under a point, hover selection, the right click.
#include "platform/window/list_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QToolTip>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/menu.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/text_area.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;
namespace wt = window::testing;

// Wraps a UTF-8 literal as a QString, so that expected item lists can hold Chinese text and be
// compared with what the list shows.
QString u(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds a form with one sorted list box that selects on hover, copies the selected item into its
// tooltip and uses the pop-up menu below as its right-click menu. The mouse handlers append "R" or
// "L" on press and "up" on release to `events`, so tests can check which handlers ran and in what
// order.
struct ListFixture : ::testing::Test {
  ListFixture() {
    setup_form(&form, "Form1", "list", 6975, 4000);
    list = add_list_box(&form, "List1", QRect(120, 480, 6735, 2040), ListOrder::kSorted);
    popup = add_popup_menu(&form, "lbkyjcd", gbk("列表框右键菜单"), {menu_item("qingchu", gbk("清除该项(&D)"))});
    list->set_hover_selection(true);
    list->set_tooltip_follows_selection(true);
    list->set_context_menu(popup);
    // Any button other than the right one is logged as "L".
    list->on_mouse_down = [this](Qt::MouseButton b, QPoint) { events.push_back(b == Qt::RightButton ? "R" : "L"); };
    list->on_mouse_up = [this](Qt::MouseButton, QPoint) { events.push_back("up"); };
    form.show();
  }
  // Closes any pop-up menu a test left open; this runs before the members, the form among them,
  // are destroyed.
  ~ListFixture() override { wt::close_popup_menus(); }
  // visualItemRect is in viewport coordinates, so the centre it gives is a point inside the
  // viewport.
  QPoint row_centre(int row) { return list->visualItemRect(list->item(row)).center(); }

  QWidget form;
  ListBox* list = nullptr;
  QMenu* popup = nullptr;
  // The mouse handlers' log, in call order.
  std::vector<std::string> events;
};

// The list has items "b.txt" and "B.txt"; the expectation puts them in the order they were added,
// with "C.txt" after both and the Chinese name last. It also checks that item_gbk returns the item
// as GBK bytes.
TEST_F(ListFixture, SortedListKeepsLettersInOrderWithoutRegardToCase) {
  for (const char* item : {"b.txt", "C.txt", "a.txt", "B.txt", "中.txt"}) list->add_item_gbk(gbk(item));
  EXPECT_EQ(wt::list_items(&form, "List1"), (QStringList{"a.txt", "b.txt", "B.txt", "C.txt", u("中.txt")}));
  EXPECT_EQ(list->item_gbk(4), gbk("中.txt"));
  // An unsorted list keeps insertion order, so "b" stays before "a".
  ListBox* unsorted = add_list_box(&form, "List2", QRect(0, 0, 1000, 1000), ListOrder::kUnsorted);
  for (const char* item : {"b", "a"}) unsorted->add_item_gbk(item);
  EXPECT_EQ(wt::list_items(&form, "List2"), (QStringList{"b", "a"}));
}

TEST_F(ListFixture, ItemFromPointGivesTheNearestItem) {
  EXPECT_FALSE(list->item_from_point(QPoint(5, 5)));  // an empty list has none
  for (const char* item : {"1-1.txt", "1-2.txt", "1-3.txt"}) list->add_item_gbk(item);
  QRect last = list->visualItemRect(list->item(2));
  // Each case holds a point, the row the test expects as nearest, and whether the point counts as
  // inside that row.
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
    // ASSERT, not EXPECT, because reading `hit` when it is empty would be invalid.
    ASSERT_TRUE(hit);
    // The point is streamed out so that a failure names its case.
    EXPECT_EQ(hit->index, c.index) << c.at.x() << "," << c.at.y();
    EXPECT_EQ(hit->inside, c.inside) << c.at.x() << "," << c.at.y();
  }
}

TEST_F(ListFixture, HoverSelectsAndSetsTheTooltipUnlessAButtonIsHeld) {
  for (const char* item : {"/s/1-1.txt", "/s/1-2.txt", "/s/1-3.txt"}) list->add_item_gbk(item);
  // A move with no button held selects row 1 and puts its text into the list's tooltip.
  wt::mouse_move(&form, "List1", row_centre(1));
  EXPECT_EQ(wt::selected_row(&form, "List1"), 1);
  EXPECT_EQ(wt::tooltip_of(&form, "List1"), "/s/1-2.txt");
  // Resting on the list shows the list's tooltip (items have none of their own).
  QHelpEvent rest(QEvent::ToolTip, row_centre(1), list->viewport()->mapToGlobal(row_centre(1)));
  QApplication::sendEvent(list->viewport(), &rest);
  EXPECT_EQ(QToolTip::text(), "/s/1-2.txt");
  // Hides the tooltip so it does not remain visible after the test.
  QToolTip::hideText();
  // Two pixels above the viewport's bottom edge lies below every row, and the nearest row is the
  // last one.
  wt::mouse_move(&form, "List1", QPoint(5, list->viewport()->height() - 2));
  EXPECT_EQ(wt::selected_row(&form, "List1"), 2);  // below the last item: the last one
  // With the middle button held, a move over row 0 leaves both the selection and the tooltip on
  // row 2.
  wt::mouse_move(&form, "List1", row_centre(0), Qt::MiddleButton);
  EXPECT_EQ(wt::selected_row(&form, "List1"), 2);
  EXPECT_EQ(wt::tooltip_of(&form, "List1"), "/s/1-3.txt");
}

TEST_F(ListFixture, RightClickSelectsTheItemAndShowsTheMenuOnlyWithItems) {
  // On an empty list the right click still reaches the mouse handlers (the first "R", "up" pair)
  // but shows no menu.
  wt::right_click(&form, "List1", QPoint(10, 10));
  EXPECT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
  for (const char* item : {"a", "b"}) list->add_item_gbk(item);
  wt::right_click(&form, "List1", row_centre(1));
  EXPECT_EQ(wt::selected_row(&form, "List1"), 1);
  EXPECT_NE(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
  // Two right clicks give two press/release pairs; the first one, on the empty list, is logged
  // too.
  EXPECT_EQ(events, (std::vector<std::string>{"R", "up", "R", "up"}));
}

TEST_F(ListFixture, RightClickThatLeavesTheSelectionPassesTheMenuRequestOn) {
  for (const char* item : {"a", "b", "c"}) list->add_item_gbk(item);
  // Hover is turned off so that hovering cannot change the selection, and the row-0 check tests
  // only the right-click rule.
  list->set_hover_selection(false);
  list->set_right_click(RightClick::kLeavesSelection);
  list->select_row(0);
  bool window_asked = false;
  // An event filter that records whether a ContextMenu event reached the form; it returns false,
  // so the event still goes on to the form.
  struct MenuRequests : QObject {
    explicit MenuRequests(bool* asked) : asked_(asked) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::ContextMenu) *asked_ = true;
      return false;
    }
    bool* asked_;
  } requests(&window_asked);
  // Installed on the form, the filter sees a request only if the list passes it on to its parent.
  form.installEventFilter(&requests);
  const QRect last = list->visualItemRect(list->item(2));
  // Both a point on row 1 and a point below the last row must leave the selection on row 0.
  for (QPoint at : {row_centre(1), QPoint(5, last.bottom() + 30)}) {
    wt::right_click(&form, "List1", at);
    EXPECT_EQ(wt::selected_row(&form, "List1"), 0);
    // Builds the context-menu request, in viewport and global coordinates, and sends it to the
    // viewport, where the list handles it.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &request);
    EXPECT_TRUE(window_asked);
    // Resets the flag so the second point is checked on its own.
    window_asked = false;
  }
  // With kLeavesSelection, neither click showed the list's own pop-up menu.
  EXPECT_EQ(wt::shown_popup_menu(&form, "lbkyjcd"), nullptr);
}

}  // namespace
}  // namespace zadkit::platform::window

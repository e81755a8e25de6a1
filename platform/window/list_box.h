#pragma once
// List boxes: one selection at a time, items kept sorted or in the order they
// were added, the item nearest to a point, selection that follows the mouse,
// a tooltip per list, a right-click menu or a right click that changes
// nothing, and the mouse events of the list.
//
// Points are pixels in the list's client area (its viewport), the place the
// mouse events report.
#include <QListWidget>
#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMenu;

namespace zadkit::platform::window {

enum class ListOrder { kUnsorted, kSorted };

// What a right click does to a list.
enum class RightClick {
  kSelectsItem,      // selects the nearest item and shows the list's menu (the default)
  kLeavesSelection,  // changes nothing: the request for a menu goes on to the window
};

// The item nearest to a point: `index` is the item whose row lies nearest to
// the point vertically (the last item for a point below the last row, the
// first shown one for a point above), `inside` whether the point lies in the
// list's client area. No item when the list is empty.
struct ListHit {
  int index = -1;
  bool inside = false;
};

class ListBox : public QListWidget {
 public:
  ListBox(QWidget* parent, ListOrder order);

  // Adds an item (GBK). A sorted list puts it before the first item that
  // compares greater, letters compared without regard to case, after items
  // that compare equal; an unsorted one appends it. Returns its row.
  int add_item_gbk(std::string_view gbk);
  std::string item_gbk(int row) const;
  int selected_row() const;  // -1: none
  void select_row(int row);  // -1: none

  std::optional<ListHit> item_from_point(QPoint pixels) const;

  // While on, moving the mouse over the list with no button held selects the
  // nearest item (when the point lies in the client area).
  void set_hover_selection(bool on);
  // While on, the list's tooltip is the text of its selected item, kept up
  // to date whenever the selection changes by the mouse.
  void set_tooltip_follows_selection(bool on);
  // A right click selects the nearest item and, when the list has a selected
  // item, shows `menu` at the pointer. Null: no menu.
  void set_context_menu(QMenu* menu);
  void set_right_click(RightClick right_click);

  // Mouse events of the list, after the list's own handling (hover selection,
  // right-click menu); pixels as above.
  std::function<void(Qt::MouseButton, QPoint)> on_mouse_down;
  std::function<void(Qt::MouseButtons held, QPoint)> on_mouse_move;
  std::function<void(Qt::MouseButton, QPoint)> on_mouse_up;
  // The selected row changed (by the user or the program); -1: none.
  std::function<void(int row)> on_selection_change;

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  void select_from_mouse(QPoint pixels);
  ListOrder order_;
  bool hover_ = false;
  bool tooltip_follows_ = false;
  QMenu* menu_ = nullptr;
  RightClick right_click_ = RightClick::kSelectsItem;
};

// A named list box placed in twips.
ListBox* add_list_box(QWidget* parent, std::string_view name, const QRect& twips, ListOrder order);

}  // namespace zadkit::platform::window

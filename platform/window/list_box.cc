/*
 * ListBox extends QListWidget with single selection, sorted or appended insertion, and GBK bytes
 * stored beside each item's shown text. Its viewportEvent override sends mouse moves, button
 * presses, releases, tooltips and context-menu requests through the hover, tooltip and right-click
 * settings, and only then through the on_mouse_* callbacks. item_from_point finds the nearest row,
 * and select_from_mouse uses it for both hover selection and right-click selection. add_list_box
 * names the list and places it in twips.
 */
#include "platform/window/list_box.h"

#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include "platform/window/form.h"
#include "platform/window/menu.h"

namespace zadkit::platform::window {

ListBox::ListBox(QWidget* parent, ListOrder order) : QListWidget(parent), order_(order) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  // Mouse tracking delivers moves with no button held, which hover selection needs.
  viewport()->setMouseTracking(true);
  // currentRowChanged fires for changes made by the user and by the program alike, including
  // select_row clearing the row to -1.
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (on_selection_change) on_selection_change(row);
  });
}

int ListBox::add_item_gbk(std::string_view gbk) {
  QString text = from_gbk(gbk);
  int row = count();
  if (order_ == ListOrder::kSorted) {
    // The items are sorted: after the last one that compares equal or less.
    int low = 0;
    while (low < row) {
      const int middle = low + (row - low) / 2;
      if (QString::compare(item(middle)->text(), text, Qt::CaseInsensitive) <= 0) {
        low = middle + 1;
      } else {
        row = middle;
      }
    }
  }
  auto* entry = new QListWidgetItem(text);  // owned by the list once inserted
  // The bytes are kept exactly as given, so item_gbk returns them unchanged instead of converting
  // the shown text back, since that text may hold U+FFFD.
  entry->setData(Qt::UserRole, QByteArray(gbk.data(), static_cast<qsizetype>(gbk.size())));
  insertItem(row, entry);
  return row;
}

std::string ListBox::item_gbk(int row) const {
  const QListWidgetItem* entry = item(row);
  // A row out of range gives an empty string.
  return entry ? entry->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

int ListBox::selected_row() const {
  auto selected = selectedItems();
  // This reads the selection, not the current row; single selection allows at most one selected
  // item.
  return selected.isEmpty() ? -1 : row(selected.front());
}

void ListBox::select_row(int row) {
  // Any row out of range, not only -1, clears both the current row and the selection.
  if (row < 0 || row >= count()) {
    setCurrentRow(-1);
    clearSelection();
    return;
  }
  setCurrentRow(row);
}

std::optional<ListHit> ListBox::item_from_point(QPoint pixels) const {
  if (count() == 0) return std::nullopt;
  ListHit hit;
  hit.inside = viewport()->rect().contains(pixels);
  // Rows are alike in height; find the shown row nearest to the point.
  int first = indexAt(QPoint(0, 0)).row();
  if (first < 0) first = 0;
  int best = first;
  int best_distance = -1;
  for (int row = first; row < count(); ++row) {
    QRect rect = visualItemRect(item(row));
    if (rect.top() > viewport()->height()) break;
    // The distance is zero inside a row and otherwise runs to the row's nearer edge. For example,
    // rows spanning 0–15 and 16–31 with y = 30 pick the second row. The strict comparison keeps
    // the first of rows that are equally near.
    int distance = pixels.y() < rect.top() ? rect.top() - pixels.y()
                   : pixels.y() > rect.bottom() ? pixels.y() - rect.bottom()
                                                : 0;
    if (best_distance < 0 || distance < best_distance) {
      best = row;
      best_distance = distance;
    }
  }
  hit.index = best;
  return hit;
}

void ListBox::set_hover_selection(bool on) { hover_ = on; }
void ListBox::set_tooltip_follows_selection(bool on) { tooltip_follows_ = on; }
void ListBox::set_context_menu(QMenu* menu) { menu_ = menu; }
void ListBox::set_right_click(RightClick right_click) { right_click_ = right_click; }

void ListBox::select_from_mouse(QPoint pixels) {
  auto hit = item_from_point(pixels);
  // A point outside the client area changes no selection, but the tooltip is still refreshed from
  // the current selection.
  if (hit && hit->inside) select_row(hit->index);
  if (tooltip_follows_ && count() > 0 && selected_row() >= 0) {
    setToolTip(item(selected_row())->text());
    // Only a tooltip already on screen is moved to the new text; the mouse alone pops none up
    // here.
    if (QToolTip::isVisible()) QToolTip::showText(viewport()->mapToGlobal(pixels), toolTip(), viewport());
  }
}

bool ListBox::viewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      QPoint at = mouse->position().toPoint();
      // In hover mode, a buttonless move selects and is consumed, so QListWidget's own move
      // handling does not also run. on_mouse_move still runs.
      if (hover_ && mouse->buttons() == Qt::NoButton) {
        select_from_mouse(at);
        if (on_mouse_move) on_mouse_move(mouse->buttons(), at);
        return true;
      }
      bool handled = QListWidget::viewportEvent(event);
      if (on_mouse_move) on_mouse_move(mouse->buttons(), at);
      return handled;
    }
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      QPoint at = mouse->position().toPoint();
      bool handled = true;
      // The right button is kept from QListWidget, so with kLeavesSelection a right click changes
      // neither the selection nor the current row.
      if (mouse->button() == Qt::RightButton) {
        if (right_click_ == RightClick::kSelectsItem) {
          select_from_mouse(at);
          if (menu_ && count() > 0 && selected_row() >= 0) show_popup_menu(menu_, viewport(), at);
        }
      } else {
        handled = QListWidget::viewportEvent(event);
      }
      if (on_mouse_down) on_mouse_down(mouse->button(), at);
      return handled;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Right-button releases are also kept from the base class, matching the presses.
      bool handled = mouse->button() == Qt::RightButton ? true : QListWidget::viewportEvent(event);
      if (on_mouse_up) on_mouse_up(mouse->button(), mouse->position().toPoint());
      return handled;
    }
    case QEvent::ToolTip:
      // The list's own tooltip; item views would otherwise show only tooltips of items.
      if (toolTip().isEmpty()) return QListWidget::viewportEvent(event);
      QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), toolTip(), viewport());
      return true;
    case QEvent::ContextMenu:
      // The right click has shown the list's menu; without one the request
      // goes on to the window.
      return menu_ != nullptr && right_click_ == RightClick::kSelectsItem;
    default:
      return QListWidget::viewportEvent(event);
  }
}

ListBox* add_list_box(QWidget* parent, std::string_view name, const QRect& twips, ListOrder order) {
  auto* list = new ListBox(parent, order);  // owned by its parent
  list->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // twips_rect converts the four twip values to pixels.
  list->setGeometry(twips_rect(twips.x(), twips.y(), twips.width(), twips.height()));
  return list;
}

}  // namespace zadkit::platform::window

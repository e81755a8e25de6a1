/*
 * Test helpers that find a form's richer controls by object name and drive them as a user would:
 * menu actions by id or shortcut, pop-up menus, tree nodes, list boxes, text areas, timers, mouse
 * and keys, and close requests. Helpers that look up through require record a gtest failure for a
 * missing name, then return early or give back an empty value, -1 or false. Mouse helpers send
 * their events to a scroll area's viewport, where such controls take mouse input. ManualClock is a
 * pause clock whose time moves only when a test rests or advances it.
 */
#include "platform/window/testing/control_testing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QCloseEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTreeWidget>

#include "platform/window/list_box.h"
#include "platform/window/menu.h"
#include "platform/window/text_area.h"
#include "platform/window/timer.h"
#include "platform/window/tree_view.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window::testing {
namespace {

// Where the mouse events of a control arrive: the viewport of a scroll area.
QWidget* mouse_target(QWidget* control) {
  // QListWidget, QPlainTextEdit and other QAbstractScrollArea subclasses take mouse input in their
  // viewport, so events sent to the outer widget would miss the content; other widgets get the
  // events themselves.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) return area->viewport();
  return control;
}

}  // namespace

void trigger_menu_id(QWidget* form, int id) {
  // A missing or disabled action records a failure and nothing is triggered, so a test cannot fire
  // a command the user could not reach.
  QAction* action = find_menu_item(form, id);
  if (!action) {
    ADD_FAILURE() << "no menu item with id " << id;
    return;
  }
  if (!action->isEnabled()) {
    ADD_FAILURE() << "menu item " << id << " is grayed";
    return;
  }
  action->trigger();
}

void press_shortcut(QWidget* form, const QKeySequence& keys) {
  QWidget* window = form->window();
  // Shortcuts reach only the active window, so it is shown and activated first; if activation
  // fails, a failure is recorded but the sequence is still sent.
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window does not become active";
  QTest::keySequence(window, keys);
}

QStringList menu_captions(QMenu* menu) {
  QStringList captions;
  // Separators have no text, so they are listed as "-" and the list keeps the same positions as
  // the menu.
  for (QAction* action : menu->actions()) captions << (action->isSeparator() ? QString("-") : action->text());
  return captions;
}

QMenu* shown_popup_menu(QWidget* form, std::string_view name) {
  auto* menu = find<QMenu>(form, name);
  // A menu that exists but is hidden counts as not shown.
  return menu && menu->isVisible() ? menu : nullptr;
}

void close_popup_menus() {
  // Pop-up menus are top-level widgets, so they are found among the application's windows, not
  // under a form.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* menu = qobject_cast<QMenu*>(widget); menu && menu->isVisible()) menu->close();
  }
}

void press_key(QWidget* form, std::string_view control, int key, Qt::KeyboardModifiers modifiers) {
  auto* target = require<QWidget>(form, control);
  if (!target) return;
  // The focus is set first so the control is in the state it would be in when a user types into
  // it.
  target->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void click_tree_node(QWidget* form, std::string_view tree, const QString& caption) {
  auto* view = require<QTreeWidget>(form, tree);
  if (!view) return;
  // The search is exact and covers every level; with duplicate captions the first match is
  // clicked.
  auto found = view->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) {
    ADD_FAILURE() << "no tree node " << caption.toStdString();
    return;
  }
  QTreeWidgetItem* item = found.front();
  // A node inside a collapsed parent or out of view has no usable visual rectangle, and a click at
  // its centre would land elsewhere, so every ancestor is expanded and the node is scrolled into
  // view first.
  for (QTreeWidgetItem* parent = item->parent(); parent; parent = parent->parent()) parent->setExpanded(true);
  view->scrollToItem(item);
  QRect rect = view->visualItemRect(item);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

QString selected_tree_caption(QWidget* form, std::string_view tree) {
  auto* view = require<QTreeWidget>(form, tree);
  if (!view || view->selectedItems().isEmpty()) return {};
  // Only the first selected item's caption in column 0 is returned.
  return view->selectedItems().front()->text(0);
}

void mouse_down(QWidget* form, std::string_view control, QPoint pixels, Qt::MouseButton button) {
  if (auto* target = require<QWidget>(form, control)) QTest::mousePress(mouse_target(target), button, {}, pixels);
}

void mouse_up(QWidget* form, std::string_view control, QPoint pixels, Qt::MouseButton button) {
  if (auto* target = require<QWidget>(form, control)) QTest::mouseRelease(mouse_target(target), button, {}, pixels);
}

void mouse_move(QWidget* form, std::string_view control, QPoint pixels, Qt::MouseButtons held) {
  auto* target = require<QWidget>(form, control);
  if (!target) return;
  // A move event of our own: QTest's moves carry no buttons.
  QWidget* receiver = mouse_target(target);
  QPointF local(pixels);
  // The held buttons go into the event's buttons field, so drag handlers see them; the global
  // position is mapped from the receiver's local one.
  QMouseEvent move(QEvent::MouseMove, local, receiver->mapToGlobal(local), Qt::NoButton, held, Qt::NoModifier);
  QApplication::sendEvent(receiver, &move);
}

void right_click(QWidget* form, std::string_view control, QPoint pixels) {
  mouse_down(form, control, pixels, Qt::RightButton);
  mouse_up(form, control, pixels, Qt::RightButton);
}

QStringList list_items(QWidget* form, std::string_view list) {
  QStringList items;
  if (auto* box = require<QListWidget>(form, list)) {
    // Rows are read in display order, so a sorted box gives its sorted captions.
    for (int row = 0; row < box->count(); ++row) items << box->item(row)->text();
  }
  return items;
}

int selected_row(QWidget* form, std::string_view list) {
  auto* box = require<QListWidget>(form, list);
  if (!box || box->selectedItems().isEmpty()) return -1;
  // With several selected items, only the row of the first one reported is returned.
  return box->row(box->selectedItems().front());
}

QString tooltip_of(QWidget* form, std::string_view control) {
  auto* target = require<QWidget>(form, control);
  return target ? target->toolTip() : QString();
}

QPoint caret_line_column(QWidget* form, std::string_view box) {
  auto* area = require<TextArea>(form, box);
  if (!area) return {};
  CaretPlace place = area->caret_place();
  // x holds the line and y the column, both 1-based as caret_place counts them; a missing box
  // gives (0, 0).
  return {place.line, place.column};
}

bool fire_timer(QObject* owner, std::string_view timer) {
  Timer* found = find_timer(owner, timer);
  if (!found) {
    ADD_FAILURE() << "no timer named " << timer;
    return false;
  }
  return found->fire();
}

bool timer_running(QObject* owner, std::string_view timer) {
  Timer* found = find_timer(owner, timer);
  if (!found) ADD_FAILURE() << "no timer named " << timer;
  // A missing timer records a failure and reads as not running.
  return found && found->isActive();
}

ManualClock::ManualClock(std::chrono::system_clock::time_point start) : now_(start) {}

void ManualClock::rest(std::chrono::milliseconds length) {
  // Pending events run before during_rest, so queued work of the code under test happens before
  // the test's hook; the time moves only after both, so both still see the old now().
  QCoreApplication::processEvents();
  if (during_rest) during_rest();
  ++rests_;
  now_ += length;
}

bool close_by_user(QWidget* window) {
  QCloseEvent request;
  // Marking the event spontaneous makes it look as if it came from the window system, not from a
  // program calling close().
  QSpontaneKeyEvent::setSpontaneous(&request);
  QApplication::instance()->notify(window, &request);  // sendEvent would drop the mark
  // Delivering the event does not hide the window by itself, so an accepted request is followed by
  // hide().
  if (request.isAccepted() && window->isVisible()) window->hide();
  return request.isAccepted();
}

int shown_windows(std::string_view name) {
  int shown = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // Only visible top-level windows count, and several windows may share a name, so the count can
    // exceed one.
    if (widget->isVisible() && widget->objectName() == qname(name)) ++shown;
  }
  return shown;
}

}  // namespace zadkit::platform::window::testing

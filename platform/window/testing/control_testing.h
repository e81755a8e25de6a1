#pragma once
// Driving the layer's richer controls in tests: menus by name, id or
// shortcut, pop-up menus, tree views, multi-line text boxes, list boxes by
// mouse coordinates, timers, pauses on a test clock, keys, and windows of a
// window set. Like window_testing.h, each helper records a test failure when
// the control it names is missing.
#include <QKeySequence>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>
#include <chrono>
#include <functional>
#include <string_view>

#include "platform/window/pause.h"

class QMenu;
class QWidget;

namespace zadkit::platform::window::testing {

// Menus. trigger_menu(form, name) of window_testing.h triggers by name.
void trigger_menu_id(QWidget* form, int id);  // fails on a missing or grayed item
// Presses a key sequence ("Ctrl+F") on the window of `form`, as the keyboard
// would; the window is shown and activated first.
void press_shortcut(QWidget* form, const QKeySequence& keys);
// The captions of a menu's items (Unicode, "&" and "\t" kept; separators as "-").
QStringList menu_captions(QMenu* menu);
// The pop-up menu of `form` named `name` when it is shown now, else null.
QMenu* shown_popup_menu(QWidget* form, std::string_view name);
// Closes every pop-up menu that is shown.
void close_popup_menus();

// Keys: gives `control` the focus and presses `key` on it.
void press_key(QWidget* form, std::string_view control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Tree views: a left click on the node with this caption (its parents are
// expanded and it is scrolled into view first).
void click_tree_node(QWidget* form, std::string_view tree, const QString& caption);
QString selected_tree_caption(QWidget* form, std::string_view tree);  // empty: none

// Mouse on any control, at pixels of its client area (a list's or text
// box's viewport).
void mouse_down(QWidget* form, std::string_view control, QPoint pixels, Qt::MouseButton button = Qt::LeftButton);
void mouse_up(QWidget* form, std::string_view control, QPoint pixels, Qt::MouseButton button = Qt::LeftButton);
void mouse_move(QWidget* form, std::string_view control, QPoint pixels, Qt::MouseButtons held = Qt::NoButton);
// A right click: down and up.
void right_click(QWidget* form, std::string_view control, QPoint pixels);

// List boxes.
QStringList list_items(QWidget* form, std::string_view list);
int selected_row(QWidget* form, std::string_view list);  // -1: none
QString tooltip_of(QWidget* form, std::string_view control);

// Multi-line text boxes: line and column of the caret (see text_area.h).
QPoint caret_line_column(QWidget* form, std::string_view box);  // x: line, y: column

// Timers: fires the named timer's tick now when it runs; false when stopped.
bool fire_timer(QObject* owner, std::string_view timer);
bool timer_running(QObject* owner, std::string_view timer);

// A pause clock that tests drive: it starts at `start` and each rest moves
// it on by the rest's length, after handling pending window events and
// running `during_rest` (when set) once per rest.
class ManualClock : public PauseClock {
 public:
  explicit ManualClock(std::chrono::system_clock::time_point start);
  std::chrono::system_clock::time_point now() const override { return now_; }
  void rest(std::chrono::milliseconds length) override;
  void advance(std::chrono::milliseconds length) { now_ += length; }
  int rests() const { return rests_; }
  std::function<void()> during_rest;

 private:
  std::chrono::system_clock::time_point now_;
  int rests_ = 0;
};

// A close request from the user (the close box, Alt+F4), as the window
// system sends it; true when the window accepted it (it is then hidden).
bool close_by_user(QWidget* window);

// The visible top-level windows named `name`.
int shown_windows(std::string_view name);

}  // namespace zadkit::platform::window::testing

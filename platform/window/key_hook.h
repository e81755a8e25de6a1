#pragma once
// A dialog-wide key hook: every key-down inside a window, whichever of its
// controls has the focus, is shown to the hook before the control handles
// it. The hook may consume the key (return true); otherwise the control
// handles it as usual (a list still moves its selection with the arrows).
// Keys for a menu bar in its keyboard mode (it has the focus and an item lit
// after Alt was tapped) are not shown: there a letter opens a menu by its
// mnemonic and nothing else.
//
// Also here: watching a control's keyboard focus.
#include <QString>
#include <Qt>
#include <functional>

class QWidget;

namespace zadkit::platform::window {

struct KeyDown {
  int key = 0;  // Qt::Key; letters as Qt::Key_A to Qt::Key_Z whatever Shift or Caps Lock
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool auto_repeat = false;
};

// Shows every key-down that reaches `window` or one of its controls to `hook`
// first. A later call replaces the hook; an empty function removes it.
void set_key_hook(QWidget* window, std::function<bool(const KeyDown&)> hook);

// Runs `changed(true)` when `control` gains the keyboard focus and
// `changed(false)` when it loses it.
void watch_focus(QWidget* control, std::function<void(bool has_focus)> changed);

}  // namespace zadkit::platform::window

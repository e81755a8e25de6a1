#pragma once
// Items that a program adds to a window's system menu.
//
// On X11 and Wayland the window manager owns the menu of the title bar, and
// no program can add to it. The layer therefore gives each window a system
// menu of its own: a context menu that opens on a right click on any place of
// the window that no control takes for itself, or with the Menu key or
// Shift+F10 while the window has the focus (unless the control with the focus
// shows a menu of its own). The items and separators that a
// program adds go there, in the order added, with their command ids; the
// window manager's own entries (move, close...) stay in its title-bar menu.
#include <functional>
#include <string_view>

class QAction;
class QMenu;
class QWidget;

namespace zadkit::platform::window {

inline constexpr char kSystemMenuName[] = "system_menu";

// Appends an item (GBK caption, "&" for the mnemonic) with its command id.
QAction* add_system_menu_item(QWidget* window, std::string_view name, std::string_view gbk_caption, int id,
                              std::function<void()> action);
void add_system_menu_separator(QWidget* window);
// The window's system menu, or null when nothing was added.
QMenu* system_menu(QWidget* window);

}  // namespace zadkit::platform::window

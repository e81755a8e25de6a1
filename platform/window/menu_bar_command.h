#pragma once
// A command that stands in a window's menu bar itself: a menu without items
// whose click (or mnemonic, or shortcut) runs its action at once, as a menu
// such as "清空列表（&C）" does. It is a QAction named after the entry, like
// every menu item of menu.h, so that find_menu_item and the test helpers
// find it.
#include <string_view>

#include "platform/window/menu.h"

class QAction;
class QWidget;

namespace zadkit::platform::window {

// Puts the entry's command into the bar that add_menu_bar gave `form`, before
// the bar's menu named `before` (empty or unknown: at the end). Null when the
// form has no menu bar.
QAction* add_menu_bar_command(QWidget* form, const MenuEntry& entry, std::string_view before = {});

}  // namespace zadkit::platform::window

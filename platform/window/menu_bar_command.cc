/*
 * Adds a single action straight into a form's menu bar. The action comes from make_menu_action
 * with the form as both window and owner. It goes before the named bar menu when that menu is
 * found, and at the end otherwise.
 */
#include "platform/window/menu_bar_command.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace zadkit::platform::window {

QAction* add_menu_bar_command(QWidget* form, const MenuEntry& entry, std::string_view before) {
  QMenuBar* bar = menu_bar_of(form);
  if (bar == nullptr) return nullptr;
  QAction* action = make_menu_action(form, entry, form);
  QMenu* next = before.empty() ? nullptr : find_popup_menu(form, before);
  if (next != nullptr) {
    bar->insertAction(next->menuAction(), action);
  } else {
    bar->addAction(action);
  }
  return action;
}

}  // namespace zadkit::platform::window

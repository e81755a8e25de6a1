/*
 * Builds Qt menus from a flat table in which each entry's level gives the nesting. fill_menu walks
 * the table recursively: it takes every row deeper than the current level and returns the first
 * row it did not take, so the menu bar and pop-up menus share one pass. Each leaf becomes a
 * QAction from make_menu_action, which also registers the item's shortcut on the window.
 * add_menu_bar places the bar and a client widget in a vertical layout and grows the form by the
 * bar's height. client_area and menu_bar_of find those two again by the object names "client" and
 * "menu_bar".
 */
#include "platform/window/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

// The explicit length is needed because a string_view need not end in a null character.
QString qt_name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// Adds the entries of `table` from `row` on that lie deeper than `level` to
// `menu`, and returns the row after them.
size_t fill_menu(QWidget* window, QMenu* menu, const std::vector<MenuEntry>& table, size_t row, int level) {
  while (row < table.size() && table[row].level > level) {
    const MenuEntry& entry = table[row];
    bool has_children = row + 1 < table.size() && table[row + 1].level > entry.level;
    // A separator never opens a submenu; deeper rows after it are added to the same menu on later
    // passes.
    if (entry.separator) {
      menu->addSeparator();
      ++row;
    } else if (has_children) {
      QMenu* submenu = menu->addMenu(from_gbk(entry.caption));
      submenu->setObjectName(qt_name(entry.name));
      // A grayed submenu disables the action that opens it.
      submenu->menuAction()->setEnabled(!entry.grayed);
      row = fill_menu(window, submenu, table, row + 1, entry.level);
    } else {
      menu->addAction(make_menu_action(window, entry, menu));
      ++row;
    }
  }
  // This is the first row at `level` or shallower, or the table size once every row is taken.
  return row;
}

}  // namespace

QAction* make_menu_action(QWidget* window, const MenuEntry& entry, QObject* owner) {
  auto* action = new QAction(from_gbk(entry.caption), owner);  // owned by `owner`
  action->setObjectName(qt_name(entry.name));
  // find_menu_item matches the command id stored here.
  action->setData(entry.id);
  action->setEnabled(!entry.grayed);
  if (!entry.shortcut.empty()) {
    action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut), QKeySequence::PortableText));
    // Adding the action to the window, together with WindowShortcut context, makes the shortcut
    // fire anywhere in the window, even while its menu is closed.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);  // the shortcut works while the menu is closed
  }
  // The lambda holds its own copy of the std::function. Using `window` as context ends the
  // connection when the window is destroyed.
  if (entry.action) QObject::connect(action, &QAction::triggered, window, [run = entry.action] { run(); });
  return action;
}

MenuEntry menu(std::string name, std::string gbk_caption, bool hidden) {
  MenuEntry entry;
  entry.level = 0;
  entry.name = std::move(name);
  entry.caption = std::move(gbk_caption);
  entry.hidden = hidden;
  return entry;
}

// The level stays at its default of 1, an item of the last menu.
MenuEntry menu_item(std::string name, std::string gbk_caption, int id, std::string shortcut,
                    std::function<void()> action) {
  MenuEntry entry;
  entry.name = std::move(name);
  entry.caption = std::move(gbk_caption);
  entry.id = id;
  entry.shortcut = std::move(shortcut);
  entry.action = std::move(action);
  return entry;
}

MenuEntry menu_separator(int level) {
  MenuEntry entry;
  entry.level = level;
  entry.separator = true;
  return entry;
}

QWidget* add_menu_bar(QWidget* form, const std::vector<MenuEntry>& table, QWidget* client) {
  // The size is taken before the bar exists, so that the client area can keep exactly this size.
  QSize client_size = form->size();
  auto* bar = new QMenuBar(form);  // owned by the form
  bar->setObjectName("menu_bar");
  size_t row = 0;
  while (row < table.size()) {
    const MenuEntry& top = table[row];
    // Rows that come before the first level-0 row are skipped.
    if (top.level != 0) {  // items before the first menu have no menu to go in
      ++row;
      continue;
    }
    // The menu is parented to the form, not the bar, so a hidden menu still exists and findChild
    // on the form finds it.
    auto* menu = new QMenu(from_gbk(top.caption), form);  // owned by the form
    menu->setObjectName(qt_name(top.name));
    if (!top.hidden) bar->addMenu(menu)->setEnabled(!top.grayed);
    // Takes this menu's rows at level 1 and deeper; it stops at the next level-0 row, which the
    // outer loop then handles.
    row = fill_menu(form, menu, table, row + 1, 0);
  }
  if (!client) client = new QWidget(form);  // owned by the form
  // Also reparents a widget passed in by the caller.
  client->setParent(form);
  client->setObjectName("client");
  auto* layout = new QVBoxLayout(form);  // owned by the form
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->setMenuBar(bar);
  layout->addWidget(client);
  int bar_height = bar->sizeHint().height();
  // The minimum size keeps the layout from shrinking the client below the size the form had.
  client->setMinimumSize(client_size);
  // For example, a 465x200 form with a bar h pixels high becomes 465x(200+h).
  form->resize(client_size.width(), client_size.height() + bar_height);
  return client;
}

QWidget* client_area(QWidget* form) {
  if (!menu_bar_of(form)) return form;
  auto* client = form->findChild<QWidget*>("client", Qt::FindDirectChildrenOnly);
  return client ? client : form;
}

QMenuBar* menu_bar_of(QWidget* form) { return form->findChild<QMenuBar*>("menu_bar", Qt::FindDirectChildrenOnly); }

QMenu* add_popup_menu(QWidget* owner, std::string_view name, std::string_view gbk_caption,
                      const std::vector<MenuEntry>& items) {
  auto* menu = new QMenu(from_gbk(gbk_caption), owner);  // owned by `owner`
  menu->setObjectName(qt_name(name));
  // Starting at level 0 means the first level-0 row ends the menu; no rows after it are used.
  fill_menu(owner, menu, items, 0, 0);
  return menu;
}

// findChild searches recursively, so it finds both pop-up menus and the hidden menus of the bar.
QMenu* find_popup_menu(QWidget* owner, std::string_view name) { return owner->findChild<QMenu*>(qt_name(name)); }

void show_popup_menu(QMenu* menu, QWidget* widget, QPoint pixels) { menu->popup(widget->mapToGlobal(pixels)); }

QAction* find_menu_item(QWidget* form, int id) {
  for (QAction* action : form->findChildren<QAction*>()) {
    // Separators and submenu-opening actions are skipped, and id 0 never matches because it means
    // "no id".
    if (!action->isSeparator() && !action->menu() && action->data().toInt() == id && id != 0) return action;
  }
  return nullptr;
}

// Returns the first action found under `form` with this object name, searching recursively.
QAction* find_menu_item(QWidget* form, std::string_view name) { return form->findChild<QAction*>(qt_name(name)); }

}  // namespace zadkit::platform::window

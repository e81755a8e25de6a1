#pragma once
// Menus built from a table: a window's menu bar, menus that stay out of the
// bar to be shown as pop-up menus at a point, and the lookup of an item by its
// name or its command id.
//
// A table lists the entries in the order they appear. An entry of level 0 is a
// menu of the bar (or, when `hidden`, a pop-up menu kept out of the bar); the
// entries of level 1 that follow it are its items; entries of level 2 after a
// level-1 entry make that entry a submenu, and so on.
//
// Captions are GBK. "&" marks the mnemonic letter (underlined; Alt and the
// letter open a menu of the bar); "&&" shows one "&". A tab character starts
// the text shown at the right of the item, such as "打开(&O)\tO"; when the
// caption holds no tab and the entry has a shortcut, the shortcut's own text
// is shown there instead.
//
// Every item becomes a QAction named after the entry (objectName), with its
// command id in QAction::data(); a menu becomes a QMenu of that name. The
// shortcut of an item works anywhere in its window, also while its menu is
// closed or hidden. A grayed item is shown but cannot be chosen.
#include <QPoint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace zadkit::platform::window {

struct MenuEntry {
  int level = 1;            // 0: a menu of the bar; 1: an item of that menu; 2 and more: submenu items
  std::string name;         // objectName of the item or menu; may be empty
  std::string caption;      // GBK, with "&" and "\t" as above; ignored for separators
  int id = 0;               // command id; 0: none
  std::string shortcut;     // "Ctrl+F" and the like (QKeySequence's portable form); empty: none
  bool grayed = false;      // shown, never enabled by the layer
  bool separator = false;   // a separator line; only `level` counts
  bool hidden = false;      // level 0 only: a pop-up menu, not shown in the bar
  std::function<void()> action;  // run when the item is chosen (click, mnemonic, shortcut or trigger)
};

// A short way to write table rows.
MenuEntry menu(std::string name, std::string gbk_caption, bool hidden = false);
MenuEntry menu_item(std::string name, std::string gbk_caption, int id = 0, std::string shortcut = {},
                    std::function<void()> action = {});
MenuEntry menu_separator(int level = 1);

// Builds the menu bar of `form` from the table and returns the client area:
// a widget below the bar, named "client", in which the form's controls are
// placed (twips and pixels count from the client area's top left). The form
// grows by the bar's height, so that the client area keeps the size that
// setup_form gave the form; call it after setup_form. Hidden menus of the
// table become pop-up menus owned by the form.
//
// A program that paints its client area itself passes its own widget as
// `client` (the form takes it over); otherwise a plain one is made.
QWidget* add_menu_bar(QWidget* form, const std::vector<MenuEntry>& table, QWidget* client = nullptr);

// The client area that add_menu_bar made for `form`, or `form` itself when it
// has no menu bar.
QWidget* client_area(QWidget* form);

// The menu bar of `form`, or null.
QMenuBar* menu_bar_of(QWidget* form);

// The QAction of one item (not a separator or submenu), owned by `owner`, as
// every menu item, bar command and system menu item is made: its name,
// command id, grayed state, shortcut (working anywhere in `window`) and
// action.
QAction* make_menu_action(QWidget* window, const MenuEntry& entry, QObject* owner);

// A pop-up menu of `owner` built from the table's level-1 (and deeper)
// entries, outside any bar; `name` names the QMenu.
QMenu* add_popup_menu(QWidget* owner, std::string_view name, std::string_view gbk_caption,
                      const std::vector<MenuEntry>& items);

// A pop-up menu (from add_popup_menu or a hidden menu of a bar) by name.
QMenu* find_popup_menu(QWidget* owner, std::string_view name);

// Shows `menu` at `pixels` relative to `widget` and returns at once; the
// chosen item's action runs when it is chosen.
void show_popup_menu(QMenu* menu, QWidget* widget, QPoint pixels);

// The item of `form`'s menus (bar, pop-up menus and system menu) with this
// command id or name, or null.
QAction* find_menu_item(QWidget* form, int id);
QAction* find_menu_item(QWidget* form, std::string_view name);

}  // namespace zadkit::platform::window

#include "platform/window/system_menu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "platform/window/menu.h"

namespace zadkit::platform::window {
namespace {

// Opens the window's system menu on a context-menu request that no control
// took for itself (they travel up to the window). Shift+F10 that no control
// took asks for one as the Menu key does: at the control with the focus,
// which may show a menu of its own.
class SystemMenuOpener : public QObject {
 public:
  SystemMenuOpener(QWidget* window, QMenu* menu) : QObject(menu), window_(window), menu_(menu) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && is_shift_f10(static_cast<QKeyEvent*>(event))) {
      ask_from_focus();
      return true;
    }
    if (event->type() != QEvent::ContextMenu) return false;
    menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }

 private:
  static bool is_shift_f10(const QKeyEvent* key) {
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
  }

  void ask_from_focus() {
    QWidget* focus = window_->focusWidget() ? window_->focusWidget() : window_;
    const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &request);
  }

  QWidget* window_;
  QMenu* menu_;
};

QMenu* make_system_menu(QWidget* window) {
  if (QMenu* menu = system_menu(window)) return menu;
  auto* menu = new QMenu(window);  // owned by the window
  menu->setObjectName(kSystemMenuName);
  window->setContextMenuPolicy(Qt::DefaultContextMenu);
  new SystemMenuOpener(window, menu);  // owned by the menu
  return menu;
}

}  // namespace

QAction* add_system_menu_item(QWidget* window, std::string_view name, std::string_view gbk_caption, int id,
                              std::function<void()> action) {
  QMenu* menu = make_system_menu(window);
  QAction* item =
      make_menu_action(window, menu_item(std::string(name), std::string(gbk_caption), id, {}, std::move(action)), menu);
  menu->addAction(item);
  return item;
}

void add_system_menu_separator(QWidget* window) { make_system_menu(window)->addSeparator(); }

QMenu* system_menu(QWidget* window) {
  return window->findChild<QMenu*>(kSystemMenuName, Qt::FindDirectChildrenOnly);
}

}  // namespace zadkit::platform::window

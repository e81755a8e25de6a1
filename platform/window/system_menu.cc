#include "platform/window/system_menu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

// Opens the window's system menu on a context-menu request that no control
// took for itself (they travel up to the window).
class SystemMenuOpener : public QObject {
 public:
  SystemMenuOpener(QWidget* window, QMenu* menu) : QObject(menu), menu_(menu) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }

 private:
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
  QAction* item = menu->addAction(from_gbk(gbk_caption));
  item->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  item->setData(id);
  if (action) QObject::connect(item, &QAction::triggered, window, [run = std::move(action)] { run(); });
  return item;
}

void add_system_menu_separator(QWidget* window) { make_system_menu(window)->addSeparator(); }

QMenu* system_menu(QWidget* window) {
  return window->findChild<QMenu*>(kSystemMenuName, Qt::FindDirectChildrenOnly);
}

}  // namespace zadkit::platform::window

#include "platform/window/menu_bar_command.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "platform/window/form.h"

namespace zadkit::platform::window {

QAction* add_menu_bar_command(QWidget* form, const MenuEntry& entry, std::string_view before) {
  QMenuBar* bar = menu_bar_of(form);
  if (bar == nullptr) return nullptr;
  auto* action = new QAction(from_gbk(entry.caption), form);  // owned by the form
  action->setObjectName(QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
  action->setData(entry.id);
  action->setEnabled(!entry.grayed);
  if (!entry.shortcut.empty()) {
    action->setShortcut(QKeySequence(QString::fromStdString(entry.shortcut), QKeySequence::PortableText));
    action->setShortcutContext(Qt::WindowShortcut);
    form->addAction(action);  // the shortcut works while the bar has no focus
  }
  if (entry.action) QObject::connect(action, &QAction::triggered, form, [run = entry.action] { run(); });
  QMenu* next = before.empty() ? nullptr : find_popup_menu(form, before);
  if (next != nullptr) {
    bar->insertAction(next->menuAction(), action);
  } else {
    bar->addAction(action);
  }
  return action;
}

}  // namespace zadkit::platform::window

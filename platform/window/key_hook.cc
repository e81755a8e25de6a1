#include "platform/window/key_hook.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace zadkit::platform::window {
namespace {

// One filter on the application sees every key press; it hands those meant
// for a hooked window to its hook once, when they reach the control that
// has the window's focus (or the window itself when no control has it), not
// again while they travel up to the parents.
class KeyHooks : public QObject {
 public:
  static KeyHooks& instance() {
    static auto* hooks = new KeyHooks;  // lives as long as the application
    return *hooks;
  }

  void set(QWidget* window, std::function<bool(const KeyDown&)> hook) {
    std::erase_if(hooks_, [window](const Hook& h) { return !h.window || h.window == window; });
    if (hook) hooks_.push_back({window, std::move(hook)});
    if (!installed_ && QCoreApplication::instance()) {
      QCoreApplication::instance()->installEventFilter(this);
      installed_ = true;
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    // A menu bar that has the focus with an item lit (after Alt was tapped) is
    // in its keyboard mode: its letters open its menus, and no command of
    // the window runs.
    if (auto* bar = qobject_cast<QMenuBar*>(widget); bar != nullptr && bar->activeAction() != nullptr) return false;
    for (const Hook& h : hooks_) {
      if (!h.window || !(h.window == widget || h.window->isAncestorOf(widget))) continue;
      QWidget* focus = h.window->focusWidget();
      bool first_receiver = focus ? widget == focus : widget == h.window.data();
      if (!first_receiver) continue;
      auto* key = static_cast<QKeyEvent*>(event);
      KeyDown down{key->key(), key->modifiers(), key->text(), key->isAutoRepeat()};
      return h.hook(down);
    }
    return false;
  }

 private:
  struct Hook {
    QPointer<QWidget> window;
    std::function<bool(const KeyDown&)> hook;
  };
  std::vector<Hook> hooks_;
  bool installed_ = false;
};

class FocusWatch : public QObject {
 public:
  FocusWatch(QWidget* control, std::function<void(bool)> changed) : QObject(control), changed_(std::move(changed)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusIn) changed_(true);
    if (event->type() == QEvent::FocusOut) changed_(false);
    return false;
  }

 private:
  std::function<void(bool)> changed_;
};

}  // namespace

void set_key_hook(QWidget* window, std::function<bool(const KeyDown&)> hook) {
  KeyHooks::instance().set(window, std::move(hook));
}

void watch_focus(QWidget* control, std::function<void(bool has_focus)> changed) {
  new FocusWatch(control, std::move(changed));  // owned by the control
}

}  // namespace zadkit::platform::window

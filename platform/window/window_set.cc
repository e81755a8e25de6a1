#include "platform/window/window_set.h"

#include <QApplication>
#include <QCloseEvent>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zadkit::platform::window {
namespace {

constexpr char kGuardName[] = "close_guard";

// Stands in front of a window's close handling: asks the question, lets the
// window handle the close itself, and reports an accepted close.
class CloseGuard : public QObject {
 public:
  explicit CloseGuard(QWidget* window) : QObject(window) {
    setObjectName(kGuardName);
    window->installEventFilter(this);
  }

  std::function<bool(CloseBy)> may_close;
  std::vector<std::function<void()>> closed;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close || delivering_) return false;
    if (may_close && !may_close(event->spontaneous() ? CloseBy::kUser : CloseBy::kProgram)) {
      event->ignore();
      return true;
    }
    // The window's own handling, then the verdict it gave.
    delivering_ = true;
    QCoreApplication::sendEvent(watched, event);
    delivering_ = false;
    if (event->isAccepted()) {
      auto callbacks = closed;  // a callback may change the list
      for (const auto& callback : callbacks) callback();
    }
    return true;
  }

 private:
  bool delivering_ = false;
};

// Whether `owner` is a Qt parent of `window`, at any depth and across
// windows (QWidget::isAncestorOf stops at a window's edge).
bool owned_by(const QObject* window, const QObject* owner) {
  for (const QObject* parent = window->parent(); parent != nullptr; parent = parent->parent()) {
    if (parent == owner) return true;
  }
  return false;
}

CloseGuard* guard_of(QWidget* window) {
  if (auto* guard = window->findChild<CloseGuard*>(kGuardName, Qt::FindDirectChildrenOnly)) return guard;
  return new CloseGuard(window);  // owned by the window
}

}  // namespace

void intercept_close(QWidget* window, std::function<bool()> may_close, std::function<void()> closed) {
  std::function<bool(CloseBy)> ask;
  if (may_close) ask = [may = std::move(may_close)](CloseBy) { return may(); };
  intercept_close(window, std::move(ask), std::move(closed));
}

void intercept_close(QWidget* window, std::function<bool(CloseBy)> may_close, std::function<void()> closed) {
  CloseGuard* guard = guard_of(window);
  guard->may_close = std::move(may_close);
  if (closed) guard->closed.push_back(std::move(closed));
}

WindowSet::WindowSet() : exit_handler_([](int code) { QCoreApplication::exit(code); }) {}

WindowSet::~WindowSet() {
  for (auto& [name, entry] : entries_) delete entry.window.data();
}

void WindowSet::add(std::string name, Factory make) {
  auto [entry, added] = entries_.try_emplace(std::move(name));
  if (!added) {
    std::fprintf(stderr, "internal error: the window \"%s\" is registered twice\n", entry->first.c_str());
    std::abort();
  }
  entry->second.make = std::move(make);
}

WindowSet::Entry* WindowSet::entry(std::string_view name) {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

const WindowSet::Entry* WindowSet::entry(std::string_view name) const {
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

QWidget* WindowSet::touch(std::string_view name) {
  Entry* found = entry(name);
  if (!found) return nullptr;
  if (!found->window) {
    std::unique_ptr<QWidget> made = found->make();
    if (!made) return nullptr;
    QWidget* window = made.release();  // owned by the set from here on
    found->window = window;
    guard_of(window)->closed.push_back([this, window] { forget(window); });
  }
  return found->window;
}

QWidget* WindowSet::show(std::string_view name) {
  QWidget* window = touch(name);
  if (!window) return nullptr;
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

void WindowSet::hide(std::string_view name) {
  QWidget* window = find(name);
  if (!window) return;
  window->hide();
  if (window_gone_) window_gone_();
}

bool WindowSet::close(std::string_view name) {
  QWidget* window = find(name);
  if (!window) return true;
  window->close();
  return find(name) == nullptr;
}

void WindowSet::discard(std::string_view name) {
  if (QWidget* window = find(name)) forget(window);
}

QWidget* WindowSet::find(std::string_view name) const {
  const Entry* found = entry(name);
  return found ? found->window.data() : nullptr;
}

// The window, and the windows it owns, are gone for the set at once; Qt
// deletes them once the current event (perhaps the click that closed it) is
// over.
void WindowSet::forget(const QWidget* window) {
  for (auto& [name, entry] : entries_) {
    if (!entry.window || (entry.window != window && !owned_by(entry.window, window))) continue;
    QWidget* gone = entry.window.data();
    entry.window = nullptr;
    gone->hide();
    gone->deleteLater();
  }
  if (window_gone_) window_gone_();
}

void WindowSet::end_program(int exit_code) {
  for (auto& [name, entry] : entries_) {
    if (entry.window) forget(entry.window);
  }
  for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
  ended_ = true;
  if (exit_handler_) exit_handler_(exit_code);
}

}  // namespace zadkit::platform::window

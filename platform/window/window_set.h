#pragma once
// Modeless windows created on first touch, and interception of close requests.
//
// A program registers each of its windows by name with a factory. touch()
// creates the window if it does not exist yet (its constructor is the load
// step); show() also makes it visible and brings it to the front; close()
// asks the window to close and, when it closes, discards it, so that the next
// touch or show creates it anew with its first texts. A window closed by the
// user (close box, the window manager's menu, Alt+F4) is discarded the same
// way. The set owns its windows and deletes them when it discards them (a
// window may still name an owner window as its Qt parent). A window whose
// owner is discarded goes with it, at once: it is not left behind its owner
// for the moment until Qt deletes both.
//
// Close interception: intercept_close() gives a window a question that runs
// for every request to close it, from the user or from the program; when it
// answers false the window stays open. Qt's closeEvent of the window still
// runs after a true answer (and may refuse, too).
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zadkit::platform::window {

// Runs `may_close` for every request to close `window`; false keeps it open.
// A later call replaces the question. `closed` (optional) runs once the
// window has accepted a close.
void intercept_close(QWidget* window, std::function<bool()> may_close, std::function<void()> closed = {});

// Who asked for a close: the user through the window system (close box,
// Alt+F4, the window manager's menu, the end of the session) or the program.
enum class CloseBy { kUser, kProgram };
// The same, with a question that is told who asked (a window without a close
// box may refuse the user and still let the program close it).
void intercept_close(QWidget* window, std::function<bool(CloseBy)> may_close, std::function<void()> closed = {});

class WindowSet {
 public:
  using Factory = std::function<std::unique_ptr<QWidget>()>;

  WindowSet();
  ~WindowSet();  // discards the windows still there
  WindowSet(const WindowSet&) = delete;
  WindowSet& operator=(const WindowSet&) = delete;

  // Registers a window by name. Each name is registered once: a second
  // registration would replace the first without a word, so it is a bug in
  // the program and aborts it, naming the window.
  void add(std::string name, Factory make);

  QWidget* touch(std::string_view name);  // created if needed, not shown
  QWidget* show(std::string_view name);   // created if needed, shown, raised and activated
  void hide(std::string_view name);       // hidden, kept with its contents
  // A close request (interception runs); true when the window is gone now
  // (also when it did not exist).
  bool close(std::string_view name);
  // Discards the window without asking anything.
  void discard(std::string_view name);
  QWidget* find(std::string_view name) const;  // null while it does not exist

  template <class Window>
  Window* touch_as(std::string_view name) { return dynamic_cast<Window*>(touch(name)); }
  template <class Window>
  Window* find_as(std::string_view name) const { return dynamic_cast<Window*>(find(name)); }

  // Ends the program at once: every window of the set is discarded without a
  // question, every other top-level window is hidden, and the event loop is
  // told to end with `exit_code` (the handler below, QCoreApplication::exit
  // by default). It returns to its caller, which should return at once; the
  // program ends when the event loop next gets control.
  void end_program(int exit_code = 0);
  bool ended() const { return ended_; }
  void set_exit_handler(std::function<void(int)> handler) { exit_handler_ = std::move(handler); }

  // Runs each time a window of the set was discarded (closed by anyone) or
  // hidden, once the set has let go of it: for a program that ends when its
  // last window is gone.
  void set_window_gone_handler(std::function<void()> handler) { window_gone_ = std::move(handler); }

 private:
  struct Entry {
    Factory make;
    QPointer<QWidget> window;
  };
  Entry* entry(std::string_view name);
  const Entry* entry(std::string_view name) const;
  void forget(const QWidget* window);

  std::map<std::string, Entry, std::less<>> entries_;
  std::function<void(int)> exit_handler_;
  std::function<void()> window_gone_;
  bool ended_ = false;
};

}  // namespace zadkit::platform::window

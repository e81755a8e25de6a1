#pragma once
// The whole main() of a window program: the application with its start-up,
// the real dialogs, the main window shown, and the event loop.
#include <QApplication>
#include <memory>
#include <string_view>

#include "platform/window/application.h"
#include "platform/window/qt_dialogs.h"

namespace zadkit::platform::window {

// A window program up to its main window shown, before the event loop: what
// run_window_program() starts, and what the start benchmark times.
// `MainWindow` takes the dialog interface in its constructor.
template <typename MainWindow>
class WindowProgram {
 public:
  // `argc` must outlive the program, as QApplication requires.
  WindowProgram(int& argc, char** argv, std::string_view gbk_title) : app_(argc, argv) {
    start_application(app_, gbk_title);
    window_ = std::make_unique<MainWindow>(dialogs_);
    window_->show();
  }

  MainWindow& window() { return *window_; }
  int exec() { return QApplication::exec(); }

 private:
  QApplication app_;
  QtDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;
};

template <typename MainWindow>
int run_window_program(int argc, char** argv, std::string_view gbk_title) {
  WindowProgram<MainWindow> program(argc, argv, gbk_title);
  return program.exec();
}

}  // namespace zadkit::platform::window

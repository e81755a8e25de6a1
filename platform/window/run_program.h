#pragma once
// The whole main() of a window program: the application with its start-up,
// the real dialogs, the main window shown, and the event loop.
#include <QApplication>
#include <string_view>

#include "platform/window/application.h"
#include "platform/window/qt_dialogs.h"

namespace zadkit::platform::window {

// `MainWindow` takes the dialog interface in its constructor.
template <typename MainWindow>
int run_window_program(int argc, char** argv, std::string_view gbk_title) {
  QApplication app(argc, argv);
  start_application(app, gbk_title);
  QtDialogs dialogs;
  MainWindow window(dialogs);
  window.show();
  return app.exec();
}

}  // namespace zadkit::platform::window

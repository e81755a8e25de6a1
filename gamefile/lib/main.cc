// LIB: cuts game libraries out of game files and extracts single resources.
#include <QApplication>

#include "gamefile/lib/lib_window.h"
#include "platform/window/application.h"
#include "platform/window/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zadkit::window::start_application(app, "LIB");
  zadkit::window::QtDialogs dialogs;
  zadkit::libtool::LibWindow window(dialogs);
  window.show();
  return app.exec();
}

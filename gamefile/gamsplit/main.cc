// Gamsplit: cuts the game library out of a game file.
#include <QApplication>

#include "gamefile/gamsplit/gamsplit_window.h"
#include "platform/window/application.h"
#include "platform/window/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zadkit::window::start_application(app, "Gamsplit");
  zadkit::window::QtDialogs dialogs;
  zadkit::gamsplit::GamsplitWindow window(dialogs);
  window.show();
  return app.exec();
}

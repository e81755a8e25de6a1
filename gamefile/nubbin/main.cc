// Nubbin: builds device packages for other device models.
#include <QApplication>

#include "gamefile/nubbin/nubbin_window.h"
#include "platform/window/application.h"
#include "platform/window/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zadkit::window::start_application(app, "Nubbin");
  zadkit::window::QtDialogs dialogs;
  zadkit::nubbin::NubbinWindow window(dialogs);
  window.show();
  return app.exec();
}

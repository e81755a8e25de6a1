// Titlesmith: rewrites the display name of a .bda device package.
#include <QApplication>

#include "gamefile/titlesmith/titlesmith_window.h"
#include "platform/window/application.h"
#include "platform/window/qt_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zadkit::window::start_application(app, "Titlesmith");
  zadkit::window::QtDialogs dialogs;
  zadkit::titlesmith::TitlesmithWindow window(dialogs);
  window.show();
  return app.exec();
}

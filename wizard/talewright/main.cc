// Talewright: the script wizard and editor. Given a script file, it opens the
// editor on it; without one, it shows its start page.
#include <QApplication>
#include <filesystem>

#include "platform/window/application.h"
#include "platform/window/picture.h"
#include "platform/window/qt_dialogs.h"
#include "wizard/talewright/talewright.h"
#include "wizard/talewright/wizard_pages.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zadkit::platform::window::start_application(app, zadkit::wizard::kProgramTitle);
  // The editor's title is the length caption alone: with an empty display
  // name the window system adds nothing after the titles.
  QApplication::setApplicationDisplayName(QString());
  // The program itself decides when it ends (talewright.h).
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(zadkit::platform::window::program_icon('T', QColor(61, 125, 222)));
  zadkit::platform::window::QtDialogs dialogs;
  zadkit::wizard::Talewright program(dialogs);
  if (argc > 1) {
    program.state().script_path = std::filesystem::absolute(argv[1]);
    program.state().opened_existing = true;
    program.open_editor();
  } else {
    program.windows().show(zadkit::wizard::kChooseWindow);
  }
  return QApplication::exec();
}

// Talewright: the script wizard and editor. Given a script file, it opens the
// editor on it; without one, it shows its start page.
#include <QApplication>
#include <filesystem>
#include <optional>

#include "platform/window/qt_dialogs.h"
#include "wizard/talewright/talewright.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zadkit::talewright::set_up_application(app);
  zadkit::platform::window::QtDialogs dialogs;
  zadkit::talewright::Talewright program(dialogs);
  program.start(argc > 1 ? std::optional<std::filesystem::path>(argv[1]) : std::nullopt);
  return QApplication::exec();
}

// Titlesmith: rewrites the display name of a .bda device package.
#include "gamefile/titlesmith/titlesmith_window.h"
#include "platform/window/run_program.h"

int main(int argc, char** argv) {
  return zadkit::platform::window::run_window_program<zadkit::titlesmith::TitlesmithWindow>(argc, argv, "Titlesmith");
}

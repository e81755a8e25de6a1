// LIB: cuts game libraries out of game files and extracts single resources.
#include "gamefile/lib/lib_window.h"
#include "platform/window/run_program.h"

int main(int argc, char** argv) {
  return zadkit::platform::window::run_window_program<zadkit::lib::LibWindow>(argc, argv, "LIB");
}

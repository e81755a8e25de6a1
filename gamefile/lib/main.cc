// LIB: cuts game libraries out of game files and extracts single resources.
#include "gamefile/lib/lib_window.h"
#include "platform/window/run_program.h"

int main(int argc, char** argv) {
  return zadkit::window::run_window_program<zadkit::libtool::LibWindow>(argc, argv, "LIB");
}

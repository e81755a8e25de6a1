// Gamsplit: cuts the game library out of a game file.
#include "gamefile/gamsplit/gamsplit_window.h"
#include "platform/window/run_program.h"

int main(int argc, char** argv) {
  return zadkit::platform::window::run_window_program<zadkit::gamsplit::GamsplitWindow>(argc, argv, "Gamsplit");
}

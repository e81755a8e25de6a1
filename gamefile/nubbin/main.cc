// Nubbin: builds device packages for other device models.
#include "gamefile/nubbin/nubbin_window.h"
#include "platform/window/run_program.h"

int main(int argc, char** argv) {
  return zadkit::platform::window::run_window_program<zadkit::nubbin::NubbinWindow>(argc, argv, "Nubbin");
}

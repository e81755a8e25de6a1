// Batchsmith: writes and runs the batch file that compiles and stamps a list of scripts.
#include "batch/batchsmith/batchsmith_window.h"
#include "platform/window/run_program.h"

int main(int argc, char** argv) {
  return zadkit::platform::window::run_window_program<zadkit::batchsmith::BatchsmithWindow>(argc, argv, "Batchsmith");
}

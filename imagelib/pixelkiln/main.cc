// Pixelkiln: keeps BMP pictures in an image resource library and converts it
// into device image libraries.
#include "imagelib/pixelkiln/library_dialog.h"
#include "platform/window/run_program.h"

int main(int argc, char** argv) {
  return zadkit::platform::window::run_window_program<zadkit::pixelkiln::LibraryDialog>(argc, argv, "Pixelkiln");
}

// Starts a window program as its main() does (run_window_program) and prints
// the wall clock (ns since the epoch) at the end of its main window's first
// paint, so that the caller times the whole start from the moment it ran the
// program: process start, libraries, fonts and the window.
//
// Built once per window program (BENCH_HEADER, BENCH_WINDOW, BENCH_TITLE) and
// once as the baseline without them: a minimal QMainWindow with one label.
#include <QLabel>
#include <QMainWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/first_paint.h"
#include "platform/window/dialogs.h"
#include "platform/window/run_program.h"
#ifdef BENCH_HEADER
#include BENCH_HEADER
#endif

namespace {

// The least a window program shows: a main window with one label. The label
// is Chinese, as every window of the toolkit is, so that both sides load the
// same fonts.
class MinimalWindow : public QMainWindow {
 public:
  explicit MinimalWindow(zadkit::platform::window::Dialogs&) {
    setCentralWidget(new QLabel(QString::fromUtf8("游戏脚本"), this));
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
#ifdef BENCH_WINDOW
  zadkit::platform::window::WindowProgram<BENCH_WINDOW> program(argc, argv, BENCH_TITLE);
#else
  zadkit::platform::window::WindowProgram<MinimalWindow> program(argc, argv, "bench");
#endif
  zadkit::bench::wait_for_first_paint(&program.window());
  auto now = std::chrono::system_clock::now().time_since_epoch();
  std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  return 0;
}

// Starts a window program as its main() does and prints the wall clock (ns
// since the epoch) at the end of its first window's first paint, so that the
// caller can time the whole start from the moment it ran the program:
// Talewright to its start page, or Titlesmith to its window.
#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/first_paint.h"
#include "platform/window/application.h"
#include "platform/window/qt_dialogs.h"
#ifdef BENCH_TALEWRIGHT
#include "wizard/talewright/talewright.h"
#else
#include "gamefile/titlesmith/titlesmith_window.h"
#endif

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  zadkit::platform::window::QtDialogs dialogs;
#ifdef BENCH_TALEWRIGHT
  zadkit::talewright::set_up_application(app);
  zadkit::talewright::Talewright program(dialogs);
  program.start(std::nullopt);
  QWidget* window = program.windows().find(zadkit::talewright::kChooseWindow);
#else
  zadkit::platform::window::start_application(app, "Titlesmith");
  zadkit::titlesmith::TitlesmithWindow main_window(dialogs);
  QWidget* window = &main_window;
  window->show();
#endif
  zadkit::bench::wait_for_first_paint(window);
  auto now = std::chrono::system_clock::now().time_since_epoch();
  std::printf("%lld\n", static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
  return 0;
}

// Times a window from the start of its program to the end of its first
// paint, on the offscreen platform: `window_bench bare` shows a bare QWidget,
// `window_bench gallery` the window layer's gallery (every service of the
// layer in one window). Prints two lines:
//   cold MS   from the start of main() (application start-up included) to the
//             end of the first window's first paint;
//   warm MS   building and showing a second copy, to the end of its first paint.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>

#include "bench/first_paint.h"
#include "platform/window/application.h"
#include "platform/window/testing/gallery.h"

namespace {

// Builds and shows a window and returns once it and its controls have painted.
std::unique_ptr<QWidget> show_and_paint(const std::function<std::unique_ptr<QWidget>()>& build) {
  std::unique_ptr<QWidget> window = build();
  window->show();
  zadkit::bench::wait_for_first_paint(window.get());
  return window;
}

double milliseconds(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) / 1e6; }

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer clock;
  clock.start();
  std::string_view which = argc > 1 ? argv[1] : "";
  std::function<std::unique_ptr<QWidget>()> build;
  if (which == "bare") {
    build = [] {
      auto widget = std::make_unique<QWidget>();
      widget->resize(635, 460);
      return widget;
    };
  } else if (which == "gallery") {
    build = [] { return std::make_unique<zadkit::platform::window::testing::Gallery>(); };
  } else {
    std::fprintf(stderr, "usage: window_bench bare|gallery\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  zadkit::platform::window::start_application(app, "bench");
  auto first = show_and_paint(build);
  std::printf("cold %.3f\n", milliseconds(clock));
  clock.restart();
  auto second = show_and_paint(build);
  std::printf("warm %.3f\n", milliseconds(clock));
  return 0;
}

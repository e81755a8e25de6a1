#pragma once
// Waiting for a shown window's first paint, for the benchmarks that time a
// window from its start to the moment a person would see it.
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace zadkit::bench {

// Notes when the window has painted for the first time.
class FirstPaint : public QObject {
 public:
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// Returns once the shown `window` and its controls have painted.
inline void wait_for_first_paint(QWidget* window) {
  FirstPaint watch;
  window->installEventFilter(&watch);
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();  // the controls' paints that follow the window's
  window->removeEventFilter(&watch);
}

}  // namespace zadkit::bench

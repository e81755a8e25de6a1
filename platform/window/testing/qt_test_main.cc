// main() of the window tests: a QApplication on the offscreen platform (unless
// the caller chose another) with the Chinese translation, then every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/window/application.h"

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  zadkit::platform::window::start_application(app, "zadkit");
  return RUN_ALL_TESTS();
}

#pragma once
// The frame of Talewright's window tests: the program over scripted dialogs,
// its notes file in a temporary folder, a manual clock for its rests, and its
// end noted instead of taken.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <string_view>

#include "platform/testing/testing.h"
#include "platform/window/pause.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "wizard/talewright/talewright.h"

namespace zadkit::talewright::testing {

inline QString u(const char* utf8) { return QString::fromUtf8(utf8); }

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "data");
    program.session().places().notes_file = dir / "data" / "note.dat";
    program.windows().set_exit_handler([this](int) { ended = true; });
  }
  void TearDown() override { EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front(); }

  // The window when it exists and is shown, else null.
  QWidget* shown(std::string_view name) {
    QWidget* window = program.windows().find(name);
    return window != nullptr && window->isVisible() ? window : nullptr;
  }
  // Answers the question `window` (kQuitWindow or kSaveWindow) with `button`
  // from inside the pause that waits for it.
  void answer_with(std::string_view window, const char* button) {
    clock.during_rest = [this, window, button] {
      if (QWidget* question = shown(window)) platform::window::testing::click(question, button);
    };
  }

  zadkit::testing::TempDir dir;
  platform::window::ScriptedDialogs dialogs;
  Talewright program{dialogs};
  bool ended = false;
  platform::window::testing::ManualClock clock{std::chrono::system_clock::time_point{} + std::chrono::hours(12)};
  platform::window::ScopedPauseClock use_clock{clock};
};

}  // namespace zadkit::talewright::testing

#pragma once
// Starting a program hidden in a folder and waiting for its end by polling
// whether it still runs, and waits that keep the windows alive.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zadkit::window {

enum class WaitStyle {
  kBlockWindows,      // the windows are not served while the program runs
  kKeepWindowsAlive,  // window events are handled between the polls
};

struct HiddenRunResult {
  bool started = false;
  int exit_code = -1;  // valid when started; 128 + signal when a signal ended it
  std::string error;   // why it did not start
};

inline constexpr std::chrono::milliseconds kHiddenRunPoll{200};

// Starts `program` with `args`, its current folder `folder`, detached and with
// its standard streams on the null device, then tests every `poll` whether it
// still runs (an ended program is reaped, never seen as running).
HiddenRunResult run_hidden_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& folder, WaitStyle style,
                                    std::chrono::milliseconds poll = kHiddenRunPoll);

// Handles window events until `duration` has passed, resting between passes.
void wait_keeping_windows_alive(std::chrono::milliseconds duration);

// Handles window events until `done` gives true, testing it every `poll`.
void wait_until_keeping_windows_alive(const std::function<bool()>& done, std::chrono::milliseconds poll);

}  // namespace zadkit::window

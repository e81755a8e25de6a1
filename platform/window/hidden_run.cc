/*
 * Starts a program hidden and polls until it has ended, resting between polls either by sleeping
 * outright or by serving the application's window events so that windows keep responding. The two
 * wait helpers reuse the same rest in its event-serving style. The result reports whether the
 * program started, why it did not, and its exit code.
 */
#include "platform/window/hidden_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <thread>

#include "platform/process.h"

namespace zadkit::window {
namespace {

// One rest of `length`: handling window events meanwhile, or not.
void rest(std::chrono::milliseconds length, WaitStyle style) {
  // Without an application object there is no event queue to serve, so a plain sleep is the only
  // way to rest.
  if (style == WaitStyle::kBlockWindows || !QCoreApplication::instance()) {
    std::this_thread::sleep_for(length);
    return;
  }
  auto end = std::chrono::steady_clock::now() + length;
  for (;;) {
    // Each pass serves events for at most 20 ms. The sleep after it is capped at 10 ms and never
    // reaches past `end`, so events keep being served until the rest is over.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto now = std::chrono::steady_clock::now();
    if (now >= end) break;
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(10)));
  }
}

}  // namespace

HiddenRunResult run_hidden_and_wait(const std::filesystem::path& program, const std::vector<std::string>& args,
                                    const std::filesystem::path& folder, WaitStyle style,
                                    std::chrono::milliseconds poll) {
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  HiddenRunResult result;
  // When the start fails, `result.error` holds the reason and `started` stays false.
  auto child = platform::start_process(argv, platform::StartOptions::hidden(folder), &result.error);
  if (!child) return result;
  result.started = true;
  while (child->running()) rest(poll, style);
  // An exit code that cannot be read is reported as 255.
  result.exit_code = child->exit_code().value_or(255);
  return result;
}

void wait_keeping_windows_alive(std::chrono::milliseconds duration) { rest(duration, WaitStyle::kKeepWindowsAlive); }

void wait_until_keeping_windows_alive(const std::function<bool()>& done, std::chrono::milliseconds poll) {
  while (!done()) rest(poll, WaitStyle::kKeepWindowsAlive);
}

}  // namespace zadkit::window

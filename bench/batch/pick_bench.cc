// Times Batchsmith's pick of a whole folder ("选择整个文件夹中的文件") of
// 2,500 and of 5,000 scripts, offscreen, from the menu item to the list
// painted with every item in it.
//   pick_bench WORK-FOLDER RUNS
// Picks the two in turns, RUNS pairs, and prints the median time of each
// size and the median of the per-pair ratios (bench/pairs.h); exit 1 when 5,000 take over 300 ms or twice the scripts take over
// 2.5 times as long (a pick that is not linear: quadratic work takes four
// times as long).
#include <QApplication>
#include <QAction>
#include <QElapsedTimer>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "batch/batchsmith/batchsmith_window.h"
#include "bench/pairs.h"
#include "bench/first_paint.h"
#include "platform/window/application.h"
#include "platform/window/menu.h"
#include "platform/window/scripted_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace window = zadkit::platform::window;

constexpr double kGoalMs = 300;
constexpr double kLinearRatio = 2.5;

// A folder of `count` scripts named as an author names them, in no order.
fs::path script_folder(const fs::path& work, int count) {
  fs::path folder = work / std::to_string(count);
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    const int n = (i * 7919) % count;  // a shuffled order of creation
    std::ofstream(folder / (std::to_string(n / 100 + 1) + "-" + std::to_string(n % 100) + "@scene.txt"))
        << "SAY 1 hi\r\n";
  }
  return folder;
}

// One pick into a fresh window, in milliseconds.
double time_pick(const fs::path& folder, int count) {
  window::ScriptedDialogs dialogs;
  zadkit::batchsmith::BatchsmithWindow form(dialogs);
  form.show();
  zadkit::bench::wait_for_first_paint(&form);
  dialogs.choose_folder(folder);
  QElapsedTimer clock;
  clock.start();
  window::find_menu_item(&form, "menu1_folder")->trigger();
  QCoreApplication::processEvents();  // the list laid out and painted
  const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  if (form.findChild<QListWidget*>("List1")->count() != count) {
    std::fprintf(stderr, "the list does not hold the %d scripts\n", count);
    std::exit(1);
  }
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pick_bench WORK-FOLDER RUNS\n");
    return 2;
  }
  const fs::path work = argv[1];
  const int runs = std::max(1, std::atoi(argv[2]));
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  window::start_application(app, "Batchsmith");

  // Both sizes in turns: the linear check is the median of the per-pair
  // ratios 5,000 to 2,500.
  const fs::path small = script_folder(work, 2500);
  const fs::path large = script_folder(work, 5000);
  std::vector<zadkit::bench::Pair> pairs;
  for (int i = 0; i < runs; ++i) {
    const double large_ms = time_pick(large, 5000);
    pairs.push_back({large_ms, time_pick(small, 2500)});
  }
  const zadkit::bench::PairMedians medians = zadkit::bench::medians_of_pairs(pairs);
  const bool ok = medians.a <= kGoalMs && medians.ratio <= kLinearRatio;
  std::printf("picking a folder, %d pairs of runs, medians\n", runs);
  std::printf("2,500 scripts   %8.1f ms\n", medians.b);
  std::printf("5,000 scripts   %8.1f ms   goal %.0f ms\n", medians.a, kGoalMs);
  std::printf("median ratio 5,000 to 2,500   %5.2fx   goal %.1fx (linear: 2x)%s\n", medians.ratio, kLinearRatio,
              ok ? "" : "  OVER GOAL");
  return ok ? 0 : 1;
}

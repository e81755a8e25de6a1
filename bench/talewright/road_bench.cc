// Times Talewright's compile road offscreen, as the author uses it: the
// editor opened on a copy of a script, "完  成", and the time from the click on
// "是" to the report page being shown. Then the same script compiled and
// stamped by starting test and stamphead directly, one after the other, as a
// person runs them by hand. The two run in turns, `runs` pairs; prints the
// median milliseconds of each and the median of the per-pair ratios:
// "road hand ratio".
//
// Usage: talewright_road_bench SCRIPT TOOLKIT_FOLDER [runs]
#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bench/pairs.h"
#include "platform/process.h"
#include "platform/window/qt_dialogs.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/talewright.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using zadkit::talewright::Talewright;

double milliseconds(Clock::duration length) { return std::chrono::duration<double, std::milli>(length).count(); }

// Notes the moment a window of a name is shown.
class ShowWatch : public QObject {
 public:
  explicit ShowWatch(QString name) : name_(std::move(name)) {}
  std::optional<Clock::time_point> shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && !shown && watched->objectName() == name_) shown = Clock::now();
    return false;
  }

 private:
  QString name_;
};

void click(QWidget* window, const char* button) {
  if (auto* found = window->findChild<QAbstractButton*>(button)) found->click();
}

// Answers the save question "是" as soon as it shows, and notes when.
void answer_yes_when_asked(Talewright& program, std::optional<Clock::time_point>& answered) {
  QTimer::singleShot(1, [&program, &answered] {
    QWidget* save = program.windows().find(zadkit::talewright::kSaveWindow);
    if (save == nullptr || !save->isVisible()) {
      answer_yes_when_asked(program, answered);
      return;
    }
    answered = Clock::now();
    click(save, "Command1");
  });
}

// One road from "是" to the report page, on a fresh copy of the script.
std::optional<double> road_once(const fs::path& script, const fs::path& toolkit, const fs::path& work) {
  fs::create_directories(work);
  const fs::path copy = work / script.filename();
  fs::copy_file(script, copy, fs::copy_options::overwrite_existing);
  zadkit::wizard::Places places;
  places.notes_file = work / "note.dat";
  places.toolkit_folder = toolkit;
  places.interpreter = toolkit / "batchrun";
  zadkit::platform::window::QtDialogs dialogs;
  Talewright program(dialogs, places);
  program.session().open_script(copy);
  zadkit::talewright::EditorWindow* editor = program.open_editor();
  ShowWatch report(QString::fromLatin1(zadkit::talewright::kReportWindow.data(),
                                       static_cast<int>(zadkit::talewright::kReportWindow.size())));
  qApp->installEventFilter(&report);
  std::optional<Clock::time_point> answered;
  answer_yes_when_asked(program, answered);
  click(editor, "Command4");
  qApp->removeEventFilter(&report);
  if (!answered || !report.shown) return std::nullopt;
  return milliseconds(*report.shown - *answered);
}

// test and stamphead started one after the other in the script's folder.
std::optional<double> by_hand_once(const fs::path& script, const fs::path& toolkit, const fs::path& work) {
  fs::create_directories(work / "gut");
  const fs::path copy = work / script.filename();
  fs::copy_file(script, copy, fs::copy_options::overwrite_existing);
  const std::string stem = copy.stem().string();
  zadkit::platform::StartOptions options;
  options.working_folder = work;
  options.output = zadkit::platform::Redirect::null();
  const auto began = Clock::now();
  for (const auto& argv : {std::vector<std::string>{(toolkit / "test").string(), copy.filename().string()},
                           std::vector<std::string>{(toolkit / "stamphead").string(), stem + ".gut",
                                                    "gut/" + stem + ".gut", "1", "1", "启动脚本"}}) {
    std::string error;
    auto child = zadkit::platform::start_process(argv, options, &error);
    if (!child || child->wait() != 0) return std::nullopt;
  }
  return milliseconds(Clock::now() - began);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: talewright_road_bench SCRIPT TOOLKIT_FOLDER [runs]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  zadkit::talewright::set_up_application(app);
  const fs::path script = fs::absolute(argv[1]);
  const fs::path toolkit = fs::absolute(argv[2]);
  const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
  std::string pattern = (fs::temp_directory_path() / "road_bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  const fs::path work = pattern;

  std::vector<zadkit::bench::Pair> pairs;
  int status = 0;
  for (int run = 0; run < runs; ++run) {
    std::optional<double> road = road_once(script, toolkit, work / ("road" + std::to_string(run)));
    std::optional<double> hand = by_hand_once(script, toolkit, work / ("hand" + std::to_string(run)));
    if (!road || !hand) {
      std::fprintf(stderr, "run %d: the road or the programs did not finish\n", run);
      status = 1;
      break;
    }
    pairs.push_back({*road, *hand});
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  if (status != 0) return status;
  const zadkit::bench::PairMedians medians = zadkit::bench::medians_of_pairs(pairs);
  std::printf("%.2f %.2f %.2f\n", medians.a, medians.b, medians.ratio);
  return 0;
}

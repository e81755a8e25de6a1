// The compile road's windows: the road itself, started by the editor's
// "完  成", and the report page step5 that shows its outcome.
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <chrono>
#include <memory>

#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/window/form.h"
#include "platform/window/pause.h"
#include "platform/window/text_area.h"
#include "wizard/compile_report.h"
#include "wizard/compile_road.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/notice_window.h"
#include "wizard/talewright/talewright.h"
#include "wizard/talewright/wizard_pages.h"

namespace zadkit::wizard {
namespace {
using platform::gbk;

// The folder of the road's batch files and logs; nullopt with a message when
// it cannot be made.
std::optional<std::filesystem::path> drive_root(TalewrightState& state, std::string* error) {
  if (state.drive_root) return state.drive_root;
  std::string reason;
  state.drive_root = platform::private_folder(&reason);
  if (!state.drive_root && error) *error = gbk("无法创建存放编译日志的文件夹：") + reason;
  return state.drive_root;
}

class ReportPage : public QWidget {
 public:
  explicit ReportPage(Talewright& program) : program_(program) {
    setup_page(this, kReportWindow);
    add_banner(this, "Label1", gbk("脚本编译"), "Label2", gbk("查看脚本编译的结果。"));
    platform::window::add_label(this, "Label3", gbk("脚本文件编译日志："), QRect(360, 1200, 6000, 255));
    auto* report = platform::window::add_text_area(this, "Text1", "", QRect(360, 1500, 8805, 3300),
                                                   platform::window::ScrollBars::kVertical);
    QLabel* hint = platform::window::add_label(this, "Label4",
                                               gbk("如果一切正常，请单击“下一步”，如果您对此有疑问，请单击“上一步”。"),
                                               QRect(360, 4920, 8805, 500));
    hint->setWordWrap(true);
    auto* back = add_row_button(this, "cmdback", gbk("上 一 步"), Artwork::kBack, 2);
    auto* next = add_row_button(this, "Command1", gbk("下 一 步"), Artwork::kNext, 1);
    auto* quit = add_row_button(this, "Command2", gbk("退    出"), Artwork::kQuit, 0);

    std::string error;
    root_ = drive_root(program_.state(), &error).value_or(std::filesystem::path());
    // Without the folder there are no logs to read: both sections show an empty line.
    report->set_text_gbk(root_.empty() ? report_text(std::nullopt, std::nullopt, date_text(), time_text())
                                       : load_report(root_, date_text(), time_text()));

    connect(back, &QToolButton::clicked, this, [this] {
      leave();
      program_.windows().show(kEditorWindow);
      program_.windows().close(kReportWindow);
    });
    connect(next, &QToolButton::clicked, this, [this] {
      leave();
      program_.windows().close(kEditorWindow);
      program_.windows().show(kFinishWindow);
      program_.windows().close(kReportWindow);
    });
    connect(quit, &QToolButton::clicked, this, [this] {
      leave();
      program_.end_program();
    });
  }
  ~ReportPage() override { leave(); }

 private:
  // However the page is left, the logs go with it, before anything else can
  // start a new road.
  void leave() {
    if (!root_.empty()) delete_logs(root_);
    root_.clear();
  }

  Talewright& program_;
  std::filesystem::path root_;
};

// The editor's controls that the road disables while it compiles.
void enable_editor(EditorWindow* editor, bool enabled) {
  for (const char* name : {"Command1", "Command4", "Text1", "Text2", "tv1"}) {
    if (QWidget* control = editor->findChild<QWidget*>(QString::fromLatin1(name))) control->setEnabled(enabled);
  }
}

RoadWaits road_waits() {
  return {[](double seconds) { platform::window::pause_seconds(seconds); },
          [](double seconds) {
            platform::window::pause_clock().rest(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
          },
          0.05, 60};
}

void compile_and_report(Talewright& program, EditorWindow* editor, const RoadPlan& plan) {
  QPointer<EditorWindow> alive(editor);
  program.state().answers.notice_kind = NoticeKind::kInformation;
  NoticeWindow* notice = program.touch_notice();
  notice->set_text(gbk("正在编译，请稍候..."));
  program.windows().show(kNoticeWindow);
  notice->stop_timer();
  enable_editor(editor, false);

  run_compile(plan, road_waits());
  if (program.windows().ended()) return;
  if (alive) {
    enable_editor(alive, true);
    alive->refresh_length_caption();
  }
  program.windows().close(kNoticeWindow);
  program.windows().show(kReportWindow);
  delete_intermediates(plan);
  program.windows().hide(kEditorWindow);
}

}  // namespace

void compile_road(Talewright& program) {
  TalewrightState& state = program.state();
  EditorWindow* editor = program.editor();
  if (state.road_running || editor == nullptr) return;  // a second click while the question is open
  state.road_running = true;
  QPointer<EditorWindow> alive(editor);
  auto finished = [&state] { state.road_running = false; };

  SaveOutcome saved = save_script(state.script_path, editor->script_box()->text_gbk());
  if (!saved.saved) {
    program.dialogs().message(editor, saved.message, std::string(kProgramTitle), platform::window::Icon::kExclamation);
    return finished();
  }
  state.script_saved = true;
  // A path that cannot go into a batch line is refused before anything runs.
  std::string error;
  std::optional<RoadPlan> plan;
  if (auto root = drive_root(state, &error)) {
    plan = plan_road({state.script_path, state.toolkit_folder, *root, state.interpreter}, &error);
  }
  if (!plan) {
    program.dialogs().message(editor, error, std::string(kProgramTitle), platform::window::Icon::kExclamation);
    return finished();
  }

  AnswerCode answer = program.ask(kSaveWindow);
  if (program.windows().ended() || !alive) return finished();
  if (answer != AnswerCode::kYes) {
    program.windows().show(kFinishWindow);
    program.windows().hide(kEditorWindow);
    return finished();
  }
  compile_and_report(program, alive, *plan);
  finished();
}

void add_report_page(Talewright& program) {
  program.windows().add(std::string(kReportWindow), [&program] { return std::make_unique<ReportPage>(program); });
}

}  // namespace zadkit::wizard

// The compile road's windows: the road itself, started by the editor's
// "完  成", and the report page step5 that shows its outcome.
#include <QLabel>
#include <QToolButton>
#include <chrono>
#include <memory>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/pause.h"
#include "platform/window/text_area.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/messages.h"
#include "wizard/talewright/notice_window.h"
#include "wizard/talewright/talewright.h"
#include "wizard/talewright/wizard_pages.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using wizard::AnswerCode;
using wizard::Page;
using wizard::RoadStart;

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
    report->set_text_gbk(program_.session().report(date_text(), time_text()));

    connect(back, &QToolButton::clicked, this, [this] {
      leave();
      // The editor comes back as it was, without loading anything.
      program_.windows().show(window_of(wizard::Session::back(Page::kReport)));
      program_.windows().close(kReportWindow);
    });
    connect(next, &QToolButton::clicked, this, [this] {
      leave();
      // The editor goes, its changed notes written; notes that cannot be
      // saved keep it, hidden, until the program's end asks about them.
      EditorWindow* editor = program_.editor();
      if (editor == nullptr || editor->write_changed_notes()) program_.windows().close(kEditorWindow);
      program_.windows().show(window_of(wizard::Session::next(Page::kReport)));
      program_.windows().close(kReportWindow);
    });
    connect(quit, &QToolButton::clicked, this, [this] {
      leave();
      program_.end_program();
    });
  }
  // However the page is left, the road's folder goes with it, before
  // anything else can start a new road.
  ~ReportPage() override { leave(); }

 private:
  // Once only: a page discarded later than it was left must not take the
  // folder of a road that began since.
  void leave() {
    if (left_) return;
    left_ = true;
    program_.session().leave_report();
  }

  Talewright& program_;
  bool left_ = false;
};

// The road waits for each command's end, keeping the windows alive: the
// notice shows and a close request is heard while the programs run.
wizard::RoadWaits road_waits() {
  wizard::RoadWaits waits;
  waits.until_ended = [](platform::ChildProcess& command, std::chrono::milliseconds limit) {
    return platform::window::wait_for_end(command, limit);
  };
  return waits;
}

void compile_and_report(Talewright& program, EditorWindow* editor) {
  program.show_notice(wizard::NoticeKind::kInformation, gbk("正在编译，请稍候..."))->stop_timer();
  editor->set_busy(true);

  const Page report = program.session().compile(road_waits());
  if (program.windows().ended()) {
    program.session().finish_road();
    return;
  }
  if (program.editor() == editor) {
    editor->set_busy(false);
    editor->refresh_length_caption();
  }
  program.windows().close(kNoticeWindow);
  program.windows().show(window_of(report));
  program.windows().hide(kEditorWindow);
  program.session().finish_road();
}

// Saves the editor's text and plans the road. Where the text cannot go into
// its file (a file the editor could not read, a failed save), the author is
// told why and may save it as another file.
RoadStart save_for_road(Talewright& program, EditorWindow* editor, const std::string& text) {
  RoadStart start = program.session().start_road(text);
  while (start.outcome == RoadStart::Outcome::kNotLoaded || start.outcome == RoadStart::Outcome::kSaveFailed) {
    program.warn(editor, road_start_message(program.session().script_path(), start));
    platform::window::FileDialogRequest request = script_file_request(platform::window::FileDialogKind::kSave);
    request.folder = program.session().script_path().parent_path();
    platform::window::FileDialogResult chosen = program.dialogs().file_dialog(editor, request);
    if (!chosen.accepted || chosen.files.empty()) return start;
    start = program.session().start_road_as(chosen.files.front(), text);
  }
  return start;
}

}  // namespace

void compile_road(Talewright& program) {
  EditorWindow* editor = program.editor();
  if (editor == nullptr) return;
  // The question of a road under way, or the quit question, comes to the front.
  if (program.bring_open_question_forward() || program.session().road_under_way()) return;
  // A text that GBK cannot hold is not saved at all: nothing in it is replaced.
  std::optional<std::string> text = editor->script_box()->text_gbk();
  if (!text) {
    program.warn(editor, script_not_gbk_message(*editor->script_box()->first_outside_gbk()));
    return;
  }
  RoadStart start = save_for_road(program, editor, *text);
  switch (start.outcome) {
    case RoadStart::Outcome::kUnderWay:   // a second click while the question is open
    case RoadStart::Outcome::kNotLoaded:  // told already; the author chose no other file
    case RoadStart::Outcome::kSaveFailed:
      return;
    case RoadStart::Outcome::kNoLogFolder:
    case RoadStart::Outcome::kPlanRefused:
      program.warn(editor, road_start_message(program.session().script_path(), start));
      return;
    case RoadStart::Outcome::kAsk:
      break;
  }
  AnswerCode answer = program.ask(kSaveWindow);
  // The author closed the editor, and its question with it: the road ends there.
  if (program.windows().ended() || program.editor() != editor) {
    program.session().decline_road();
    return;
  }
  if (answer != AnswerCode::kYes) {
    program.windows().show(window_of(program.session().decline_road()));
    program.windows().hide(kEditorWindow);
    return;
  }
  compile_and_report(program, editor);
}

void add_report_page(Talewright& program) {
  program.windows().add(std::string(kReportWindow), [&program] { return std::make_unique<ReportPage>(program); });
}

}  // namespace zadkit::talewright

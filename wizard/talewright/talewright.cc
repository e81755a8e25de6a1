#include "wizard/talewright/talewright.h"

#include <QApplication>
#include <QTimer>
#include <memory>

#include "platform/window/pause.h"
#include "wizard/talewright/caption_dialog.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/notice_window.h"
#include "wizard/talewright/wizard_pages.h"

namespace zadkit::wizard {

Talewright::Talewright(platform::window::Dialogs& dialogs) : dialogs_(dialogs) {
  AnswerCodes& answers = state_.answers;
  windows_.add(std::string(kNoticeWindow), [this] {
    return std::make_unique<NoticeWindow>(state_.answers.notice_kind, [this] { windows_.close(kNoticeWindow); });
  });
  windows_.add(std::string(kQuitWindow),
               [&answers] { return std::make_unique<QuestionWindow>(kQuitWindow, quit_question(), answers.quit_answer); });
  windows_.add(std::string(kSaveWindow),
               [&answers] { return std::make_unique<QuestionWindow>(kSaveWindow, save_question(), answers.save_answer); });
  // The editor's "完  成" starts the compile road.
  windows_.add(std::string(kEditorWindow), [this] {
    auto editor = std::make_unique<EditorWindow>(*this);
    editor->on_finish = [this] { compile_road(*this); };
    return editor;
  });
  windows_.add(std::string(kCaptionWindow), [this] { return std::make_unique<CaptionDialog>(*this); });
  add_wizard_windows(*this);
}

NoticeWindow* Talewright::touch_notice() { return windows_.touch_as<NoticeWindow>(kNoticeWindow); }

AnswerCode& Talewright::answer_of(std::string_view window) {
  return window == kSaveWindow ? state_.answers.save_answer : state_.answers.quit_answer;
}

AnswerCode Talewright::ask(std::string_view window) {
  AnswerCode& code = answer_of(window);
  code = AnswerCode::kWaiting;
  windows_.show(window);
  // The answer arrives through a click that one of the pauses lets through.
  while (code == AnswerCode::kWaiting && !windows_.ended()) platform::window::pause_seconds(1);
  windows_.close(window);
  return code == AnswerCode::kWaiting ? AnswerCode::kNo : code;
}

EditorWindow* Talewright::open_editor() {
  windows_.close(kEditorWindow);
  return dynamic_cast<EditorWindow*>(windows_.show(kEditorWindow));
}

EditorWindow* Talewright::editor() { return windows_.find_as<EditorWindow>(kEditorWindow); }

void Talewright::show_caption_dialog() { windows_.show(kCaptionWindow); }

void Talewright::write_notes_file(std::string_view notes, QWidget* owner) {
  if (auto message = write_notes(state_.notes_file, notes)) {
    dialogs_.message(owner, *message, std::string(kProgramTitle), platform::window::Icon::kExclamation);
  }
}

void Talewright::end_program() { windows_.end_program(); }

void Talewright::end_when_no_window_is_open() {
  // Checked after the current event, once the closing window is gone.
  QTimer::singleShot(0, &checks_, [this] {
    if (windows_.ended()) return;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible()) return;
    }
    end_program();
  });
}

}  // namespace zadkit::wizard

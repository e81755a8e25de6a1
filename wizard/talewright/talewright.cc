/*
 * Runs the Talewright program object: it maps each wizard page to its window name, prepares the Qt
 * application, and fills the window set with factories for the notice, the two questions, the
 * editor, the caption dialog and the wizard pages. Navigation goes through start and go, which
 * send the editor page to open_editor and every other page straight to the set. The window
 * factories and ask share the session's answer codes: a question window writes its answer into the
 * code that ask polls. Ending runs through end_program, which first settles the editor's notes,
 * and a deferred check ends the program once no top-level widget is visible.
 */
#include "wizard/talewright/talewright.h"

#include <QApplication>
#include <QTimer>
#include <memory>
#include <utility>

#include "platform/window/application.h"
#include "platform/window/pause.h"
#include "platform/window/picture.h"
#include "platform/window/text_area.h"
#include "wizard/talewright/artwork.h"
#include "wizard/talewright/caption_dialog.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/messages.h"
#include "wizard/talewright/notice_window.h"
#include "wizard/talewright/wizard_pages.h"

namespace zadkit::talewright {
using wizard::AnswerCode;
using wizard::Page;

// Only the eight pages in the switch have windows; the return after it covers a value outside the
// enum by falling back to the start page.
std::string_view window_of(Page page) {
  switch (page) {
    case Page::kChoose:
      return kChooseWindow;
    case Page::kWelcome:
      return kWelcomeWindow;
    case Page::kScene:
      return kSceneWindow;
    case Page::kEvents:
      return kEventWindow;
    case Page::kLead:
      return kLeadWindow;
    case Page::kEditor:
      return kEditorWindow;
    case Page::kReport:
      return kReportWindow;
    case Page::kFinish:
      return kFinishWindow;
  }
  return kChooseWindow;
}

void set_up_application(QApplication& app) {
  platform::window::start_application(app, wizard::kProgramTitle);
  // The editor's title is the length caption alone: with an empty display
  // name the window system adds nothing after the titles.
  QApplication::setApplicationDisplayName(QString());
  // With Qt's own quit turned off, the only ends are end_program and the deferred check set up in
  // end_when_no_window_is_open.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(platform::window::program_icon('T', kBlue));
}

// The factories capture this and a reference into session_, so they stay valid for as long as the
// object lives; copying is deleted, so no copy can hold references into another object.
Talewright::Talewright(platform::window::Dialogs& dialogs, wizard::Places places)
    : dialogs_(dialogs), session_(std::move(places)) {
  wizard::AnswerCodes& answers = session_.answers();
  windows_.add(std::string(kNoticeWindow), [this] {
    // The notice's picture is fixed from notice_kind when the window is created, which is why
    // show_notice sets the kind before it touches the notice.
    return std::make_unique<NoticeWindow>(session_.answers().notice_kind, [this] { windows_.close(kNoticeWindow); });
  });
  // The editor asks both questions; they stay above it.
  windows_.add(std::string(kQuitWindow), [this, &answers] {
    // The answer code is passed by reference, so the question window writes into the same
    // AnswerCode that ask reads back through answer_of.
    return std::make_unique<QuestionWindow>(editor(), kQuitWindow, wizard::quit_question(), answers.quit_answer);
  });
  windows_.add(std::string(kSaveWindow), [this, &answers] {
    return std::make_unique<QuestionWindow>(editor(), kSaveWindow, wizard::save_question(), answers.save_answer);
  });
  // The editor's "完  成" starts the compile road.
  windows_.add(std::string(kEditorWindow), [this] {
    auto editor = std::make_unique<EditorWindow>(*this);
    editor->on_finish = [this] { compile_road(*this); };
    return editor;
  });
  windows_.add(std::string(kCaptionWindow), [this] { return std::make_unique<CaptionDialog>(*this); });
  add_wizard_windows(*this);
  // Every window that leaves the set triggers the deferred check for whether any window is still
  // shown.
  windows_.set_window_gone_handler([this] { end_when_no_window_is_open(); });
}

void Talewright::start(const std::optional<std::filesystem::path>& script) {
  Page first = session_.start(script);
  if (first == Page::kEditor) {
    open_editor();
  } else {
    windows_.show(window_of(first));
  }
}

// The target is shown before the source closes, so a window is already visible by the time the
// source's departure sets off the check for open windows.
void Talewright::go(Page from, Page to) {
  if (to == Page::kEditor) {
    open_editor();
  } else {
    windows_.show(window_of(to));
  }
  windows_.close(window_of(from));
}

NoticeWindow* Talewright::touch_notice() { return windows_.touch_as<NoticeWindow>(kNoticeWindow); }

NoticeWindow* Talewright::show_notice(wizard::NoticeKind kind, std::string_view gbk_text) {
  // Setting the kind comes first: only a notice created by touch_notice picks it up, and one that
  // already exists keeps its old picture.
  session_.answers().notice_kind = kind;
  NoticeWindow* notice = touch_notice();
  notice->set_text(gbk_text);
  // In front, without taking the keyboard from the window the author types in.
  notice->show();
  // raise without activateWindow brings the notice to the front but leaves keyboard focus where it
  // was.
  notice->raise();
  return notice;
}

AnswerCode& Talewright::answer_of(std::string_view window) {
  // Any name other than kSaveWindow maps to the quit answer, so callers must pass one of the two
  // question names.
  return window == kSaveWindow ? session_.answers().save_answer : session_.answers().quit_answer;
}

// The loop stops on an answer, on the end of the program, or when the window is gone from the set.
// If the editor closes and takes the question with it, find returns null and the code is still
// kWaiting, so the result is kNo.
AnswerCode Talewright::ask(std::string_view window) {
  AnswerCode& code = answer_of(window);
  code = AnswerCode::kWaiting;
  windows_.show(window);
  // The answer arrives through a click that one of the rests lets through,
  // and is acted on at once. A question that went with its owner answers
  // nothing.
  while (code == AnswerCode::kWaiting && !windows_.ended() && windows_.find(window)) {
    platform::window::pause_clock().rest(platform::window::kPauseRest);
  }
  windows_.close(window);
  return code == AnswerCode::kWaiting ? AnswerCode::kNo : code;
}

bool Talewright::bring_open_question_forward() {
  // The save question is checked before the quit question. A question window that exists but is
  // hidden does not count as open.
  for (std::string_view question : {kSaveWindow, kQuitWindow}) {
    QWidget* window = windows_.find(question);
    if (window != nullptr && window->isVisible()) {
      windows_.show(question);
      return true;
    }
  }
  return false;
}

EditorWindow* Talewright::open_editor() {
  std::optional<QString> unsaved_notes;
  // If the old editor's changed notes cannot be written, its text is copied out before the window
  // is discarded, so the close below cannot lose it.
  if (EditorWindow* earlier = editor(); earlier != nullptr && !earlier->write_changed_notes()) {
    unsaved_notes = earlier->notes_box()->text();
    windows_.discard(kEditorWindow);
  }
  windows_.close(kEditorWindow);
  auto* opened = dynamic_cast<EditorWindow*>(windows_.show(kEditorWindow));
  // The copied notes are handed over only when show yields an EditorWindow; if the cast fails they
  // are dropped.
  if (opened != nullptr && unsaved_notes) opened->carry_unsaved_notes(*unsaved_notes);
  return opened;
}

EditorWindow* Talewright::editor() { return windows_.find_as<EditorWindow>(kEditorWindow); }

void Talewright::show_caption_dialog() { windows_.show(kCaptionWindow); }

void Talewright::warn(QWidget* owner, std::string gbk_text) {
  dialogs_.message(owner, std::move(gbk_text), std::string(wizard::kProgramTitle),
                   platform::window::Icon::kExclamation);
}

void Talewright::write_notes_file(std::string_view notes, QWidget* owner) {
  const std::optional<std::filesystem::path>& file = session_.places().notes_file;
  std::string reason;
  if (!wizard::write_notes(file, notes, &reason)) {
    // The failure message carries the notes themselves, so the text can still be recovered.
    warn(owner, notes_message(file, reason, notes));
  }
}

bool Talewright::settle_notes(EditorWindow* editor) {
  std::string why;
  if (editor->write_changed_notes(&why)) return true;
  // The default button is kNo, so a bare Enter keeps the author at the notes rather than throwing
  // them away.
  platform::window::Answer answer = dialogs_.message_box(
      editor, {quit_without_notes_question(why), std::string(wizard::kProgramTitle),
               platform::window::Icon::kQuestion, platform::window::Buttons::kYesNo, platform::window::Answer::kNo});
  if (answer == platform::window::Answer::kYes) {
    editor->leave_notes_unsaved();
    return true;
  }
  back_to_notes(editor);
  return false;
}

void Talewright::back_to_notes(EditorWindow* editor) {
  // The page that led out (a report, the finish page, a page of a new pass)
  // goes; the editor is the page again.
  for (Page page : {Page::kChoose, Page::kWelcome, Page::kScene, Page::kEvents, Page::kLead, Page::kReport,
                    Page::kFinish}) {
    windows_.close(window_of(page));
  }
  windows_.show(kEditorWindow);
  editor->notes_box()->setFocus();
}

void Talewright::end_program() {
  // A second call after the set has ended does nothing. A false result from settle_notes cancels
  // the end and leaves the author at the notes.
  if (windows_.ended()) return;
  if (EditorWindow* open = editor(); open != nullptr && !settle_notes(open)) return;
  windows_.end_program();
}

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

}  // namespace zadkit::talewright

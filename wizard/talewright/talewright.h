#pragma once
// Talewright, the program: its session (wizard/session.h), its modeless
// windows (each created on first touch, discarded when closed), its notice
// and its two Yes/No questions, and the rule that the program ends when a
// close leaves none of its windows open.
#include <QApplication>
#include <QObject>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/dialogs.h"
#include "platform/window/window_set.h"
#include "wizard/session.h"

namespace zadkit::talewright {

class NoticeWindow;
class EditorWindow;

// The names of the windows in the set.
inline constexpr std::string_view kNoticeWindow = "frmerr";
inline constexpr std::string_view kQuitWindow = "quit";
inline constexpr std::string_view kSaveWindow = "save";
inline constexpr std::string_view kEditorWindow = "editstep";
inline constexpr std::string_view kCaptionWindow = "formadd";
inline constexpr std::string_view kChooseWindow = "choose";
inline constexpr std::string_view kWelcomeWindow = "welcome";
inline constexpr std::string_view kAboutWindow = "about";
inline constexpr std::string_view kSceneWindow = "step1";
inline constexpr std::string_view kEventWindow = "step2";
inline constexpr std::string_view kNpcDialog = "addNPC";
inline constexpr std::string_view kBoxDialog = "addbox";
inline constexpr std::string_view kLinkDialog = "addlink";
inline constexpr std::string_view kLeadWindow = "step3";
inline constexpr std::string_view kReportWindow = "step5";
inline constexpr std::string_view kFinishWindow = "finish";

// The window that shows a page.
std::string_view window_of(wizard::Page page);

// The application as Talewright runs in it: its title and icon, window
// titles without the program's name added, and no end of the program when
// the last window closes (Talewright decides that itself).
void set_up_application(QApplication& app);

class Talewright {
 public:
  explicit Talewright(platform::window::Dialogs& dialogs, wizard::Places places = {});
  Talewright(const Talewright&) = delete;
  Talewright& operator=(const Talewright&) = delete;

  wizard::Session& session() { return session_; }
  platform::window::Dialogs& dialogs() { return dialogs_; }
  platform::window::WindowSet& windows() { return windows_; }

  // Shows the first window: the editor on `script` when the program was
  // started with one, else the start page.
  void start(const std::optional<std::filesystem::path>& script);
  // Shows the page `to` and closes the page `from` whose button led there;
  // the editor shown this way opens anew on the session's script.
  void go(wizard::Page from, wizard::Page to);

  // The notice frmerr, created now (with the picture of the current notice
  // kind) if it is not there yet.
  NoticeWindow* touch_notice();
  // Shows the notice with a text (GBK): the kind of the next notice := `kind`,
  // then the notice touched (a notice still there keeps its picture), given the
  // text and shown in front, the active window and its focus left as they are.
  NoticeWindow* show_notice(wizard::NoticeKind kind, std::string_view gbk_text);

  // Asks the question of `window` (kQuitWindow or kSaveWindow): its answer
  // code := kWaiting, the window shown, short rests that keep the windows
  // alive while the code waits, the window closed as soon as it is answered.
  // Gives the code (kNo when the program ended meanwhile).
  wizard::AnswerCode ask(std::string_view window);

  // One question at a time: when a question (kQuitWindow or kSaveWindow) is
  // open, it is brought to the front and true returned; a button that would
  // ask another question then does nothing else.
  bool bring_open_question_forward();

  // Opens the editor for the session's script; an editor that is still
  // there (hidden) is closed first as a close request closes it, and notes
  // in it that could not be saved go on in the new one.
  EditorWindow* open_editor();
  EditorWindow* editor();  // null when it is not open

  // The caption dialog, brought forward with its texts when it is open.
  void show_caption_dialog();

  // Shows a message (GBK) above `owner` under the program's title, with the
  // exclamation mark: what the author is told when something was refused or
  // failed.
  void warn(QWidget* owner, std::string gbk_text);

  // Writes the notes pad's text to note.dat; a failure is shown in a message
  // that holds the notes.
  void write_notes_file(std::string_view notes, QWidget* owner);

  // Before `editor` goes: its changed notes are written. Notes that GBK
  // cannot hold ask whether to quit without them; true when they are written
  // or left as the author chose, false when the author went back to them
  // (the editor is then the page shown, the focus in its notes).
  bool settle_notes(EditorWindow* editor);

  // Ends the program at once. The one thing it asks first: an editor's
  // changed notes are written (hidden editor or not), and notes that cannot
  // be saved ask whether to quit without them; the author's "否" keeps the
  // program, back at the notes.
  void end_program();
  // Ends the program, after the current event, when no window of it is shown.
  void end_when_no_window_is_open();

 private:
  wizard::AnswerCode& answer_of(std::string_view window);
  // The editor shown as the one page, the focus in its notes.
  void back_to_notes(EditorWindow* editor);

  platform::window::Dialogs& dialogs_;
  wizard::Session session_;
  platform::window::WindowSet windows_;
  QObject checks_;  // the context of the checks after a close
};

}  // namespace zadkit::talewright

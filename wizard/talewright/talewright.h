#pragma once
// Talewright, the program: the state its windows share, its modeless windows
// (each created on first touch, discarded when closed), its notice and its
// two Yes/No questions, and the rule that the program ends when a close
// leaves none of its windows open.
#include <QObject>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/interpreter/launch.h"
#include "platform/paths.h"
#include "platform/window/dialogs.h"
#include "platform/window/window_set.h"
#include "wizard/editor_text.h"
#include "wizard/notice.h"
#include "wizard/script_buffers.h"

namespace zadkit::wizard {

class NoticeWindow;
class EditorWindow;

// The names of the windows in the set.
inline constexpr std::string_view kNoticeWindow = "frmerr";
inline constexpr std::string_view kQuitWindow = "quit";
inline constexpr std::string_view kSaveWindow = "save";
inline constexpr std::string_view kEditorWindow = "editstep";
inline constexpr std::string_view kCaptionWindow = "formadd";

struct TalewrightState {
  std::filesystem::path script_path;  // the script file the editor shows and the compile road writes
  bool opened_existing = false;       // the editor shows the file rather than the wizard's text
  bool script_saved = false;          // the script was written; stays true for the run
  // The wizard's script buffers the editor joins when it is not opened on a file (GBK, CR LF).
  std::string buffer_header, buffer_content, buffer_bottom;
  AnswerCodes answers;
  std::optional<std::filesystem::path> notes_file = notes_path();  // where note.dat lives
  // The wizard: its scene settings and the scene part its first page writes.
  SceneSettings scene;
  std::string buffer_scene_name;
  // The compile road: where it finds test, stamphead and the interpreter, and
  // the folder of its batch files and logs (nullopt: the private folder, made
  // when the road first needs it).
  std::filesystem::path toolkit_folder = platform::program_folder();
  std::filesystem::path interpreter = platform::interpreter_program();
  std::optional<std::filesystem::path> drive_root;
  bool road_running = false;  // from "完  成" to the end of its question or its compile
};

class Talewright {
 public:
  explicit Talewright(platform::window::Dialogs& dialogs);
  Talewright(const Talewright&) = delete;
  Talewright& operator=(const Talewright&) = delete;

  TalewrightState& state() { return state_; }
  platform::window::Dialogs& dialogs() { return dialogs_; }
  platform::window::WindowSet& windows() { return windows_; }

  // The notice frmerr, created now (with the picture of the current notice
  // kind) if it is not there yet.
  NoticeWindow* touch_notice();

  // Asks the question of `window` (kQuitWindow or kSaveWindow): its answer
  // code := AnswerCode::kWaiting, the window shown, a pause of a second while the
  // code waits, the window closed. Gives the code (AnswerCode::kNo when the
  // program ended meanwhile).
  AnswerCode ask(std::string_view window);

  // Opens the editor for the script of the state; an editor that is still
  // there (hidden) is closed first as a close request closes it.
  EditorWindow* open_editor();
  EditorWindow* editor();  // null when it is not open

  // The caption dialog, brought forward with its texts when it is open.
  void show_caption_dialog();

  // Writes the notes pad's text to note.dat; a failure is shown in a message
  // that holds the notes.
  void write_notes_file(std::string_view notes, QWidget* owner);

  // Ends the program at once, without a question.
  void end_program();
  // Ends the program, after the current event, when no window of it is shown.
  void end_when_no_window_is_open();

 private:
  AnswerCode& answer_of(std::string_view window);

  platform::window::Dialogs& dialogs_;
  TalewrightState state_;
  platform::window::WindowSet windows_;
  QObject checks_;  // the context of the checks after a close
};

}  // namespace zadkit::wizard

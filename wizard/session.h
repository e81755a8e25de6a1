#pragma once
// Talewright's session, free of windows: the state its windows share while
// the program runs (the script file, how the editor was opened, whether the
// script was saved, the scene settings, the script buffers and the codes of
// the notice and the questions), the first window, the order of the pages,
// and the compile road with the outcome of every step.
//
// The windows turn what the author does into calls of the session and show
// what it gives back; the session never shows anything itself.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/interpreter/launch.h"
#include "platform/paths.h"
#include "platform/run_folder.h"
#include "wizard/compile_road.h"
#include "wizard/editor_text.h"
#include "wizard/event_dialogs.h"
#include "wizard/notice.h"
#include "wizard/scene_settings.h"
#include "wizard/script_buffers.h"

namespace zadkit::wizard {

// The pages of the chain and the editor. At most one of them is open at a
// time, except that the editor stays, hidden, while the report page or the
// finish page that the compile road led to is shown.
enum class Page { kChoose, kWelcome, kScene, kEvents, kLead, kEditor, kReport, kFinish };

// Where the session finds its files and programs.
struct Places {
  std::optional<std::filesystem::path> notes_file = notes_path();     // note.dat; nullopt: no user data folder
  std::filesystem::path toolkit_folder = platform::program_folder();  // test and stamphead lie here
  std::filesystem::path interpreter = platform::interpreter_program();
  // Where each road makes a folder of its own for its batch files and logs;
  // nullopt: the private folder, made when the road first needs it.
  std::optional<std::filesystem::path> private_folder;
};

// How "完  成" began the compile road.
struct RoadStart {
  enum class Outcome {
    kAsk,          // the script was saved and the road planned: ask whether to compile
    kUnderWay,     // a road has begun already and waits for its question
    kNotLoaded,    // the file is the script that the editor could not read: it is not written over
    kSaveFailed,   // the script could not be saved; nothing else happened
    kNoLogFolder,  // saved, but the road's folder for its logs cannot be made; nothing runs
    kPlanRefused,  // saved, but a name cannot go into a batch line or is over test's limits; nothing runs
  };
  Outcome outcome = Outcome::kAsk;
  std::string reason;     // GBK: the system's reason, for kSaveFailed and kNoLogFolder
  RoadPlanning planning;  // for kPlanRefused: the path refused and why
};

class Session {
 public:
  explicit Session(Places places = {});

  Places& places() { return places_; }
  const std::filesystem::path& script_path() const { return script_path_; }
  bool opened_existing() const { return opened_existing_; }
  bool script_saved() const { return script_saved_; }
  const SceneSettings& scene() const { return scene_; }
  const ScriptBuffers& buffers() const { return buffers_; }
  AnswerCodes& answers() { return answers_; }

  // The first page: the editor on `script` when the program was started with
  // one, else the start page.
  Page start(const std::optional<std::filesystem::path>& script);

  // The start page's buttons: a new script through the wizard, or the editor
  // on a chosen file.
  Page new_script();
  Page open_script(const std::filesystem::path& script);

  // Where the forward and back buttons lead from a page (the welcome page,
  // the lead page, the report page, the finish page); for the other pages
  // the calls below do the page's work and give the next page.
  static Page next(Page page);
  static Page back(Page page);

  // The scene settings page. Each pass starts with no save path and empty
  // settings.
  void begin_scene_settings();
  void choose_save_path(const std::filesystem::path& path);
  SceneFieldControls scene_name_changed(std::string_view gbk_text);
  void show_option_clicked(bool checked, bool enabled);
  // Its forward button: the scene part into the buffers and the events page,
  // or nullopt while no save path was chosen (the page stays and shows the
  // notice).
  std::optional<Page> leave_scene_settings();

  // The events page's forward button: the script assembled into the buffers
  // from the page's boxes, and the lead page.
  Page leave_events(const EventBoxes& boxes, std::string_view date);

  // The text the editor opens with: the script file when it was opened on
  // one (with the outcome of reading it; a file not read whole gives an
  // empty text), else the wizard's text.
  TextRead editor_text();

  // Whether the editor's text differs from the one it opened with or the
  // road last saved: a close request then asks before anything is lost.
  bool text_changed(std::string_view gbk_text) const { return gbk_text != last_text_; }

  // The compile road, started by "完  成" with the editor's text: saves the
  // script, makes the road's own folder, plans the road, and leaves the
  // question to the windows. A file whose content the editor did not read is
  // never written over (kNotLoaded). From the save on, the editor opens on
  // the script file: its text is the author's.
  RoadStart start_road(std::string_view gbk_text);
  // The same with the text saved as another file (the author chose it in the
  // save dialog); once saved, that file is the session's script.
  RoadStart start_road_as(const std::filesystem::path& target, std::string_view gbk_text);
  // The answer No: the road ends (its folder goes) and the finish page follows.
  Page decline_road();
  // The answer Yes: runs the whole road (run_compile()), keeps its steps
  // (road_steps()) and gives the page that shows them, the report page. The
  // windows then show it and call finish_road().
  Page compile(const RoadWaits& waits);
  // The road has shown its page and is over.
  void finish_road();
  // From "完  成" until the road has shown its page (or was declined).
  bool road_under_way() const { return road_under_way_; }
  // From the answer Yes until the road has shown its page: the programs run
  // and the editor's text must stay as it is.
  bool compiling() const { return compiling_; }
  const std::vector<StepOutcome>& road_steps() const { return road_steps_; }

  // The report page: the report from both logs of the road and its own
  // lines; the road's folder, logs and all, goes when the page is left.
  // Without the folder the report shows both sections empty.
  std::string report(std::string_view date, std::string_view time);
  void leave_report();

 private:
  // The folder in which roads make their own, made when first needed;
  // nullopt and the reason (GBK) when it cannot be made.
  std::optional<std::filesystem::path> private_folder(std::string* reason);
  // Writing `target` would replace the script file that the editor could not read.
  bool would_write_over_unread(const std::filesystem::path& target) const;

  Places places_;
  std::filesystem::path script_path_;
  bool opened_existing_ = false;
  bool script_loaded_ = true;  // the editor holds the content of the file at script_path_
  std::string last_text_;      // the editor's text as it opened or was last saved
  bool script_saved_ = false;  // stays true for the run once a road saved the script
  SceneSettings scene_;
  ScriptBuffers buffers_;
  AnswerCodes answers_;
  bool road_under_way_ = false;
  bool compiling_ = false;
  std::optional<RoadPlan> plan_;
  std::vector<StepOutcome> road_steps_;
  // The road's batch files and logs: from the save until the report page is left.
  std::optional<platform::RunFolder> road_folder_;
};

}  // namespace zadkit::wizard

/*
 * Drives one run of the wizard without any windows: which page comes next, the scene and event
 * input gathered into the script buffers, the text the editor opens with, and the compile road.
 * start_road_as saves the text first, then makes a private run folder and plans the road. compile
 * runs the plan, report reads the logs from that folder, and leave_report drops the folder.
 * script_loaded_ and last_text_ link the editor's read to the later save, so a file the editor
 * could not read is refused before anything is written.
 */
#include "wizard/session.h"

#include <system_error>
#include <utility>

#include "wizard/compile_report.h"
#include "wizard/wizard_assembly.h"

namespace zadkit::wizard {

Session::Session(Places places) : places_(std::move(places)) {}

Page Session::start(const std::optional<std::filesystem::path>& script) {
  if (!script) return Page::kChoose;
  // A relative path given at start is made absolute, so later same-file checks and the road's plan
  // do not depend on the working directory.
  return open_script(std::filesystem::absolute(*script));
}

Page Session::new_script() {
  opened_existing_ = false;
  return Page::kWelcome;
}

Page Session::open_script(const std::filesystem::path& script) {
  script_path_ = script;
  script_loaded_ = false;  // until the editor has read it
  opened_existing_ = true;
  return Page::kEditor;
}

Page Session::next(Page page) {
  switch (page) {
    case Page::kWelcome:
      return Page::kScene;
    case Page::kScene:
      return Page::kEvents;
    case Page::kEvents:
      return Page::kLead;
    case Page::kLead:
      return Page::kEditor;
    case Page::kReport:
      return Page::kFinish;
    case Page::kChoose:
    case Page::kEditor:
    case Page::kFinish:
      break;
  }
  return page;  // these pages lead on by what the author chose
}

Page Session::back(Page page) {
  switch (page) {
    case Page::kReport:
      return Page::kEditor;
    case Page::kFinish:
      return Page::kChoose;
    // Every other page has no back target of its own and stays where it is.
    default:
      return page;
  }
}

void Session::begin_scene_settings() {
  scene_ = SceneSettings{};
  // Clearing the path makes leave_scene_settings refuse each new pass until choose_save_path is
  // called again.
  script_path_.clear();
}

void Session::choose_save_path(const std::filesystem::path& path) { script_path_ = path; }

SceneFieldControls Session::scene_name_changed(std::string_view gbk_text) {
  return wizard::scene_name_changed(gbk_text, scene_);
}

void Session::show_option_clicked(bool checked, bool enabled) { wizard::show_option_clicked(checked, enabled, scene_); }

std::optional<Page> Session::leave_scene_settings() {
  if (script_path_.empty()) return std::nullopt;
  buffers_.scene_part = scene_part(scene_);
  return next(Page::kScene);
}

Page Session::leave_events(const EventBoxes& boxes, std::string_view date) {
  assemble_script(boxes, scene_.scene_name, date, buffers_);
  return next(Page::kEvents);
}

TextRead Session::editor_text() {
  if (!opened_existing_) {
    script_loaded_ = true;  // a file the author chose to write in the save dialog
    last_text_ = wizard::editor_text(buffers_);
    return {TextRead::Outcome::kRead, last_text_, {}};
  }
  TextRead read = read_text_file(script_path_);
  script_loaded_ = read.outcome == TextRead::Outcome::kRead;
  // A failed or partial read gives an empty text, and script_loaded_ stays false, so
  // would_write_over_unread blocks any save onto this file.
  if (!script_loaded_) read.text.clear();
  last_text_ = read.text;
  return read;
}

bool Session::would_write_over_unread(const std::filesystem::path& target) const {
  if (script_loaded_) return false;
  std::error_code ec;
  // A file that is not there loses nothing; the one that was not read, under any of its names, is kept.
  if (!std::filesystem::exists(std::filesystem::symlink_status(target, ec))) return false;
  // Plain path equality is checked first; same_file also catches another name for the same file,
  // such as a symlink.
  return target == script_path_ || platform::same_file(target, script_path_);
}

std::optional<std::filesystem::path> Session::private_folder(std::string* reason) {
  // The folder is cached once made; after a failure it stays nullopt, so the next road tries
  // again.
  if (!places_.private_folder) places_.private_folder = platform::private_folder(reason);
  return places_.private_folder;
}

RoadStart Session::start_road(std::string_view gbk_text) { return start_road_as(script_path_, gbk_text); }

RoadStart Session::start_road_as(const std::filesystem::path& target, std::string_view gbk_text) {
  RoadStart start;
  // This check comes before the save, so a second "完  成" during a road writes nothing.
  if (road_under_way_) {
    start.outcome = RoadStart::Outcome::kUnderWay;
    return start;
  }
  if (would_write_over_unread(target)) {
    start.outcome = RoadStart::Outcome::kNotLoaded;
    return start;
  }
  if (!save_script(target, gbk_text, &start.reason)) {
    start.outcome = RoadStart::Outcome::kSaveFailed;
    return start;
  }
  // The session takes over target as its script only after the save succeeded; a failed save
  // leaves the earlier path and flags as they were.
  script_path_ = target;
  script_loaded_ = true;
  script_saved_ = true;
  // The file holds the author's text now: an editor opened again reads it,
  // never an older text of the wizard's.
  opened_existing_ = true;
  last_text_ = gbk_text;
  // A name the road cannot use is refused before anything runs.
  plan_.reset();
  road_folder_.reset();
  std::optional<std::filesystem::path> parent = private_folder(&start.reason);
  if (parent) road_folder_ = platform::RunFolder::create(*parent, &start.reason);
  if (!road_folder_) {
    start.outcome = RoadStart::Outcome::kNoLogFolder;
    return start;
  }
  start.planning = plan_road({script_path_, places_.toolkit_folder, road_folder_->path(), places_.interpreter});
  if (start.planning.outcome != RoadPlanning::Outcome::kPlanned) {
    // On refusal the folder goes at once, but the script stays saved and script_saved_ stays true.
    road_folder_.reset();
    start.outcome = RoadStart::Outcome::kPlanRefused;
    return start;
  }
  plan_ = std::move(start.planning.plan);
  road_under_way_ = true;
  // Steps from an earlier road are cleared here, so a new report never shows them.
  road_steps_.clear();
  return start;
}

Page Session::decline_road() {
  road_under_way_ = false;
  road_folder_.reset();
  return Page::kFinish;
}

Page Session::compile(const RoadWaits& waits) {
  compiling_ = true;
  // This needs plan_, which only a start_road that returned kAsk sets; otherwise the dereference
  // has nothing to point at.
  road_steps_ = run_compile(*plan_, waits);
  return Page::kReport;
}

void Session::finish_road() {
  road_under_way_ = false;
  compiling_ = false;
}

std::string Session::report(std::string_view date, std::string_view time) {
  // Without the folder there are no logs to read: both sections show an empty line.
  if (!road_folder_) return report_text(std::nullopt, std::nullopt, report_notes(road_steps_), date, time);
  return load_report(road_folder_->path(), road_steps_, date, time);
}

// Dropping the folder removes the road's batch files and logs, so a later report call shows both
// sections empty.
void Session::leave_report() { road_folder_.reset(); }

}  // namespace zadkit::wizard

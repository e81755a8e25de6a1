#include "wizard/session.h"

#include <utility>

#include "platform/codec.h"
#include "wizard/compile_report.h"
#include "wizard/wizard_assembly.h"

namespace zadkit::wizard {

Session::Session(Places places) : places_(std::move(places)) {}

Page Session::start(const std::optional<std::filesystem::path>& script) {
  if (!script) return Page::kChoose;
  return open_script(std::filesystem::absolute(*script));
}

Page Session::new_script() {
  opened_existing_ = false;
  return Page::kWelcome;
}

Page Session::open_script(const std::filesystem::path& script) {
  script_path_ = script;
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
    default:
      return page;
  }
}

void Session::begin_scene_settings() {
  scene_ = SceneSettings{};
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

ScriptLoad Session::editor_text() const {
  if (opened_existing_) return load_script(script_path_);
  return {wizard::editor_text(buffers_), std::nullopt};
}

std::optional<std::filesystem::path> Session::drive_root(std::string* error) {
  if (places_.drive_root) return places_.drive_root;
  std::string reason;
  places_.drive_root = platform::private_folder(&reason);
  if (!places_.drive_root && error) *error = platform::gbk("无法创建存放编译日志的文件夹：") + reason;
  return places_.drive_root;
}

RoadStart Session::start_road(std::string_view gbk_text) {
  if (road_under_way_) return {RoadStart::Outcome::kUnderWay, {}};
  SaveOutcome saved = save_script(script_path_, gbk_text);
  if (!saved.saved) return {RoadStart::Outcome::kSaveFailed, saved.message};
  script_saved_ = true;
  // A path that cannot go into a batch line is refused before anything runs.
  std::string error;
  plan_.reset();
  if (auto root = drive_root(&error)) {
    plan_ = plan_road({script_path_, places_.toolkit_folder, *root, places_.interpreter}, &error);
  }
  if (!plan_) return {RoadStart::Outcome::kPlanRefused, error};
  road_under_way_ = true;
  road_steps_.clear();
  return {RoadStart::Outcome::kAsk, {}};
}

Page Session::decline_road() {
  road_under_way_ = false;
  return Page::kFinish;
}

const std::vector<StepOutcome>& Session::compile(const RoadWaits& waits) {
  road_steps_ = run_compile(*plan_, waits);
  return road_steps_;
}

const std::vector<StepOutcome>& Session::finish_road() {
  if (plan_) {
    for (StepOutcome& step : delete_intermediates(*plan_)) road_steps_.push_back(std::move(step));
  }
  road_under_way_ = false;
  return road_steps_;
}

std::string Session::report(std::string_view date, std::string_view time) {
  report_root_ = drive_root();
  // Without the folder there are no logs to read: both sections show an empty line.
  if (!report_root_) return report_text(std::nullopt, std::nullopt, date, time);
  return load_report(*report_root_, date, time);
}

void Session::leave_report() {
  if (report_root_) delete_logs(*report_root_);
  report_root_.reset();
}

}  // namespace zadkit::wizard

#include "gamefile/nubbin/nubbin_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <system_error>

#include "gamefile/device_package.h"
#include "platform/whole_file.h"
#include "gamefile/game_library.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/window/form.h"
#include "platform/window/hidden_run.h"

namespace zadkit::nubbin {
namespace {
namespace fs = std::filesystem;
using platform::gbk;

constexpr const char* kConverter = "Quillo.dll";

bool is_file(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

void remove_quietly(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
}

// Copies `name` from the Data folder into the exchange folder unless a copy
// is there already (that copy is used as it is).
bool copy_when_missing(const fs::path& data, const fs::path& temp, const std::string& name) {
  if (is_file(temp / name)) return true;
  std::error_code error;
  return fs::copy_file(data / name, temp / name, error);
}

std::vector<std::string> model_names() {
  std::vector<std::string> names;
  for (const auto& model : gamefile::kDeviceModels) names.emplace_back(model.name);
  return names;
}

}  // namespace

NubbinWindow::NubbinWindow(window::Dialogs& dialogs, NubbinFolders folders)
    : dialogs_(dialogs), folders_(std::move(folders)) {
  window::setup_form(this, "Form1", "Nubbin-Ver 1.0", 5400, 3540);
  auto* settings = window::add_frame(this, "Frame1", gbk("基本设置"), QRect(120, 60, 5160, 1620));
  window::add_label(settings, "Label1", gbk("机型"), QRect(240, 375, 735, 255));
  model_list_ = window::add_drop_down_list(settings, "Combo1", model_names(), QRect(1080, 330, 1500, 330));
  window::add_label(settings, "Label2", gbk("程序名"), QRect(240, 825, 735, 255));
  auto* program_name = window::add_text_box(settings, "Text1", gbk("暂不支持"), QRect(1080, 780, 1500, 345));
  program_name->setReadOnly(true);
  program_name->setMaxLength(4);
  window::add_label(settings, "Label3", gbk("文件名"), QRect(240, 1245, 735, 255));
  auto* file_name = window::add_text_box(settings, "Text2", gbk("暂不支持"), QRect(1080, 1200, 3840, 345));
  file_name->setReadOnly(true);
  game_box_ = window::add_text_box(this, "path1", gbk("请选择游戏的源文件"), QRect(120, 1860, 4095, 345));
  game_box_->setReadOnly(true);
  auto* browse_game = window::add_button(this, "Command1", gbk("浏览"), QRect(4320, 1845, 960, 375));
  package_box_ = window::add_text_box(this, "path2", gbk("请选择要保存的文件"), QRect(120, 2340, 4095, 345));
  package_box_->setReadOnly(true);
  auto* browse_package = window::add_button(this, "Command2", gbk("浏览"), QRect(4320, 2325, 960, 375));
  auto* start = window::add_button(this, "Command3", gbk("开始"), QRect(1140, 2880, 1335, 495));
  auto* about = window::add_button(this, "Command4", gbk("关于"), QRect(2925, 2880, 1335, 495));
  window::fix_form_size(this);
  window::center_on_screen(this);

  connect(browse_game, &QPushButton::clicked, this, [this] { choose_game_file(); });
  connect(browse_package, &QPushButton::clicked, this, [this] { choose_package(); });
  connect(start, &QPushButton::clicked, this, [this] { build_package(); });
  connect(about, &QPushButton::clicked, this,
          [this] { window::show_about_window(this, "Form2", gbk("关于 Nubbin"), "Nubbin 1.0"); });
}

void NubbinWindow::choose_game_file() {
  dlg_.filter = gbk("4980游戏文件|*.gam");
  // A cancelled dialog leaves the box as it was.
  if (!dlg_.show_open(dialogs_, this)) return;
  game_box_->setText(window::path_text(dlg_.file_name));
  game_chosen_ = true;
}

void NubbinWindow::choose_package() {
  int position = model_list_->currentIndex();
  if (position < 0) {
    dialogs_.message(this, gbk("你还没有选择机型!"));
    return;
  }
  const auto& model = gamefile::kDeviceModels[static_cast<std::size_t>(position)];
  dlg_.filter = std::string(model.name) + gbk("游戏文件|*.") + std::string(model.extension);
  dlg_.file_name = "raz." + std::string(model.extension);
  if (!dlg_.show_save(dialogs_, this)) return;
  package_box_->setText(window::path_text(dlg_.file_name));
  package_chosen_ = true;
}

void NubbinWindow::fail(const std::string& gbk_text) { dialogs_.message(this, gbk_text); }

bool NubbinWindow::prepare_exchange_folder(const std::string& template_name, fs::path* temp) {
  fs::path data_folder = folders_.data.empty() ? platform::program_folder() / "Data" : folders_.data;
  if (!is_file(data_folder / kConverter) || !is_file(data_folder / template_name)) {
    fail(gbk("发生错误,转换终止!"));
    return false;
  }
  if (folders_.temp.empty()) {
    std::string error;
    auto folder = platform::temp_folder(&error);
    if (!folder) {
      fail(gbk("临时文件夹无法使用,转换终止!"));
      return false;
    }
    *temp = *folder;
  } else {
    *temp = folders_.temp;
  }
  if (!copy_when_missing(data_folder, *temp, kConverter) || !copy_when_missing(data_folder, *temp, template_name)) {
    fail(gbk("临时文件夹无法使用,转换终止!"));
    return false;
  }
  return true;
}

bool NubbinWindow::convert_library(const fs::path& temp) {
  remove_quietly(temp / "a.tmp");
  remove_quietly(temp / "b.tmp");
  using Outcome = gamefile::CutResult::Outcome;
  auto cut = gamefile::extract_library_part(window::text_path(game_box_->text()), temp / "a.tmp");
  if (!cut.ok()) {
    remove_quietly(temp / "a.tmp");
    if (cut.outcome == Outcome::kCannotOpenGameFile) {
      fail(gbk("无法打开游戏源文件!"));
    } else if (cut.outcome == Outcome::kGameFileTooShort) {
      fail(gbk("游戏源文件不大于0x48000字节,不是正确的游戏文件,转换终止!"));
    } else {
      fail(gbk("临时文件无法写入,转换终止!"));
    }
    return false;
  }
  // The window is not served while the converter runs.
  auto run = window::run_hidden_and_wait(temp / kConverter, {}, temp, window::WaitStyle::BlockWindows);
  remove_quietly(temp / "a.tmp");
  if (!run.started) {
    fail(gbk("转换程序无法启动,转换终止!"));
    return false;
  }
  if (run.exit_code != 0) {
    fail(gbk("转换程序出错(退出码 ") + std::to_string(run.exit_code) + gbk("),转换终止!"));
    return false;
  }
  return true;
}

void NubbinWindow::build_package() {
  int position = model_list_->currentIndex();
  if (position < 0) {
    dialogs_.message(this, gbk("你还没有选择机型!"));
    return;
  }
  const auto& model = gamefile::kDeviceModels[static_cast<std::size_t>(position)];
  const std::string template_name(model.template_file);
  fs::path temp;
  if (!prepare_exchange_folder(template_name, &temp)) return;

  fs::path game = window::text_path(game_box_->text());
  if (!game_chosen_ || !is_file(game)) {
    fail(gbk("无法打开游戏源文件!"));
    return;
  }
  if (!package_chosen_) {
    fail(gbk("你还没有选择要保存的文件!"));
    return;
  }
  fs::path package = window::text_path(package_box_->text());
  std::error_code error;
  // An existing package is replaced only by a complete new one (below).
  if (fs::exists(package, error) && !dialogs_.ask_yes_no(this, gbk("文件已存在,是否覆盖?"))) return;

  std::string template_bytes, converted, read_error;
  if (!platform::read_whole_file(temp / template_name, &template_bytes, &read_error) || template_bytes.empty()) {
    fail(gbk("机型模板文件为空或无法读取,转换终止!"));
    return;
  }
  if (!convert_library(temp)) return;
  if (!platform::read_whole_file(temp / "b.tmp", &converted, &read_error) || converted.empty()) {
    fail(gbk("转换程序没有输出b.tmp,转换终止!"));
    return;
  }
  if (gamefile::check_package_parts(template_bytes, converted) != gamefile::PackagePartsProblem::kNone ||
      !platform::write_file_atomically(package, gamefile::build_device_package(template_bytes, converted),
                                       &read_error)) {
    fail(gbk("目标文件无法写入,转换终止!"));
    return;
  }
  dialogs_.message(this, "OK!");
}

}  // namespace zadkit::nubbin

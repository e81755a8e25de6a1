/*
 * Lets the user pick a device model, a game file and a package path, then hands them to
 * gamefile::build_package_file and shows one message for its outcome. The constructor builds the
 * form and wires its four buttons. The two pickers share one dialog state, dlg_; each writes the
 * chosen path into a read-only box and sets a flag. build_package reads a box only when its flag
 * is set, because until then the box holds a prompt and not a path. A model must be chosen before
 * a package can be picked or built.
 */
#include "gamefile/nubbin/nubbin_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "gamefile/device_package.h"
#include "gamefile/package_workflow.h"
#include "platform/codec.h"
#include "platform/whole_file.h"
#include "platform/window/form.h"

namespace zadkit::nubbin {
namespace {
using platform::gbk;

// A message with the file that failed and why on its own line below it.
std::string with_error(std::string text, const std::string& error) {
  // An empty error yields the text alone, with no trailing newline; text "X" with error "f:
  // reason" gives "X\nf: reason".
  return error.empty() ? text : text + "\n" + error;
}

// The message that ends a build.
std::string outcome_message(const gamefile::PackageResult& result) {
  using Outcome = gamefile::PackageOutcome;
  // Every PackageOutcome has a case; kDeclined breaks out to the empty return, and build_package
  // never shows that result anyway.
  switch (result.outcome) {
    case Outcome::kDone:
      return "OK!";
    case Outcome::kMissingFromDataFolder:
      return gbk("发生错误,转换终止!");
    case Outcome::kExchangeFolderUnusable:
      // This outcome carries its reason in folder_problem, not in error, so it cannot share a case
      // with the other with_error calls.
      return with_error(gbk("临时文件夹无法使用,转换终止!"), result.folder_problem);
    case Outcome::kCannotOpenGameFile:
      return with_error(gbk("无法打开游戏源文件!"), result.error);
    case Outcome::kNoPackageChosen:
      return gbk("你还没有选择要保存的文件!");
    case Outcome::kPackageIsGameFile:
      return gbk("目标文件不能是原文件!");
    case Outcome::kDeclined:
      break;
    case Outcome::kTemplateUnusable:
      return gbk("机型模板文件为空或无法读取,转换终止!");
    case Outcome::kGameFileTooLarge:
      // Shifting by 20 turns bytes into MiB: a limit of 64 << 20 bytes prints as "64", which the
      // test expects.
      return gbk("游戏源文件超过") + std::to_string(platform::kDefaultReadLimit >> 20) + gbk(" MiB,不读取,转换终止!");
    case Outcome::kGameFileTooShort:
      return gbk("游戏源文件不大于0x48000字节,不是正确的游戏文件,转换终止!");
    case Outcome::kCannotWriteExchange:
      return with_error(gbk("临时文件无法写入,转换终止!"), result.error);
    case Outcome::kConverterNotStarted:
      return gbk("转换程序无法启动,转换终止!");
    // Braces give the local `text` its own scope inside the switch.
    case Outcome::kConverterFailed: {
      // The converter's own explanation (which entry, which kind, why) below.
      std::string text = gbk("转换程序出错(退出码 ") + std::to_string(result.exit_code) + gbk("),转换终止!");
      // The report is added only when the converter wrote something, so an empty report leaves no
      // dangling line break.
      if (!result.converter_report.empty()) text += "\n" + result.converter_report;
      return text;
    }
    case Outcome::kNoConvertedLibrary:
      return gbk("转换程序没有输出b.tmp,转换终止!");
    case Outcome::kCannotWritePackage:
      return with_error(gbk("目标文件无法写入,转换终止!"), result.error);
  }
  // Reached for kDeclined, and for any value outside the enum.
  return {};
}

// The list keeps the order of kDeviceModels, so a combo index doubles as a position in
// kDeviceModels in choose_package and build_package.
std::vector<std::string> model_names() {
  std::vector<std::string> names;
  for (const auto& model : gamefile::kDeviceModels) names.emplace_back(model.name);
  return names;
}

}  // namespace

NubbinWindow::NubbinWindow(platform::window::Dialogs& dialogs, NubbinFolders folders)
    : dialogs_(dialogs), folders_(std::move(folders)) {
  // The object names given here, such as "Combo1" and "Command3", are the names the tests use to
  // find and click the widgets.
  platform::window::setup_form(this, "Form1", "Nubbin-Ver 1.0", 5400, 3540);
  auto* settings = platform::window::add_frame(this, "Frame1", gbk("基本设置"), QRect(120, 60, 5160, 1620));
  platform::window::add_label(settings, "Label1", gbk("机型"), QRect(240, 375, 735, 255));
  model_list_ = platform::window::add_drop_down_list(settings, "Combo1", model_names(), QRect(1080, 330, 1500, 330));
  platform::window::add_label(settings, "Label2", gbk("程序名"), QRect(240, 825, 735, 255));
  // Read-only with a fixed text; build_package never reads this box or the file name box.
  auto* program_name = platform::window::add_text_box(settings, "Text1", gbk("暂不支持"), QRect(1080, 780, 1500, 345));
  program_name->setReadOnly(true);
  program_name->setMaxLength(4);
  platform::window::add_label(settings, "Label3", gbk("文件名"), QRect(240, 1245, 735, 255));
  auto* file_name = platform::window::add_text_box(settings, "Text2", gbk("暂不支持"), QRect(1080, 1200, 3840, 345));
  file_name->setReadOnly(true);
  // The prompt text stays in the box until a file is chosen, which is why game_chosen_ exists.
  game_box_ = platform::window::add_text_box(this, "path1", gbk("请选择游戏的源文件"), QRect(120, 1860, 4095, 345));
  game_box_->setReadOnly(true);
  auto* browse_game = platform::window::add_button(this, "Command1", gbk("浏览"), QRect(4320, 1845, 960, 375));
  package_box_ = platform::window::add_text_box(this, "path2", gbk("请选择要保存的文件"), QRect(120, 2340, 4095, 345));
  package_box_->setReadOnly(true);
  auto* browse_package = platform::window::add_button(this, "Command2", gbk("浏览"), QRect(4320, 2325, 960, 375));
  auto* start = platform::window::add_button(this, "Command3", gbk("开始"), QRect(1140, 2880, 1335, 495));
  auto* about = platform::window::add_button(this, "Command4", gbk("关于"), QRect(2925, 2880, 1335, 495));
  platform::window::fix_form_size(this);
  platform::window::center_on_screen(this);

  // Each lambda captures this, and passing this as the context object disconnects it when the
  // window is destroyed.
  connect(browse_game, &QPushButton::clicked, this, [this] { choose_game_file(); });
  connect(browse_package, &QPushButton::clicked, this, [this] { choose_package(); });
  connect(start, &QPushButton::clicked, this, [this] { build_package(); });
  connect(about, &QPushButton::clicked, this,
          [this] { platform::window::show_about_window(this, "Form2", gbk("关于 Nubbin"), "Nubbin 1.0"); });
}

void NubbinWindow::choose_game_file() {
  // file_name is not reset here, so the open dialog starts from whatever name the last choice left
  // in dlg_.
  dlg_.filter = gbk("4980游戏文件|*.gam");
  // A cancelled dialog leaves the box as it was.
  if (!dlg_.show_open(dialogs_, this)) return;
  game_box_->setText(platform::window::path_text(dlg_.file_name));
  game_chosen_ = true;
}

void NubbinWindow::choose_package() {
  // currentIndex() is -1 when nothing is selected, and that has to be caught before kDeviceModels
  // is indexed.
  int position = model_list_->currentIndex();
  if (position < 0) {
    dialogs_.message(this, gbk("你还没有选择机型!"));
    return;
  }
  const auto& model = gamefile::kDeviceModels[static_cast<std::size_t>(position)];
  // Description and pattern are joined by "|"; for model 1 the test expects "6988游戏文件|*.bda".
  dlg_.filter = std::string(model.name) + gbk("游戏文件|*.") + std::string(model.extension);
  // The name is proposed afresh on each click, replacing any earlier choice; model 0 gives
  // "raz.exe".
  dlg_.file_name = "raz." + std::string(model.extension);
  if (!dlg_.show_save(dialogs_, this)) return;
  package_box_->setText(platform::window::path_text(dlg_.file_name));
  package_chosen_ = true;
}

void NubbinWindow::build_package() {
  int position = model_list_->currentIndex();
  if (position < 0) {
    dialogs_.message(this, gbk("你还没有选择机型!"));
    return;
  }
  gamefile::PackageRequest request;
  request.data_folder = folders_.data;
  request.temp_folder = folders_.temp;
  request.model = static_cast<std::size_t>(position);
  // An unset path stays empty, and the build then ends with kCannotOpenGameFile or
  // kNoPackageChosen.
  if (game_chosen_) request.game_file = platform::window::text_path(game_box_->text());
  if (package_chosen_) request.package = platform::window::text_path(package_box_->text());
  // The window is not served while the converter runs.
  auto result = gamefile::build_package_file(
      request, [this] { return dialogs_.ask_yes_no(this, gbk("文件已存在,是否覆盖?")); });
  // A declined build shows nothing more, since the user has just answered.
  if (result.outcome != gamefile::PackageOutcome::kDeclined) dialogs_.message(this, outcome_message(result));
}

}  // namespace zadkit::nubbin

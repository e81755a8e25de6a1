/*
 * The main window holds a sorted list of picked scripts, each item keeping its path bytes under
 * kPathRole, plus the output folder box, two check boxes and three buttons. Picks set
 * script_folder_ and add items. generate() passes the list, the folders and the options to
 * batch::generate_batch_file and asks about each older copy it reports. On success it enables the
 * show and run buttons, and runs the file when Check1 is set. Started programs go into started_:
 * openers are polled by the opener_watch timer for up to five seconds so that a quick failure is
 * reported, and ended entries are dropped on the next start or tick. The toolkit folder is refused
 * as either the scripts' or the output folder.
 */
#include "batch/batchsmith/batchsmith_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <system_error>

#include "batch/batchsmith/messages.h"
#include "batch/generate.h"
#include "batch/pick.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/window/form.h"
#include "platform/window/key_hook.h"
#include "platform/window/list_box.h"
#include "platform/window/look.h"
#include "platform/window/menu.h"
#include "platform/window/menu_bar_command.h"
#include "platform/window/text_area.h"
#include "platform/window/timer.h"

namespace zadkit::batchsmith {
namespace {

namespace fs = std::filesystem;
using platform::gbk;

// The item's path as the file system spells it, byte for byte (the shown
// text loses bytes that are no UTF-8).
constexpr int kPathRole = Qt::UserRole + 1;

// How long an opener is watched for a failure (it fails within a fraction of
// a second when it finds no way to open the file), and how often.
constexpr auto kOpenerWatch = std::chrono::seconds(5);
// With a five-second watch this means at most 50 checks per opener.
constexpr int kOpenerWatchTickMs = 100;

// Sets the font after the label is placed; the rectangle is passed on in twips unchanged.
QLabel* add_song_label(QWidget* parent, std::string_view name, std::string_view utf8_caption, const QRect& twips) {
  QLabel* label = platform::window::add_label(parent, name, gbk(utf8_caption), twips);
  platform::window::set_font(label, "宋体", 10.5);
  return label;
}

// The error_code overload gives false for a missing or unreadable path instead of throwing.
bool is_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

BatchsmithWindow::BatchsmithWindow(platform::window::Dialogs& dialogs, fs::path toolkit)
    : dialogs_(dialogs), toolkit_(std::move(toolkit)) {
  // The client area below the menu bar; the frame brings the window to 6975 x 6660 twips.
  platform::window::setup_form(this, "Form1", gbk("Kilnbatch——Ormsway软件"), 6855, 5850);
  // Menus come first: build_menus calls build_controls with the client area it gets from the menu
  // bar.
  build_menus();
  // A frame of fixed size: the window manager offers no maximizing either.
  platform::window::WindowShape shape;
  shape.border = platform::window::Border::kFixed;
  shape.maximize_box = false;
  platform::window::set_window_shape(this, shape);
  // enter_pressed runs only for Return or Enter and always returns true, so those keys are
  // consumed and every other key passes on.
  platform::window::set_key_hook(this, [this](const platform::window::KeyDown& key) {
    return (key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && enter_pressed();
  });
  // The default output folder lies in the per-user data folder: the toolkit folder is read-only.
  if (auto folder = platform::user_data_folder())
    output_box_->set_text(platform::window::path_text(*folder / "游戏脚本"));
}

void BatchsmithWindow::build_menus() {
  using platform::window::menu;
  using platform::window::menu_item;
  QWidget* client = platform::window::add_menu_bar(
      this,
      {
          menu("file", gbk("文件（&F）")),
          menu_item("menu1_files", gbk("选择文件(&F)"), 0, "Ctrl+F", [this] { pick_files(); }),
          menu_item("menu1_folder", gbk("选择整个文件夹中的文件（&D）"), 0, "Ctrl+D", [this] { pick_folder(); }),
          menu_item("menu1_quit", gbk("退出（&Q）"), 0, "Ctrl+Q",
                    [this] {
                      // Closes the window, then ends the event loop.
                      close();
                      QCoreApplication::quit();
                    }),
          menu("menu3", gbk("帮助（&H）")),
          menu_item("menu3_help", gbk("快速帮助（&H）"), 0, "Ctrl+H", [this] { show_naming_rule(); }),
          menu_item("menu3_readme", gbk("使用说明(&R)"), 0, "Ctrl+R", [this] { open_text(toolkit_ / "使用说明.txt"); }),
          menu_item("menu3_aboutsoft", gbk("关于 Kilnbatch (&S)"), 0, {},
                    [this] { open_text(toolkit_ / "关于 Kilnbatch.txt"); }),
          menu("lbkyjcd", gbk("列表框右键菜单"), true),
          menu_item("qingchu", gbk("清除该项(&D)"), 0, {}, [this] { remove_item(); }),
      });
  // Placed on the bar as a command of its own before menu3, so the bar reads: the file menu, this
  // command, the help menu.
  platform::window::add_menu_bar_command(
      this, menu_item("qingkong", gbk("清空列表（&C）"), 0, {}, [this] { clear_list(); }), "menu3");
  // build_controls looks up the popup menu lbkyjcd, so it must run after the menu bar has been
  // built.
  build_controls(client);
}

void BatchsmithWindow::build_controls(QWidget* client) {
  add_song_label(client, "Label1", "需要编译的文件列表：", QRect(120, 120, 2100, 210));
  list_ = platform::window::add_list_box(client, "List1", QRect(120, 480, 6735, 2040),
                                         platform::window::ListOrder::kSorted);
  list_->set_hover_selection(true);
  list_->set_tooltip_follows_selection(true);
  // Right-clicking an item of the list opens the popup menu with the remove-item entry.
  list_->set_context_menu(platform::window::find_popup_menu(this, "lbkyjcd"));
  add_song_label(client, "Label4", "生成的游戏脚本保存在：", QRect(120, 2640, 2415, 255));
  output_box_ = platform::window::add_text_area(client, "Text1", "", QRect(120, 3000, 5055, 495),
                                                platform::window::ScrollBars::kNone);
  // One folder, in a box that only wraps a long path: Tab moves on, as in a one-line box.
  output_box_->setTabChangesFocus(true);
  auto* choose = platform::window::add_button(client, "Command4", gbk("选择保存位置"), QRect(5280, 3000, 1575, 495));
  platform::window::set_font(choose, "宋体", 10.5);
  connect(choose, &QPushButton::clicked, this, [this] { choose_output(); });

  run_at_once_ = platform::window::add_check_box(client, "Check1", gbk("批处理文件产生后立刻进行编译"),
                                                 QRect(120, 3480, 2895, 375));
  // Check1 starts checked, so a successful generation runs the batch file at once.
  run_at_once_->setChecked(true);
  delete_programs_ = platform::window::add_check_box(
      client, "Check2", gbk("批处理文件执行后删除脚本文件夹中的test.exe和stamphead.exe两个程序。"),
      QRect(120, 3960, 6735, 375));

  generate_ = platform::window::add_button(client, "Command3", gbk("产生批处理文件"), QRect(2700, 4440, 1575, 495));
  // generate_ is also the fallback button of enter_pressed.
  generate_->setDefault(true);
  connect(generate_, &QPushButton::clicked, this, [this] { generate(); });
  show_batch_ = platform::window::add_button(client, "Command1", gbk("查看批处理文件"), QRect(1620, 5160, 1575, 495));
  connect(show_batch_, &QPushButton::clicked, this, [this] { show_batch_file(); });
  run_batch_ = platform::window::add_button(client, "Command2", gbk("运行批处理文件"), QRect(3780, 5160, 1575, 495));
  connect(run_batch_, &QPushButton::clicked, this, [this] { run_batch_file(); });
  // Both batch file buttons stay disabled until a generation succeeds.
  set_batch_buttons(false);
  // keep_started starts this timer only when it keeps an opener, and watch_openers stops it again.
  opener_watch_ = platform::window::add_timer(this, "opener_watch", kOpenerWatchTickMs, [this] { watch_openers(); },
                                              false);
}

void BatchsmithWindow::pick_files() {
  platform::window::FileDialogRequest request;
  request.title = gbk("请选择要编译的脚本...");
  request.filter = gbk("zadRPG脚本(*.txt)|*.txt");
  request.folder = dialog_folder();
  request.multiple = true;
  platform::window::FileDialogResult chosen = dialogs_.file_dialog(this, request);
  // A cancelled dialog, or one with no file chosen, changes nothing.
  if (!chosen.accepted || chosen.files.empty()) return;
  batch::Pick pick = batch::pick_files(chosen.files);
  // Here the folder is known only after pick_files has computed it; a refusal leaves the list and
  // script_folder_ as they were.
  if (!folder_allowed(pick.script_folder, false)) return;
  script_folder_ = pick.script_folder;
  add_items(pick.items);
  set_batch_buttons(false);  // the last batch file belongs to another folder
}

void BatchsmithWindow::pick_folder() {
  auto folder = dialogs_.browse_for_folder(this, gbk("请选择脚本所在的文件夹..."));
  if (!folder || folder->empty()) return;
  // The folder is checked before it is read, so a refused folder adds nothing.
  if (!folder_allowed(*folder, false)) return;
  batch::Pick pick = batch::pick_folder(folder->string());
  script_folder_ = pick.script_folder;
  add_items(pick.items);
  set_batch_buttons(false);
}

void BatchsmithWindow::choose_output() {
  auto folder = dialogs_.browse_for_folder(this, gbk("请选择游戏脚本要保存的位置..."));
  // A refused or cancelled choice leaves the box's text unchanged.
  if (!folder || folder->empty() || !folder_allowed(*folder, true)) return;
  output_box_->set_text(platform::window::path_text(*folder));
}

fs::path BatchsmithWindow::dialog_folder() const {
  // Candidates in order: the latest pick, the per-user data folder, HOME. The first that is an
  // existing directory and not the toolkit wins, else "/". With nothing picked and no data folder
  // yet, the dialog opens in HOME.
  std::vector<fs::path> candidates;
  if (!script_folder_.empty()) candidates.emplace_back(script_folder_);  // the latest pick's
  if (auto data_folder = platform::user_data_folder()) candidates.push_back(*data_folder);
  if (auto home = platform::home_folder()) candidates.push_back(*home);
  for (const fs::path& folder : candidates) {
    std::error_code ec;
    if (fs::is_directory(folder, ec) && !platform::same_file(folder, toolkit_)) return folder;
  }
  return fs::path("/");
}

bool BatchsmithWindow::folder_allowed(const fs::path& folder, bool output) {
  if (!platform::same_file(folder, toolkit_)) return true;
  // output picks which message is shown; the folder is named in it.
  dialogs_.message_utf8(this, output ? output_in_toolkit_message(folder) : scripts_in_toolkit_message(folder),
                        gbk("Batchsmith"));
  return false;
}

bool BatchsmithWindow::agree_to_replace(const batch::GenerateOutcome& older) {
  platform::window::MessageBoxRequest question;
  question.text = older_copy_question(older);
  question.text_is_utf8 = true;
  question.title = gbk("Batchsmith");
  question.icon = platform::window::Icon::kQuestion;
  question.buttons = platform::window::Buttons::kYesNo;
  // No is the default, so pressing Enter on the question keeps the older copy.
  question.default_button = platform::window::Answer::kNo;
  return dialogs_.message_box(this, question) == platform::window::Answer::kYes;
}

void BatchsmithWindow::remove_item() {
  int row = list_->selected_row();
  // takeItem detaches the row and delete frees it; with no selection the row is -1 and nothing
  // happens. The batch file buttons are left as they are.
  if (row >= 0) delete list_->takeItem(row);
}

void BatchsmithWindow::clear_list() {
  list_->clear();
  // Disables the batch file buttons but keeps script_folder_.
  set_batch_buttons(false);
}

void BatchsmithWindow::show_naming_rule() {
  message(gbk("文件命名格式：") + "\r" + gbk("type+分隔符(-或_或空格)+index+分隔符(@或;或'或,)+注释"));
}

void BatchsmithWindow::open_text(const fs::path& file) {
  std::string error;
  std::optional<platform::ChildProcess> opener = platform::open_in_text_editor(file, &error);
  keep_started(opener, error, file);
}

void BatchsmithWindow::generate() {
  batch::GenerateRequest request;
  request.items = items();
  request.script_folder = script_folder_;
  // Whatever the box holds, typed or chosen, is sent as the output folder; generate_batch_file
  // checks it.
  request.output_folder = platform::window::text_path(output_box_->text()).string();
  request.delete_programs = delete_programs_->isChecked();
  request.program_folder = toolkit_;
  // An empty path when there is no per-user data folder.
  request.data_folder = platform::user_data_folder().value_or(fs::path());
  batch::GenerateOutcome outcome = batch::generate_batch_file(request);
  // Each older copy found is one question; the generation runs again with
  // each that the user agreed to replace, as it was when asked.
  while (outcome.outcome == batch::GenerateOutcome::Outcome::kOlderCopy && agree_to_replace(outcome)) {
    // Records the path and what was found there, so the next generation replaces exactly that
    // copy.
    request.replacements.push_back({outcome.path, outcome.found});
    outcome = batch::generate_batch_file(request);
  }
  // Applied before the outcome is checked, so even a failure selects its item and updates the box.
  if (!outcome.output_folder.empty()) output_box_->set_text(platform::window::path_text(outcome.output_folder));
  if (outcome.selected_item) list_->select_row(static_cast<int>(*outcome.selected_item));
  if (outcome.outcome == batch::GenerateOutcome::Outcome::kOlderCopy) return;  // not replaced: the question said so
  if (!outcome.ok()) {
    dialogs_.message_utf8(this, generate_message(outcome), gbk("Batchsmith"));
    return;
  }
  // The buttons are enabled only after a successful generation, and running follows only when
  // Check1 is set.
  set_batch_buttons(true);
  if (run_at_once_->isChecked()) run_batch_file();
}

std::optional<fs::path> BatchsmithWindow::existing_batch_file() {
  // Derived from script_folder_, so after a pick in another folder this looks for that folder's
  // batch file.
  fs::path file = batch::batch_file_path(script_folder_);
  if (is_file(file)) return file;
  // It deletes itself at its end, while the buttons stay enabled.
  message(gbk("找不到批处理文件（它运行完时会删除自己），请重新产生：") + platform::path_for_message(file));
  set_batch_buttons(false);
  return std::nullopt;
}

void BatchsmithWindow::show_batch_file() {
  auto file = existing_batch_file();
  if (!file) return;
  std::string error;
  std::optional<platform::ChildProcess> opener = platform::open_in_text_editor(*file, &error);
  keep_started(opener, error, *file);
}

void BatchsmithWindow::run_batch_file() {
  auto file = existing_batch_file();
  if (!file) return;
  // The batch file starts in the scripts' folder, whatever folder Batchsmith runs in.
  std::string error;
  std::optional<platform::ChildProcess> terminal =
      platform::start_in_terminal(*file, script_folder_, toolkit_ / platform::executable_name("batchrun"), &error);
  // No opened file is passed, so the terminal is only reaped, never watched.
  keep_started(terminal, error);
}

bool BatchsmithWindow::enter_pressed() {
  auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
  // A focused button counts only if it lies in this window; otherwise Enter clicks generate_. A
  // disabled button is not clicked, but the key is still consumed.
  QPushButton* button = focused != nullptr && isAncestorOf(focused) ? focused : generate_;
  if (button->isEnabled()) button->click();
  return true;
}

void BatchsmithWindow::add_items(const std::vector<fs::path>& paths) {
  for (const auto& path : paths) {
    // The list is sorted, so the row comes from the insertion. The shown text is then replaced by
    // path_text while kPathRole keeps path.string() byte for byte.
    int row = list_->add_item_gbk(platform::path_for_message(path));
    QListWidgetItem* item = list_->item(row);
    item->setText(platform::window::path_text(path));
    item->setData(kPathRole, QByteArray::fromStdString(path.string()));
  }
}

std::vector<fs::path> BatchsmithWindow::items() const {
  std::vector<fs::path> paths;
  for (int row = 0; row < list_->count(); ++row) {
    // Reads the stored bytes back, so the paths come out exactly as picked, in the list's sorted
    // order.
    paths.emplace_back(list_->item(row)->data(kPathRole).toByteArray().toStdString());
  }
  return paths;
}

void BatchsmithWindow::set_batch_buttons(bool enabled) {
  show_batch_->setEnabled(enabled);
  run_batch_->setEnabled(enabled);
}

bool BatchsmithWindow::keep_started(const std::optional<platform::ChildProcess>& child, const std::string& error,
                                    const fs::path& opened) {
  // Drops ended programs that are no longer watched before a new one is added.
  std::erase_if(started_, [](Started& started) { return started.opened.empty() && !started.child.running(); });
  if (!child) {
    message(error);
    return false;
  }
  // The watch lasts five seconds from the start.
  started_.push_back({*child, opened, std::chrono::steady_clock::now() + kOpenerWatch});
  if (!opened.empty()) opener_watch_->start();
  return true;
}

void BatchsmithWindow::watch_openers() {
  const auto now = std::chrono::steady_clock::now();
  std::vector<std::string> failures;
  bool watching = false;
  for (Started& started : started_) {
    if (started.opened.empty()) continue;
    // Each tick asks check_opener for every watched opener; each failure is kept to be shown after
    // the loop.
    if (std::string failure; !platform::check_opener(started.child, started.opened, &failure)) {
      failures.push_back(failure);
    }
    // Clearing opened ends the watch, once the opener has ended or its time is up.
    if (!started.child.running() || now >= started.watch_until) started.opened.clear();
    watching = watching || !started.opened.empty();
  }
  std::erase_if(started_, [](Started& started) { return started.opened.empty() && !started.child.running(); });
  // The timer stops when no watched opener remains and restarts with the next kept opener.
  if (!watching) opener_watch_->stop();
  // Messages are shown only after started_ has been updated and pruned.
  for (const std::string& failure : failures) message(failure);
}

void BatchsmithWindow::message(const std::string& gbk_text) { dialogs_.message(this, gbk_text, gbk("Batchsmith")); }

}  // namespace zadkit::batchsmith

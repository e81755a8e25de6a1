/*
 * Builds the library window on Qt: a list of the model's entries, a preview pane beside it and a
 * status label below, under a menu bar, with letter keys and a system-menu item that reach the
 * same commands. Each command asks the Dialogs object for files or answers, hands the work to
 * LibraryModel, then calls refresh_list and redraw_pane so the widgets mirror the model's entries,
 * selection and split text, and only then shows the model's messages. Every path that drops
 * unsaved entries (closing, opening another library) goes through may_drop_changes, and a
 * conversion goes through ready_to_convert first because it reads the saved file, not the list.
 */
#include "imagelib/pixelkiln/library_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/key_hook.h"
#include "platform/window/list_box.h"
#include "platform/window/look.h"
#include "platform/window/menu.h"
#include "platform/window/picture.h"
#include "platform/window/system_menu.h"
#include "platform/window/window_set.h"

namespace zadkit::pixelkiln {
namespace fs = std::filesystem;
using platform::gbk;

namespace {

// Font face and point size of the whole dialog; the base units taken from this font scale every
// dialog-unit rectangle below, so changing either moves the whole layout.
constexpr char kDialogFont[] = "宋体";
constexpr double kDialogPoints = 9;

// Filters are "description|pattern|" pairs, run through gbk() before they reach the file dialog.
std::string library_filter() { return gbk("资源库(*.rlb)|*.rlb|所有文件(*.*)|*.*|"); }
std::string picture_filter() { return gbk("位图文件(*.bmp)|*.bmp|所有文件(*.*)|*.*|"); }
std::string device_library_filter() { return gbk("库文件(*.lib)|*.lib|"); }

// Only save dialogs prompt before overwriting an existing file; open dialogs never set the flag.
platform::window::FileDialogRequest file_request(platform::window::FileDialogKind kind, std::string filter,
                                                 std::string extension) {
  platform::window::FileDialogRequest request;
  request.kind = kind;
  request.filter = std::move(filter);
  request.default_extension = std::move(extension);
  request.overwrite_prompt = kind == platform::window::FileDialogKind::kSave;
  return request;
}

// The about window "AboutDialog", laid out in dialog units.
void show_about_dialog(QWidget* owner, const platform::window::DialogBaseUnits& units) {
  auto* about = new QDialog(owner);  // owned by the dialog, deleted when closed
  about->setAttribute(Qt::WA_DeleteOnClose);
  about->setObjectName("AboutDialog");
  about->setWindowTitle(platform::window::from_gbk(gbk("关于 Pixelkiln")));
  about->setFont(owner->font());
  // A fixed 235 x 55 dialog units, converted with the owner's base units so the window grows with
  // the dialog font.
  about->setFixedSize(platform::window::dialog_x_to_pixels(235, units),
                      platform::window::dialog_y_to_pixels(55, units));
  auto* icon = new QLabel(about);
  icon->setObjectName("icon");
  const QRect icon_place = platform::window::dialog_units_rect(11, 17, 20, 20, units);
  // The position follows dialog units, but the size stays 32 x 32 pixels to match the pixmap
  // requested at that size.
  icon->setGeometry(icon_place.x(), icon_place.y(), 32, 32);
  icon->setPixmap(pixelkiln_icon().pixmap(32, 32));
  auto* text = new QLabel(platform::window::from_gbk(gbk("Pixelkiln 1.2 版")), about);
  text->setObjectName("version");
  // Plain text, so the version string is never read as rich text.
  text->setTextFormat(Qt::PlainText);
  text->setGeometry(platform::window::dialog_units_rect(40, 10, 119, 8, units));
  auto* ok = new QPushButton(platform::window::from_gbk(gbk("确定")), about);
  ok->setObjectName("ok");
  ok->setGeometry(platform::window::dialog_units_rect(178, 7, 50, 14, units));
  // The default button takes Enter; accept closes the window and WA_DeleteOnClose then frees it.
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, about, &QDialog::accept);
  about->open();  // modal to the dialog
}

}  // namespace

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName("preview");
  // paintEvent fills the whole rectangle every time, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Keeps the list the only control that takes the focus, which command() relies on.
  setFocusPolicy(Qt::NoFocus);
}

void PreviewPane::show_picture(QImage picture) {
  picture_ = std::move(picture);
  update();
}

void PreviewPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Filling first leaves the pane colour wherever a smaller picture does not reach.
  painter.fillRect(rect(), QColor::fromRgb(kPaneColour));
  // The whole picture at the top left; what lies past the window is cut off.
  if (!picture_.isNull()) painter.drawImage(0, 0, picture_);
}

// The order matters: the font must be set before the base units are measured, the units before any
// dialog-unit rectangle, and build_menu before the controls, because it sets client_, their
// parent.
LibraryDialog::LibraryDialog(platform::window::Dialogs& dialogs) : dialogs_(dialogs) {
  setObjectName("LibraryDialog");
  setWindowTitle(platform::window::from_gbk("Plinth Pixelkiln"));
  setWindowIcon(pixelkiln_icon());
  setFont(platform::window::program_font(kDialogFont, kDialogPoints));
  units_ = platform::window::dialog_base_units(font());
  resize(platform::window::dialog_x_to_pixels(320, units_), platform::window::dialog_y_to_pixels(197, units_));
  build_menu();

  // Unsorted keeps each list row at the model's index, which on_selection_change (row to
  // model_.select) and refresh_list (model_.selected() to row) both depend on.
  list_ = new platform::window::ListBox(client_, platform::window::ListOrder::kUnsorted);  // owned by the client area
  list_->setObjectName("1000");
  list_->setGeometry(platform::window::dialog_units_rect(0, 0, 74, 185, units_));
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A right click opens the window's menu and selects nothing.
  list_->set_right_click(platform::window::RightClick::kLeavesSelection);
  // Starts with the model's split text before anything is selected.
  status_ = new QLabel(platform::window::from_gbk(model_.split_text()), client_);
  status_->setObjectName("1004");
  status_->setTextFormat(Qt::PlainText);
  status_->setGeometry(platform::window::dialog_units_rect(1, 188, 64, 8, units_));
  pane_ = new PreviewPane(client_);
  // The pane starts at kPaneLeft unless the list reaches past it; for example a list whose right
  // edge is at pixel 130 puts the pane at 131 rather than 112.
  const int pane_left = std::max(kPaneLeft, list_->geometry().right() + 1);
  // The pane fills the rest of the client area's minimum size to the right of pane_left.
  pane_->setGeometry(pane_left, 0, client_->minimumWidth() - pane_left, client_->minimumHeight());

  // refresh_list clears and refills the list, which fires selection changes; without the
  // refreshing_ guard each of them would overwrite the model's selection before select_row
  // restores it.
  list_->on_selection_change = [this](int row) {
    if (refreshing_) return;
    model_.select(row);
    redraw_pane();
  };
  // Regaining the focus redraws the pane, so the preview matches the selection after a dialog
  // closes.
  platform::window::watch_focus(list_, [this](bool has_focus) {
    if (has_focus) redraw_pane();
  });
  platform::window::set_key_hook(this, [this](const platform::window::KeyDown& key) {
    // Alt with a letter opens the menus; every other key-down goes to the
    // dialog first, whichever control has the focus.
    if (key.modifiers & Qt::AltModifier) return false;
    return handle_key(key.key);
  });
  // A separator, then the about item, added below the system menu's own items.
  platform::window::add_system_menu_separator(this);
  platform::window::add_system_menu_item(this, "system_about", gbk("关于 Pixelkiln(&A)..."),
                                         id_of(MenuId::kSystemAbout), [this] { show_about(); });

  // The close proceeds only when may_drop_changes returns true: nothing modified, the changes
  // saved, or the user chose to leave them.
  platform::window::intercept_close(this, [this] { return may_drop_changes(close_question()); });

  // A fixed border and no maximize box, since the layout is laid out for one size.
  platform::window::set_window_shape(this, {.border = platform::window::Border::kFixed, .maximize_box = false});
  platform::window::center_on_screen(this);
  // The list takes the focus from the start, so letter and arrow keys work at once.
  list_->setFocus();
}

void LibraryDialog::build_menu() {
  using platform::window::menu;
  using platform::window::menu_item;
  using enum MenuId;
  std::vector<platform::window::MenuEntry> table = {
      menu("file", gbk("文件(&F)")),
      menu_item("open", gbk("打开(&O)\tO"), id_of(kOpen), {}, command([this] { open_library(); })),
      menu_item("save", gbk("保存(&S)\tS"), id_of(kSave), {}, command([this] { save_library(); })),
      menu_item("save_as", gbk("另存为(&A)..."), id_of(kSaveAs), {}, command([this] { save_library_as(); })),
      platform::window::menu_separator(),
      menu_item("exit", gbk("退出(&X)"), id_of(kExit), {}, command([this] { close(); })),
      menu("resource", gbk("资源(&R)")),
      menu_item("add", gbk("添加\t\tA"), id_of(kAdd), {}, command([this] { add_pictures(); })),
      menu_item("delete", gbk("删除\t\tD"), id_of(kDelete), {}, command([this] { delete_entry(); })),
      menu_item("replace", gbk("替换\t\tR"), id_of(kReplace), {}, command([this] { replace_entry(); })),
      menu_item("split", gbk("分割\t\tP"), id_of(kSplit)),
      // The item exports as the key E does.
      menu_item("export", gbk("导出\t\tE"), id_of(kExport), {}, command([this] { export_entry(); })),
      menu("convert", gbk("转换(&C)")),
      menu_item("convert_9188", "9188", id_of(kConvert9188), {}, command([this] { convert(DeviceForm::k9188); })),
      menu_item("convert_9288", "9288/9288T", id_of(kConvert9288), {},
                command([this] { convert(DeviceForm::k9288); })),
      menu_item("convert_9388", "9388/9688", id_of(kConvert9388), {},
                command([this] { convert(DeviceForm::k9388); })),
      menu("about", gbk("关于(&A)")),
      menu_item("about_tool", gbk("关于工具..."), id_of(kAbout), {}, command([this] { show_about(); })),
      menu("view", gbk("查看(&V)")),
      menu_item("four_grey", gbk("四灰阶"), id_of(kFourGrey), {},
                command([this] { set_view_mode(ViewMode::kFourGrey); })),
      menu_item("true_colour", gbk("真彩色"), id_of(kTrueColour), {},
                command([this] { set_view_mode(ViewMode::kTrueColour); })),
  };
  // Sets the flag on every entry: the split item alone is grayed and all others are explicitly
  // enabled; it also has no command.
  for (platform::window::MenuEntry& entry : table) entry.grayed = entry.id == id_of(kSplit);
  // Returns the area below the menu bar, which becomes the parent of every control placed in the
  // constructor.
  client_ = platform::window::add_menu_bar(this, table);
}

// The key code is the same with or without Shift or Caps Lock, so upper and lower case letters run
// the same command; every other key returns false and stays unhandled here.
bool LibraryDialog::handle_key(int key) {
  std::function<void()> run;
  switch (key) {
    case Qt::Key_A:
      run = [this] { add_pictures(); };
      break;
    case Qt::Key_D:
      run = [this] { delete_entry(); };
      break;
    case Qt::Key_E:
      run = [this] { export_entry(); };
      break;
    case Qt::Key_O:
      run = [this] { open_library(); };
      break;
    case Qt::Key_R:
      run = [this] { replace_entry(); };
      break;
    case Qt::Key_S:
      run = [this] { save_library(); };
      break;
    default:
      return false;
  }
  // Wrapped in command() so a letter key leaves the focus on the list just as a menu item does.
  command(std::move(run))();
  return true;
}

std::function<void()> LibraryDialog::command(std::function<void()> run) {
  return [this, run = std::move(run)] {
    run();
    // The list is the only control that takes the focus: a command run
    // while the menu bar held it (Alt was tapped) would otherwise leave the
    // arrow keys to the bar when its dialog closes.
    list_->setFocus(Qt::OtherFocusReason);
  };
}

// refreshing_ stays true for the whole rebuild so that selection signals from clear, add and
// select are ignored.
void LibraryDialog::refresh_list() {
  refreshing_ = true;
  list_->clear();
  for (const std::string& line : model_.list_lines()) list_->add_item_gbk(line);
  list_->select_row(model_.selected());
  refreshing_ = false;
}

// draw_preview gives no picture for entries it cannot draw; the null image then leaves the pane
// dark grey.
void LibraryDialog::redraw_pane() {
  auto picture = model_.draw_preview();
  pane_->show_picture(picture ? picture->image() : QImage());
  status_->setText(platform::window::from_gbk(model_.split_text()));
}

// One message box per text, in the order the model returned them.
void LibraryDialog::show_messages(const Messages& messages) {
  for (const std::string& text : messages) dialogs_.message(this, text);
}

// The question's own captions replace the buttons' default texts; the icon is always the question
// mark.
platform::window::Answer LibraryDialog::ask(const Question& question, platform::window::Buttons buttons,
                                            platform::window::Answer default_button) {
  platform::window::MessageBoxRequest request{question.text, {}, platform::window::Icon::kQuestion, buttons,
                                              default_button};
  request.captions = question.captions;
  return dialogs_.message_box(this, request);
}

// Returns true at once when nothing is modified; with Yes the result of save_library decides, so a
// cancelled save dialog or a failed save keeps the dialog and its list.
bool LibraryDialog::may_drop_changes(const Question& question) {
  if (!model_.modified()) return true;
  // Enter saves: the answer that loses nothing. Esc and the question's close
  // box cancel, and the dialog stays with its list.
  switch (ask(question, platform::window::Buttons::kYesNoCancel, platform::window::Answer::kYes)) {
    case platform::window::Answer::kYes:
      return save_library();
    case platform::window::Answer::kNo:
      return true;
    default:
      return false;
  }
}

// The list and pane are updated before any message box, so they already show the added entries
// while the messages are on screen.
void LibraryDialog::add_pictures() {
  platform::window::FileDialogRequest request =
      file_request(platform::window::FileDialogKind::kOpen, picture_filter(), "bmp");
  request.multiple = true;
  platform::window::FileDialogResult chosen = dialogs_.file_dialog(this, request);
  if (!chosen.accepted) return;
  const Messages messages = model_.add_pictures(chosen.files);
  refresh_list();
  redraw_pane();
  show_messages(messages);
}

void LibraryDialog::replace_entry() {
  // With no selected entry the command does nothing and shows no dialog.
  if (model_.selected() < 0) return;
  platform::window::FileDialogResult chosen =
      dialogs_.file_dialog(this, file_request(platform::window::FileDialogKind::kOpen, picture_filter(), "bmp"));
  // Only the first chosen file replaces the entry.
  if (!chosen.accepted || chosen.files.empty()) return;
  const Messages messages = model_.replace_entry(chosen.files.front());
  refresh_list();
  redraw_pane();
  show_messages(messages);
}

void LibraryDialog::delete_entry() {
  // Nothing is selected when the row is negative, so the model is not asked to delete.
  if (model_.selected() < 0) return;
  model_.delete_entry();
  refresh_list();
  redraw_pane();
}

// Export shows no dialog; the model decides where the file goes and returns its messages.
void LibraryDialog::export_entry() { show_messages(model_.export_entry()); }

// An empty path means the dialog was cancelled or returned no file; every caller treats it that
// way.
fs::path LibraryDialog::ask_library_path(platform::window::FileDialogKind kind) {
  platform::window::FileDialogResult chosen = dialogs_.file_dialog(this, file_request(kind, library_filter(), "rlb"));
  if (!chosen.accepted || chosen.files.empty()) return {};
  return chosen.files.front();
}

// The question comes before the open dialog, so cancelling it shows no file dialog and keeps the
// list.
void LibraryDialog::open_library() {
  // The opened library takes the place of the list.
  if (!may_drop_changes(open_question())) return;
  const fs::path path = ask_library_path(platform::window::FileDialogKind::kOpen);
  if (path.empty()) return;
  const Messages messages = model_.open_library(path);
  refresh_list();
  redraw_pane();
  show_messages(messages);
}

// A library that has no path yet goes through the save-as dialog instead; a failed write shows the
// error and returns false.
bool LibraryDialog::save_library() {
  if (model_.needs_path()) return save_library_as();
  std::string error;
  if (model_.save_library(&error)) return true;
  show_messages({error});
  return false;
}

bool LibraryDialog::save_library_as() {
  const fs::path path = ask_library_path(platform::window::FileDialogKind::kSave);
  if (path.empty()) return false;
  std::string error;
  if (model_.save_library_as(path, &error)) return true;
  show_messages({error});
  return false;
}

// Returns whether the file on disk may be converted now; every refusal or failed save returns
// false and the conversion stops before its output dialog.
bool LibraryDialog::ready_to_convert() {
  using platform::window::Answer;
  using platform::window::Buttons;
  // Enter saves and converts what the list shows; Esc cancels.
  switch (model_.saved_state()) {
    case SavedState::kSaved:
      return true;
    case SavedState::kNeverSaved:
      // The && skips the save when the user cancels; save_library then goes through save-as, since
      // a never-saved library has no path.
      return ask(convert_never_saved_question(), Buttons::kOkCancel, Answer::kOk) == Answer::kOk && save_library();
    case SavedState::kModified:
      switch (ask(convert_modified_question(), Buttons::kYesNoCancel, Answer::kYes)) {
        case Answer::kYes:
          return save_library();
        // No converts the file as last saved, leaving the list's changes out.
        case Answer::kNo:  // the saved file as it is
          return true;
        default:
          return false;
      }
  }
  // Reached only for a state the switch does not name; such a state refuses the conversion.
  return false;
}

// The save question and any save come before the output file dialog, so a cancelled or failed save
// shows no output dialog at all.
void LibraryDialog::convert(DeviceForm form) {
  if (!ready_to_convert()) return;
  platform::window::FileDialogResult chosen =
      dialogs_.file_dialog(this, file_request(platform::window::FileDialogKind::kSave, device_library_filter(), "lib"));
  if (!chosen.accepted || chosen.files.empty()) return;
  show_messages(model_.convert(form, chosen.files.front()));
}

void LibraryDialog::set_view_mode(ViewMode mode) {
  model_.set_view_mode(mode);
  redraw_pane();
}

void LibraryDialog::show_about() { show_about_dialog(this, units_); }

// Draws the icon with a QPainter: a chimney rectangle, then a dome path from the bottom left up to
// the arc, which starts at 180 degrees and sweeps -180 (clockwise over the top) to the right side,
// down to the bottom right and closed; then an orange rounded mouth holding a 2 x 2 board of dark
// and light 12-pixel tiles.
QIcon pixelkiln_icon() {
  return platform::window::drawn_icon([](QPainter& p) {
    // A brick dome on a base, a chimney, and a tile picture glowing in its mouth.
    p.setPen(QPen(QColor(96, 40, 20), 4));
    p.setBrush(QColor(176, 84, 44));
    p.drawRect(QRectF(62, 8, 14, 26));
    QPainterPath dome;
    dome.moveTo(8, 92);
    dome.lineTo(8, 56);
    dome.arcTo(QRectF(8, 16, 84, 80), 180, -180);
    dome.lineTo(92, 92);
    dome.closeSubpath();
    p.drawPath(dome);
    p.setBrush(QColor(255, 170, 40));
    p.drawRoundedRect(QRectF(28, 52, 44, 40), 10, 10);
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 2; ++column) {
        // Tiles whose row plus column is even are dark, so the board alternates: dark, light /
        // light, dark.
        p.setBrush((row + column) % 2 == 0 ? QColor(64, 64, 64) : QColor(192, 192, 192));
        p.drawRect(QRectF(38 + 12 * column, 60 + 12 * row, 12, 12));
      }
    }
  });
}

}  // namespace zadkit::pixelkiln

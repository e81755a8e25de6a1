#pragma once
// Pixelkiln's main dialog "LibraryDialog": the list of the resource library's
// entries, the preview pane, the status text and the menu bar. Every command
// runs in LibraryModel; the dialog asks for files, shows the model's messages
// and draws what the model gives it.
#include <QIcon>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/pixelkiln/library_model.h"
#include "platform/window/dialog_units.h"
#include "platform/window/dialogs.h"

class QLabel;

namespace zadkit::platform::window {
class ListBox;
}

namespace zadkit::pixelkiln {

// Command ids of the menu bar and the system menu.
enum class MenuId : int {
  kOpen = 32771,
  kSave = 32772,
  kSaveAs = 32773,
  kExit = 32774,
  kAdd = 32775,
  kDelete = 32776,
  kConvert9188 = 32777,
  kConvert9288 = 32778,
  kAbout = 32780,
  kReplace = 32781,
  kSplit = 32782,
  kExport = 32783,
  kConvert9388 = 32784,
  kFourGrey = 32785,
  kTrueColour = 32786,
  kSystemAbout = 16,
};
constexpr int id_of(MenuId id) { return static_cast<int>(id); }

// The dark grey of the preview pane where no picture lies.
inline constexpr QRgb kPaneColour = 0xFF404040;
// Where the preview pane starts in the client area, in pixels, unless the
// list reaches further (a dialog font wider than the one the layout was made
// for): then it starts right of the list, so that no picture lies under it.
inline constexpr int kPaneLeft = 112;

// The preview pane: dark grey, with the picture at its top left.
class PreviewPane : public QWidget {
 public:
  explicit PreviewPane(QWidget* parent);
  void show_picture(QImage picture);  // a null image: dark grey only
  const QImage& picture() const { return picture_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
};

class LibraryDialog : public QWidget {
 public:
  explicit LibraryDialog(platform::window::Dialogs& dialogs);

  const LibraryModel& model() const { return model_; }

  // The commands of the menu and the letter keys.
  void add_pictures();
  void replace_entry();
  void delete_entry();
  void export_entry();
  void open_library();
  // True when the library was written; false when the user cancelled the
  // save dialog or the save failed (its message shown).
  bool save_library();
  bool save_library_as();
  // Converts the saved .rlb file; when the list on the screen is not what
  // that file holds, the user is asked first whether to save it.
  void convert(DeviceForm form);
  void set_view_mode(ViewMode mode);
  void show_about();

 private:
  void build_menu();
  bool handle_key(int key);
  // `run` as a command of the menu or a letter key: the list has the focus
  // when it ends.
  std::function<void()> command(std::function<void()> run);
  // Rebuilds the list from the model and selects the model's line.
  void refresh_list();
  // Draws the selected entry into the pane and updates the status text.
  void redraw_pane();
  void show_messages(const Messages& messages);
  platform::window::Answer ask(const Question& question, platform::window::Buttons buttons,
                               platform::window::Answer default_button);
  // Every way the list can be dropped passes here (the dialog ending,
  // another library opened): with changes not saved the user is asked
  // `question` and saves them, leaves them or keeps the list (false).
  bool may_drop_changes(const Question& question);
  // Before a conversion: true when the saved file may be converted, after
  // the user saved the list or chose the file as it is.
  bool ready_to_convert();
  std::filesystem::path ask_library_path(platform::window::FileDialogKind kind);

  platform::window::Dialogs& dialogs_;
  LibraryModel model_;
  platform::window::DialogBaseUnits units_;
  QWidget* client_ = nullptr;
  platform::window::ListBox* list_ = nullptr;  // 1000
  QLabel* status_ = nullptr;         // 1004
  PreviewPane* pane_ = nullptr;
  bool refreshing_ = false;
};

// The program icon: a kiln with a picture in its fire.
QIcon pixelkiln_icon();

}  // namespace zadkit::pixelkiln

#pragma once
// Pixelkiln's dialog without its window: the resource library with the path
// of its .rlb file, the list lines and the selected line, the view mode and
// the status text, and what each command of the menu and the letter keys does
// to them. The window asks the user for files first, runs a command here and
// shows the GBK messages it returns, one message box each, in order.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "imagelib/picture.h"
#include "imagelib/pixelkiln/messages.h"
#include "imagelib/resource_library.h"

namespace zadkit::pixelkiln {

// How the preview pane draws a picture; the values are the dialog's own.
enum class ViewMode { kFourGrey = 2, kTrueColour = 32 };

// The device image libraries of the Convert menu.
enum class DeviceForm { k9188, k9288, k9388 };

// The status text before any entry was drawn, "分割：".
std::string split_text_at_start();

// How the library on the screen stands to its .rlb file, which is what a
// conversion reads.
enum class SavedState {
  kSaved,        // the list is what the file holds
  kModified,     // entries were added, replaced or deleted since the file was opened or saved
  kNeverSaved,   // there is no file yet
};

class LibraryModel {
 public:
  const imagelib::ResourceLibrary& library() const { return library_; }
  const std::filesystem::path& library_path() const { return library_path_; }

  // The list line of an entry: "%04d %s" with its 1-based number and name.
  std::string list_line(int index) const;
  std::vector<std::string> list_lines() const;
  // The selected line, -1 for none; selecting a line that is not there
  // selects none.
  int selected() const { return selected_; }
  void select(int line) { selected_ = library_.valid(line) ? line : -1; }

  ViewMode view_mode() const { return view_mode_; }
  void set_view_mode(ViewMode mode) { view_mode_ = mode; }

  // The status text: "分割：" at start, then "分割：H * W" of the entry last drawn.
  const std::string& split_text() const { return split_text_; }

  // The selected entry's picture as the preview pane shows it in the view
  // mode, and the status text set to its tile size. Nullopt when no line is
  // selected or the entry has no picture: the pane stays dark grey and the
  // status text as it was.
  std::optional<imagelib::Picture> draw_preview();

  // Whether the list may differ from the .rlb file at the library's path:
  // set by every command that changes an entry and by taking a new path,
  // cleared by a successful open or save.
  bool modified() const { return modified_; }
  SavedState saved_state() const;

  // Adds the files in the order given and selects the last line. A file that
  // cannot be opened is skipped silently, one that cannot be read with a
  // message; a full library stops the adding with its message, keeping what
  // was added.
  Messages add_pictures(const std::vector<std::filesystem::path>& paths);
  // The editing commands on the selected entry; nothing without a selection.
  // Replace and delete keep the line number, clamped to the last line.
  Messages replace_entry(const std::filesystem::path& path);
  void delete_entry();
  // Writes the entry's BMP file beside the library (in the current folder
  // while the library has no path).
  Messages export_entry() const;

  // Loads a .rlb file, takes its path and selects line 0; a file that cannot
  // be opened changes nothing.
  Messages open_library(const std::filesystem::path& path);
  // Saving needs a path first while the library has none (the window then
  // asks for one and runs save_library_as). True when the file was written;
  // otherwise `error` gets the message to show (none without a path).
  bool needs_path() const { return library_path_.empty(); }
  bool save_library(std::string* error);
  bool save_library_as(const std::filesystem::path& path, std::string* error);

  // Converts the saved .rlb file at the library's path into `output`; the
  // window asks first what to convert unless saved_state() is kSaved.
  Messages convert(DeviceForm form, const std::filesystem::path& output) const;

 private:
  imagelib::ResourceLibrary library_;
  std::filesystem::path library_path_;
  int selected_ = -1;
  ViewMode view_mode_ = ViewMode::kTrueColour;
  std::string split_text_ = split_text_at_start();
  bool modified_ = false;
};

}  // namespace zadkit::pixelkiln

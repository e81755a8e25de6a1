/*
 * Implements the window-free library model. Each command passes its work to the resource library,
 * then updates the selection and the modified flag from the result and turns the outcome into
 * message text. Commands on one entry act on the selected line, so the window selects a line
 * before running them. The modified flag is cleared only by a successful open or save. Conversions
 * read the file at the library path, not the list in memory.
 */
#include "imagelib/pixelkiln/library_model.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "imagelib/device_library.h"
#include "platform/codec.h"

namespace zadkit::pixelkiln {
namespace fs = std::filesystem;
namespace {

// An empty text means the outcome needs no message box, so it yields an empty list rather than one
// empty message.
Messages message_of(const std::string& text) { return text.empty() ? Messages{} : Messages{text}; }

}  // namespace

std::string split_text_at_start() { return platform::gbk("分割："); }

std::string LibraryModel::list_line(int index) const {
  if (!library_.valid(index)) return {};
  char number[16];
  // Example: index 0 gives "0001 ". The 16 bytes also hold numbers longer than four digits.
  std::snprintf(number, sizeof number, "%04d ", index + 1);
  return number + library_.entry(index).name;
}

std::vector<std::string> LibraryModel::list_lines() const {
  std::vector<std::string> lines;
  for (int i = 0; i < library_.count(); ++i) lines.push_back(list_line(i));
  return lines;
}

std::optional<imagelib::Picture> LibraryModel::draw_preview() {
  if (!library_.valid(selected_)) return std::nullopt;
  const imagelib::ResourceEntry& entry = library_.entry(selected_);
  if (!entry.has_picture) return std::nullopt;
  const std::string format = platform::gbk("分割：%d * %d");
  char text[64];
  // The status text is set before decoding, so it changes even when the entry's data fails to
  // decode below.
  std::snprintf(text, sizeof text, format.c_str(), entry.split_height, entry.split_width);
  split_text_ = text;
  auto picture = imagelib::decode_bmp(entry.data());
  if (!picture) return std::nullopt;
  if (view_mode_ == ViewMode::kFourGrey) return imagelib::four_grey_preview(std::move(*picture));
  return picture;
}

SavedState LibraryModel::saved_state() const {
  if (needs_path()) return SavedState::kNeverSaved;
  return modified_ ? SavedState::kModified : SavedState::kSaved;
}

Messages LibraryModel::add_pictures(const std::vector<fs::path>& paths) {
  Messages messages;
  for (const fs::path& path : paths) {
    const imagelib::LibraryResult added = library_.add_picture_file(path);
    if (std::string text = picture_file_message(added); !text.empty()) messages.push_back(std::move(text));
    // The full library's message was already pushed before this stop, and the earlier additions
    // keep their selection and modified flag.
    if (added.outcome == imagelib::LibraryResult::Outcome::kLibraryFull) break;
    if (added.ok()) {
      // Each success moves the selection, so it ends on the last line actually added.
      selected_ = library_.count() - 1;
      modified_ = true;
    }
  }
  return messages;
}

Messages LibraryModel::replace_entry(const fs::path& path) {
  if (!library_.valid(selected_)) return {};
  const imagelib::LibraryResult replaced = library_.replace_entry(selected_, path);
  if (replaced.ok()) modified_ = true;
  return message_of(picture_file_message(replaced));
}

void LibraryModel::delete_entry() {
  if (!library_.delete_entry(selected_)) return;
  selected_ = std::min(selected_, library_.count() - 1);
  modified_ = true;
}

Messages LibraryModel::export_entry() const {
  if (!library_.valid(selected_)) return {};
  return message_of(export_message(library_.export_entry(selected_, library_path_.parent_path(), library_path_),
                                   library_.entry(selected_).name));
}

Messages LibraryModel::open_library(const fs::path& path) {
  const imagelib::LibraryResult opened = library_.open_library(path);
  if (opened.ok() || opened.outcome == imagelib::LibraryResult::Outcome::kLoadedInPart) {
    library_path_ = path;
    select(0);
    // Also when memory ran out before the last entries: the file still holds
    // them, and a question on closing would only offer to save it cut short.
    modified_ = false;
  }
  return message_of(open_message(opened));
}

bool LibraryModel::save_library(std::string* error) {
  // Cleared first so that a false return for a missing path leaves no stale message.
  error->clear();
  if (needs_path()) return false;
  const imagelib::LibraryResult saved = library_.save_library(library_path_);
  if (!saved.ok()) {
    *error = save_message(saved);
    return false;
  }
  modified_ = false;
  return true;
}

bool LibraryModel::save_library_as(const fs::path& path, std::string* error) {
  library_path_ = path;
  // The path is taken even when the save fails; its file holds the list
  // only once a save succeeds.
  modified_ = true;
  return save_library(error);
}

Messages LibraryModel::convert(DeviceForm form, const fs::path& output) const {
  switch (form) {
    case DeviceForm::k9188:
      return convert_messages(imagelib::convert_to_9188(output, library_path_));
    case DeviceForm::k9288:
      return convert_messages(imagelib::convert_to_9288(output, library_path_));
    case DeviceForm::k9388:
      return convert_messages(imagelib::convert_to_9388(output, library_path_));
  }
  // Reached only for a value outside the enumerators, and gives no messages.
  return {};
}

}  // namespace zadkit::pixelkiln

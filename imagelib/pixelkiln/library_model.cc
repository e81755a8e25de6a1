#include "imagelib/pixelkiln/library_model.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "imagelib/device_library.h"
#include "platform/codec.h"

namespace zadkit::pixelkiln {
namespace fs = std::filesystem;
namespace {

Messages message_of(const std::string& text) { return text.empty() ? Messages{} : Messages{text}; }

}  // namespace

std::string split_text_at_start() { return platform::gbk("分割："); }

std::string LibraryModel::list_line(int index) const {
  if (!library_.valid(index)) return {};
  char number[16];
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
  std::snprintf(text, sizeof text, format.c_str(), entry.split_height, entry.split_width);
  split_text_ = text;
  auto picture = imagelib::decode_bmp(entry.data());
  if (!picture) return std::nullopt;
  if (view_mode_ == ViewMode::kFourGrey) return imagelib::four_grey_preview(std::move(*picture));
  return picture;
}

Messages LibraryModel::add_pictures(const std::vector<fs::path>& paths) {
  Messages messages;
  for (const fs::path& path : paths) {
    const imagelib::LibraryResult added = library_.add_picture_file(path);
    if (std::string text = picture_file_message(added); !text.empty()) messages.push_back(std::move(text));
    if (added.outcome == imagelib::LibraryResult::Outcome::kLibraryFull) break;
    if (added.ok()) selected_ = library_.count() - 1;
  }
  return messages;
}

Messages LibraryModel::replace_entry(const fs::path& path) {
  if (!library_.valid(selected_)) return {};
  return message_of(picture_file_message(library_.replace_entry(selected_, path)));
}

void LibraryModel::delete_entry() {
  if (!library_.delete_entry(selected_)) return;
  selected_ = std::min(selected_, library_.count() - 1);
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
  }
  return message_of(open_message(opened));
}

Messages LibraryModel::save_library() {
  if (needs_path()) return {};
  return message_of(save_message(library_.save_library(library_path_)));
}

Messages LibraryModel::save_library_as(const fs::path& path) {
  library_path_ = path;
  return save_library();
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
  return {};
}

}  // namespace zadkit::pixelkiln

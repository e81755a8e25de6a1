#pragma once
// What Pixelkiln tells its user about the outcomes of the image library core:
// one GBK text per message box, in the order they are shown. An empty list
// (or text) shows nothing.
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/device_library.h"
#include "imagelib/resource_library.h"

namespace zadkit::pixelkiln {

using Messages = std::vector<std::string>;

// Adding or replacing a picture file.
std::string picture_file_message(const imagelib::LibraryResult& result);
// Opening a .rlb file.
std::string open_message(const imagelib::LibraryResult& result);
// Saving the library.
std::string save_message(const imagelib::LibraryResult& result);
// Exporting the entry named `entry_name` (GBK): said whether it worked or not.
std::string export_message(const imagelib::LibraryResult& result, std::string_view entry_name);
// A conversion: the entries left out, then how it ended.
Messages convert_messages(const imagelib::ConvertResult& result);

// A question and the texts of its buttons, the first the one that saves.
struct Question {
  std::string text;
  std::vector<std::string> captions;
};
// Closing with changes not saved: 保存 / 不保存 / 取消.
Question close_question();
// Opening a library over changes not saved: 保存 / 不保存 / 取消.
Question open_question();
// Converting while the list differs from the saved file, which is what a
// conversion reads: 保存并转换 / 转换已保存的文件 / 取消.
Question convert_modified_question();
// Converting a library that has no file yet: 保存并转换 / 取消.
Question convert_never_saved_question();

}  // namespace zadkit::pixelkiln

#include "gamefile/file_messages.h"

#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::gamefile {

std::string file_for_message(const std::filesystem::path& file) {
  return platform::gbk_naming_characters(file.string(), "[", "]").value_or(platform::path_for_message(file));
}

std::string file_and_reason(const std::filesystem::path& file, std::string_view gbk_reason) {
  std::string text = file_for_message(file);
  if (!gbk_reason.empty()) text += ": " + std::string(gbk_reason);
  return text;
}

}  // namespace zadkit::gamefile

/*
 * Formats error text as the path, then a colon and the reason when one is given.
 */
#include "gamefile/file_messages.h"

#include "platform/paths.h"

namespace zadkit::gamefile {

std::string file_and_reason(const std::filesystem::path& file, std::string_view gbk_reason) {
  std::string text = platform::path_for_message(file);
  if (!gbk_reason.empty()) text += ": " + std::string(gbk_reason);
  return text;
}

}  // namespace zadkit::gamefile

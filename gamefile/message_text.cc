#include "gamefile/message_text.h"

#include <map>
#include <mutex>
#include <utility>

#include "platform/codec.h"

namespace zadkit::gamefile {

const std::string& gbk_text(std::string_view utf8_literal) {
  static std::mutex mutex;
  // Keyed by where the literal lies: a fixed text has one place in the program.
  static std::map<std::pair<const char*, std::size_t>, std::string> converted;
  std::lock_guard<std::mutex> lock(mutex);
  const auto key = std::make_pair(utf8_literal.data(), utf8_literal.size());
  auto found = converted.find(key);
  if (found == converted.end()) found = converted.emplace(key, platform::gbk(utf8_literal)).first;
  return found->second;  // map nodes stay where they are
}

}  // namespace zadkit::gamefile

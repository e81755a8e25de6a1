// Feeds arbitrary bytes to the batch-line readers: lines as a batch file
// holds them, each taken apart and split into words.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/interpreter/command_line.h"
#include "platform/interpreter/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const auto& line : zadkit::platform::batch_file_lines(bytes)) {
    auto parsed = zadkit::platform::parse_command_line(line);
    auto words = zadkit::platform::split_words(parsed.command);
    if (!words.empty() && !words[0].quoted && zadkit::platform::starts_with_word(parsed.command, "echo", true)) {
      (void)zadkit::platform::text_after_word(parsed.command, "echo");
    }
    if (!words.empty()) (void)zadkit::platform::matches_wildcard(words[0].text, line);
  }
  return 0;
}

/*
 * Decides for each stream whether GBK text goes out unchanged or as UTF-8: only a terminal whose
 * locale variables name no GBK character set gets UTF-8. write_console asks at each write and
 * ConsoleStream asks once when it is made; both end in write_in_form, which flushes. Outside names
 * and texts get their control characters escaped only on a terminal, and the window title is set
 * with an escape sequence.
 */
#include "platform/console.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/codec.h"
#include "platform/terminal_text.h"

namespace zadkit::platform {
namespace {

// The locale's character set as the environment names it (LC_ALL, then
// LC_CTYPE, then LANG), without changing the program's own locale.
bool locale_is_gbk() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    // An unset or empty variable passes on to the next one, and the first set one decides alone,
    // so LC_ALL=C.UTF-8 wins over LANG=zh_CN.GBK.
    if (value == nullptr || *value == '\0') continue;
    std::string text(value);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    // The match is on substrings after upper-casing, so "zh_CN.gbk" and "cp936" both count as GBK.
    return text.find("GBK") != std::string::npos || text.find("GB2312") != std::string::npos ||
           text.find("GB18030") != std::string::npos || text.find("936") != std::string::npos;
  }
  return false;
}

// Writes GBK text to the stream, converted to UTF-8 when `utf8`, and flushes it.
void write_in_form(std::FILE* stream, std::string_view gbk_text, bool utf8) {
  if (utf8) {
    std::string shown = gbk_to_utf8_lossy(gbk_text);
    std::fwrite(shown.data(), 1, shown.size(), stream);
  } else {
    std::fwrite(gbk_text.data(), 1, gbk_text.size(), stream);
  }
  std::fflush(stream);
}

}  // namespace

bool needs_utf8(std::FILE* stream) {
  return isatty(fileno(stream)) == 1 && !locale_is_gbk();
}

void write_console(std::FILE* stream, std::string_view gbk_text) { write_in_form(stream, gbk_text, needs_utf8(stream)); }

ConsoleStream::ConsoleStream(std::FILE* stream)
    : stream_(stream), terminal_(isatty(fileno(stream)) == 1), utf8_(terminal_ && !locale_is_gbk()) {}

void ConsoleStream::write(std::string_view gbk_text) const { write_in_form(stream_, gbk_text, utf8_); }

std::string console_name(std::FILE* stream, std::string_view utf8_name) {
  return isatty(fileno(stream)) == 1 ? escaped_for_console(utf8_name) : arg_to_gbk(utf8_name);
}

std::string console_text(std::FILE* stream, std::string_view gbk_text) {
  return isatty(fileno(stream)) == 1 ? escape_gbk_controls(gbk_text) : std::string(gbk_text);
}

void set_console_title(std::string_view gbk_title) {
  if (isatty(fileno(stdout)) != 1) return;
  // The title follows the locale alone, not needs_utf8, because stdout is already known to be a
  // terminal here.
  std::string title = locale_is_gbk() ? std::string(gbk_title) : gbk_to_utf8_lossy(gbk_title);
  // Control characters would end the escape early or start another one.
  std::erase_if(title, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
  std::string escape = "\x1b]0;" + title + "\x07";
  std::fwrite(escape.data(), 1, escape.size(), stdout);
  std::fflush(stdout);
}

std::string read_word(std::FILE* in, std::size_t keep_bytes) {
  auto is_space = [](int c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  int c = std::fgetc(in);
  while (c != EOF && is_space(c)) c = std::fgetc(in);
  std::string word;
  while (c != EOF && !is_space(c)) {
    // Bytes past keep_bytes are still read, so the word ends at the same place and the next read
    // starts after it.
    if (word.size() < keep_bytes) word.push_back(static_cast<char>(c));
    c = std::fgetc(in);
  }
  return word;
}

}  // namespace zadkit::platform

/*
 * Escapes control characters for display on a terminal. control_character_length classifies the
 * character at one position; escape_controls walks UTF-8 text with it, writing C0 controls and DEL
 * in caret form and C1 controls by code. escape_gbk_controls uses only the caret form, and
 * escaped_for_console escapes and then converts to GBK.
 */
#include "platform/terminal_text.h"

#include "platform/codec.h"

namespace zadkit::platform {
namespace {

bool is_c0_or_del(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// "^[" for ESC 0x1B, "^?" for DEL 0x7F: the byte with bit 6 flipped.
void append_caret_form(std::string& shown, unsigned char byte) {
  shown += '^';
  // For example 0x00 gives '@' and 0x07 gives 'G'.
  shown += static_cast<char>(byte ^ 0x40);
}

}  // namespace

size_t control_character_length(std::string_view utf8, size_t pos) {
  const auto byte = static_cast<unsigned char>(utf8[pos]);
  if (is_c0_or_del(byte)) return 1;
  // A 0xC2 as the last byte starts no C1 control and is kept as it stands.
  if (byte != 0xC2 || pos + 1 >= utf8.size()) return 0;
  const auto next = static_cast<unsigned char>(utf8[pos + 1]);
  return next >= 0x80 && next <= 0x9F ? 2 : 0;
}

std::string escape_controls(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    switch (control_character_length(utf8, i)) {
      case 1: append_caret_form(shown, static_cast<unsigned char>(utf8[i])); break;
      // ++i consumes the continuation byte; for 0xC2 followed by 0x80 to 0x9F the code point
      // equals that second byte, so it alone is passed.
      case 2: shown += "<" + code_point_name(static_cast<unsigned char>(utf8[++i])) + ">"; break;
      default: shown += utf8[i]; break;
    }
  }
  return shown;
}

std::string escape_gbk_controls(std::string_view gbk) {
  std::string shown;
  shown.reserve(gbk.size());
  for (char c : gbk) {
    if (is_c0_or_del(static_cast<unsigned char>(c))) {
      append_caret_form(shown, static_cast<unsigned char>(c));
    } else {
      shown += c;
    }
  }
  return shown;
}

// Escaping runs on the UTF-8 text, where C1 controls can still be told apart; after conversion,
// bytes 0x80 to 0x9F belong to GBK characters.
std::string escaped_for_console(std::string_view utf8) { return arg_to_gbk(escape_controls(utf8)); }

}  // namespace zadkit::platform

#include "platform/interpreter/terminal_text.h"

#include "platform/codec.h"

namespace zadkit::platform {
namespace {

bool is_c0_or_del(unsigned char byte) { return (byte < 0x20 && byte != '\t') || byte == 0x7F; }

// "^[" for ESC 0x1B, "^?" for DEL 0x7F: the byte with bit 6 flipped.
void append_caret_form(std::string& shown, unsigned char byte) {
  shown += '^';
  shown += static_cast<char>(byte ^ 0x40);
}

// True when `text` holds a C1 control at `pos`: U+0080 to U+009F in UTF-8
// are 0xC2 and a byte 0x80 to 0x9F. 0xC2 is never a continuation byte, so a
// character starts there.
bool is_c1_at(std::string_view text, size_t pos) {
  if (static_cast<unsigned char>(text[pos]) != 0xC2 || pos + 1 >= text.size()) return false;
  const auto next = static_cast<unsigned char>(text[pos + 1]);
  return next >= 0x80 && next <= 0x9F;
}

}  // namespace

std::string escape_controls(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (is_c0_or_del(byte)) {
      append_caret_form(shown, byte);
    } else if (is_c1_at(utf8, i)) {
      shown += "<" + code_point_name(static_cast<unsigned char>(utf8[++i])) + ">";
    } else {
      shown += utf8[i];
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

}  // namespace zadkit::platform

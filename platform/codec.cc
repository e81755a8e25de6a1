#include "platform/codec.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zadkit::platform {
namespace {

// Owns one iconv descriptor for the length of one conversion.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (valid()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts the whole input; nullopt at the first byte it cannot convert.
  std::optional<std::string> convert(std::string_view input) {
    if (!valid()) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    std::vector<char> in(input.begin(), input.end());
    std::string out;
    char* in_ptr = in.data();
    size_t in_left = in.size();
    std::vector<char> buffer(4 * input.size() + 16);
    while (in_left > 0) {
      char* out_ptr = buffer.data();
      size_t out_left = buffer.size();
      size_t rc = iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left);
      out.append(buffer.data(), buffer.size() - out_left);
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
    }
    char* out_ptr = buffer.data();
    size_t out_left = buffer.size();
    if (iconv(cd_, nullptr, nullptr, &out_ptr, &out_left) == static_cast<size_t>(-1)) return std::nullopt;
    out.append(buffer.data(), buffer.size() - out_left);
    return out;
  }

 private:
  iconv_t cd_;
};

// Length of the GBK character that starts at `pos`, or 0 when the bytes there
// do not start a valid GBK character.
size_t gbk_char_length(std::string_view text, size_t pos) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return 1;
  if (lead == 0x80 || lead == 0xFF || pos + 1 >= text.size()) return 0;
  unsigned char trail = static_cast<unsigned char>(text[pos + 1]);
  if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return 0;
  return 2;
}

// glibc's converter takes the byte 0x80 as the euro sign, both ways: code
// page 936 added it, GBK has no such character, and neither the toolkit's
// byte rule (gbk_char_length) nor the devices know it. A text holding it
// would read back as U+FFFD wherever a conversion goes character by
// character, and be lost on the next save, so it is refused both ways.
bool starts_a_character_with_0x80(std::string_view gbk_text) {
  for (size_t pos = 0; pos < gbk_text.size(); ++pos) {
    const auto byte = static_cast<unsigned char>(gbk_text[pos]);
    if (byte == 0x80) return true;
    if (byte > 0x80) ++pos;  // a lead byte: the next byte is its second, which may be 0x80
  }
  return false;
}

// The code point of the UTF-8 character that starts at `pos`, and its length
// in bytes; nullopt when no valid character starts there (a stray or cut
// sequence, an overlong form, a surrogate, a code point past U+10FFFF).
std::optional<char32_t> decode_utf8(std::string_view text, size_t pos, size_t* length) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  size_t extra = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    *length = 1;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    code = lead & 0x07;
  } else {
    return std::nullopt;
  }
  if (pos + extra >= text.size()) return std::nullopt;
  for (size_t k = 1; k <= extra; ++k) {
    const auto trail = static_cast<unsigned char>(text[pos + k]);
    if ((trail & 0xC0) != 0x80) return std::nullopt;
    code = (code << 6) | (trail & 0x3F);
  }
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  *length = extra + 1;
  return code;
}

}  // namespace

// Opening a converter costs more than most conversions, so each thread keeps
// one per direction.
std::optional<std::string> gbk_to_utf8(std::string_view gbk_text) {
  if (starts_a_character_with_0x80(gbk_text)) return std::nullopt;
  thread_local Converter converter("UTF-8", "GBK");
  return converter.convert(gbk_text);
}

// glibc's converter drops some code points (U+E0000 to U+E007F) without an
// error, so a conversion counts only when it converts back to the same text.
std::optional<std::string> utf8_to_gbk(std::string_view utf8) {
  if (!is_valid_utf8(utf8)) return std::nullopt;
  thread_local Converter converter("GBK", "UTF-8");
  std::optional<std::string> converted = converter.convert(utf8);
  if (!converted) return std::nullopt;
  std::optional<std::string> back = gbk_to_utf8(*converted);
  if (!back || *back != utf8) return std::nullopt;
  return converted;
}

std::optional<char32_t> first_character_outside_gbk(std::string_view utf8) {
  if (!is_valid_utf8(utf8)) return U'\uFFFD';
  size_t pos = 0;
  while (pos < utf8.size()) {
    size_t length = 0;
    const char32_t code = *decode_utf8(utf8, pos, &length);  // valid, as checked above
    if (!utf8_to_gbk(utf8.substr(pos, length))) return code;
    pos += length;
  }
  return std::nullopt;
}

std::optional<std::string> gbk_naming_characters(std::string_view utf8, std::string_view open,
                                                 std::string_view close) {
  if (!is_valid_utf8(utf8)) return std::nullopt;
  if (std::optional<std::string> whole = utf8_to_gbk(utf8)) return whole;
  std::string text;
  for (size_t pos = 0, length = 0; pos < utf8.size(); pos += length) {
    const char32_t code = *decode_utf8(utf8, pos, &length);  // valid, as checked above
    const std::optional<std::string> one = utf8_to_gbk(utf8.substr(pos, length));
    text += one ? *one : std::string(open) + code_point_name(code) + std::string(close);
  }
  return text;
}

std::string code_point_name(char32_t code) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  return name;
}

namespace {

// Converts character by character (for a text that does not convert whole):
// each byte that starts no GBK character becomes `stand_in`, or stays as it
// stands when `stand_in` is empty.
std::string convert_by_character(std::string_view gbk_text, std::string_view stand_in) {
  std::string out;
  size_t pos = 0;
  while (pos < gbk_text.size()) {
    size_t length = gbk_char_length(gbk_text, pos);
    std::optional<std::string> piece;
    if (length > 0) piece = gbk_to_utf8(gbk_text.substr(pos, length));
    if (piece) {
      out += *piece;
      pos += length;
    } else {
      out += stand_in.empty() ? gbk_text.substr(pos, 1) : stand_in;
      pos += 1;
    }
  }
  return out;
}

}  // namespace

std::string gbk_to_utf8_lossy(std::string_view gbk_text) {
  if (auto whole = gbk_to_utf8(gbk_text)) return *whole;
  return convert_by_character(gbk_text, "\xEF\xBF\xBD");
}

std::string gbk_to_utf8_keeping_bytes(std::string_view gbk_text) {
  if (auto whole = gbk_to_utf8(gbk_text)) return *whole;
  if (is_valid_utf8(gbk_text)) return std::string(gbk_text);
  return convert_by_character(gbk_text, "");
}

std::size_t gbk_character_length(std::string_view gbk, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(gbk[pos]);
  return byte >= 0x81 && byte <= 0xFE && pos + 1 < gbk.size() ? 2 : 1;
}

std::size_t gbk_prefix_length(std::string_view gbk, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < gbk.size()) {
    const std::size_t next = end + gbk_character_length(gbk, end);
    if (next > max_bytes) break;
    end = next;
  }
  return end;
}

bool is_valid_utf8(std::string_view text) {
  size_t length = 0;
  for (size_t pos = 0; pos < text.size(); pos += length) {
    if (!decode_utf8(text, pos, &length)) return false;
  }
  return true;
}

std::string gbk(std::string_view utf8_literal) {
  auto converted = utf8_to_gbk(utf8_literal);
  if (!converted) {
    std::fprintf(stderr, "internal error: text not representable in GBK\n");
    std::abort();
  }
  return *converted;
}

std::string arg_to_gbk(std::string_view arg) {
  if (auto converted = utf8_to_gbk(arg)) return *converted;
  return std::string(arg);
}

}  // namespace zadkit::platform

#include "script/listing.h"

#include <cstdint>
#include <cstdio>

#include "platform/byte_order.h"
#include "script/command_table.h"

namespace zadkit::script {
namespace {

// Reads `count` (1, 2 or 4) little-endian bytes; false when the code ends first.
bool read_le(std::string_view code, size_t& offset, size_t count, uint32_t& value) {
  if (code.size() - offset < count) return false;
  value = count == 4 ? platform::read_le32(code, offset)
          : count == 2 ? platform::read_le16(code, offset)
                       : platform::byte_at(code, offset);
  offset += count;
  return true;
}

DecodeStatus decode_text(std::string_view code, size_t& offset, std::string& text) {
  size_t end = code.find('\0', offset);
  size_t available = (end == std::string_view::npos ? code.size() : end) - offset;
  if (available > kMaxDecodedTextBytes) return kTextUnterminated;
  if (end == std::string_view::npos) return kCodeTruncated;
  text.assign(code.substr(offset, available));
  offset = end + 1;
  return kDecoded;
}

// A goods list up to the first goods code whose low byte is 0.
DecodeStatus decode_goods(std::string_view code, size_t& offset, std::string& field) {
  uint32_t low = 0;
  if (!read_le(code, offset, 1, low)) return kCodeTruncated;
  while (low != 0) {
    uint32_t high = 0;
    if (!read_le(code, offset, 1, high)) return kCodeTruncated;
    field += std::to_string(high * 1000 + low);
    field += ' ';
    if (!read_le(code, offset, 1, low)) return kCodeTruncated;
  }
  return kDecoded;
}

DecodeStatus decode_parameter(char kind, std::string_view code, size_t& offset, std::string& field) {
  uint32_t value = 0;
  switch (kind) {
    case kNumber16:
    case kLabel:
      if (!read_le(code, offset, 2, value)) return kCodeTruncated;
      field = std::to_string(value);
      return kDecoded;
    case kNumber32:
      if (!read_le(code, offset, 4, value)) return kCodeTruncated;
      field = std::to_string(static_cast<int32_t>(value));
      return kDecoded;
    case kText:
      return decode_text(code, offset, field);
    case kGoodsList:
      return decode_goods(code, offset, field);
    default:  // kEventLabel: nothing in the code
      return kDecoded;
  }
}

std::string offset_column(size_t offset) {
  char column[32];
  std::snprintf(column, sizeof column, "%6zu\t", offset);
  return column;
}

// Text-mode output: every LF is written as CR LF.
void append_text(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
}

}  // namespace

DecodeStatus decode_command(std::string_view code, size_t& offset, LineTokens& fields) {
  fields.tokens.clear();
  fields.count = 0;
  if (offset >= code.size()) return kDecoded;
  const CommandSpec* spec = command_for_opcode(static_cast<unsigned char>(code[offset]));
  if (spec == nullptr) return kOpcodeUnknown;
  ++offset;
  fields.tokens.emplace_back(spec->keyword);
  for (char kind : spec->kinds) {
    if (kind == kEventLabel) continue;
    std::string field;
    if (DecodeStatus status = decode_parameter(kind, code, offset, field); status != kDecoded) return status;
    fields.tokens.push_back(std::move(field));
  }
  fields.count = static_cast<int>(fields.tokens.size());
  return kDecoded;
}

ListingOutcome make_listing(std::string_view code_file) {
  ListingOutcome outcome;
  // Texts as they stand and a few bytes for each other field.
  outcome.listing.reserve(code_file.size() * 3 / 2 + 64);
  LineTokens fields;
  size_t offset = 0;
  for (;;) {
    size_t command_offset = offset;
    DecodeStatus status = decode_command(code_file, offset, fields);
    if (status == kOpcodeUnknown) outcome.code = kUnknownOpcode;
    if (status == kTextUnterminated) outcome.code = kTextOverflow;
    if (status == kCodeTruncated) outcome.code = kCodeEndedEarly;
    if (status != kDecoded) return outcome;
    std::string line = offset_column(command_offset);
    for (const std::string& field : fields.tokens) {
      line += field;
      line += ' ';
    }
    line += '\n';
    append_text(outcome.listing, line);
    if (fields.count == 0) return outcome;
  }
}

std::string hex_dump(std::string_view image) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(image.size() * 5 + image.size() / 8 + 2);
  for (size_t i = 0; i < image.size(); ++i) {
    auto byte = static_cast<unsigned char>(image[i]);
    out += "0x";
    out.push_back(kDigits[byte >> 4]);
    out.push_back(kDigits[byte & 0x0F]);
    if (i + 1 < image.size()) out.push_back(',');
    if ((i + 1) % 16 == 0) out += "\r\n";
  }
  return out;
}

}  // namespace zadkit::script

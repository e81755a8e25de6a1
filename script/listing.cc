#include "script/listing.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "script/command_table.h"
#include "script/operand_reader.h"

namespace zadkit::script {
namespace {

// A hex dump item: "0x", two lower-case digits and a comma.
constexpr size_t kHexItemBytes = 5;
constexpr size_t kHexItemsPerLine = 16;
constexpr std::string_view kHexLineEnd = "\r\n";

// Appends a number in decimal.
template <typename Number>
void append_number(std::string& out, Number number) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, static_cast<size_t>(end - digits));
}

// The field of one operand as the listing shows it: numbers in decimal (a
// 32-bit number signed), a text as it stands, each goods number followed by
// a blank. The field's memory is reused from the command before.
DecodeStatus decode_parameter(ParameterKind kind, OperandReader& reader, std::string& field) {
  if (kind == ParameterKind::kText && reader.text_length() > kMaxDecodedTextBytes) {
    return DecodeStatus::kTextUnterminated;
  }
  const Operand operand = reader.read_operand(kind, GoodsListEnd::kZeroLowByte);
  if (reader.overrun()) return DecodeStatus::kCodeTruncated;
  field.clear();
  switch (kind) {
    case ParameterKind::kNumber16:
    case ParameterKind::kLabel:
      append_number(field, operand.number);
      break;
    case ParameterKind::kNumber32:
      append_number(field, static_cast<int32_t>(operand.number));
      break;
    case ParameterKind::kText:
      field.assign(operand.text);
      break;
    case ParameterKind::kGoodsList:
      for (uint32_t number : operand.goods) {
        append_number(field, number);
        field += ' ';
      }
      break;
    case ParameterKind::kEventLabel:
      break;
  }
  return DecodeStatus::kDecoded;
}

// The offset column: "%6zu" and a TAB.
void append_offset_column(std::string& out, size_t offset) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, offset).ptr;
  const auto length = static_cast<size_t>(end - digits);
  if (length < 6) out.append(6 - length, ' ');
  out.append(digits, length);
  out += '\t';
}

// Text-mode output: every LF is written as CR LF.
void append_text(std::string& out, std::string_view text) {
  for (size_t line_feed; (line_feed = text.find('\n')) != std::string_view::npos;) {
    out.append(text.substr(0, line_feed));
    out += "\r\n";
    text.remove_prefix(line_feed + 1);
  }
  out.append(text);
}

}  // namespace

DecodeStatus decode_command(std::string_view code, size_t& offset, LineTokens& fields) {
  // The token strings stay (cleared) for the next command: a listing decodes
  // thousands of commands without taking memory for each field.
  fields.count = 0;
  if (offset >= code.size()) {
    fields.tokens.clear();
    return DecodeStatus::kDecoded;
  }
  const CommandSpec* spec = command_for_opcode(static_cast<unsigned char>(code[offset]));
  if (spec == nullptr) {
    fields.tokens.clear();
    return DecodeStatus::kOpcodeUnknown;
  }
  OperandReader reader(code, offset + 1);
  size_t count = 0;
  auto next_field = [&fields, &count]() -> std::string& {
    if (count == fields.tokens.size()) fields.tokens.emplace_back();
    return fields.tokens[count++];
  };
  next_field().assign(spec->keyword);
  for (char letter : spec->kinds) {
    // An event label is not in the code: the listing shows no field for it.
    if (parameter_kind(letter) == ParameterKind::kEventLabel) continue;
    if (DecodeStatus status = decode_parameter(parameter_kind(letter), reader, next_field());
        status != DecodeStatus::kDecoded) {
      fields.tokens.resize(count - 1);
      return status;
    }
  }
  fields.tokens.resize(count);
  offset = reader.offset();
  fields.count = static_cast<int>(count);
  return DecodeStatus::kDecoded;
}

ListingOutcome make_listing(std::string_view code_file) {
  ListingOutcome outcome;
  std::string& listing = outcome.listing;
  // Texts as they stand and a few bytes for each other field.
  listing.reserve(code_file.size() * 3 / 2 + 64);
  LineTokens fields;
  size_t offset = 0;
  for (;;) {
    size_t command_offset = offset;
    DecodeStatus status = decode_command(code_file, offset, fields);
    if (status == DecodeStatus::kOpcodeUnknown) outcome.code = ResultCode::kUnknownOpcode;
    if (status == DecodeStatus::kTextUnterminated) outcome.code = ResultCode::kTextOverflow;
    if (status == DecodeStatus::kCodeTruncated) outcome.code = ResultCode::kCodeEndedEarly;
    if (status != DecodeStatus::kDecoded) return outcome;
    append_offset_column(listing, command_offset);
    for (const std::string& field : fields.tokens) {
      append_text(listing, field);
      listing += ' ';
    }
    listing += "\r\n";
    if (fields.count == 0) return outcome;
  }
}

std::string hex_dump(std::string_view image) {
  // Every item as "0x", two digits and its comma, written whole; the comma
  // after the last byte is taken off at the end.
  struct Items {
    char text[256][kHexItemBytes];
  };
  static constexpr Items kItems = [] {
    constexpr char kDigits[] = "0123456789abcdef";
    Items items{};
    for (int byte = 0; byte < 256; ++byte) {
      char* item = items.text[byte];
      item[0] = '0';
      item[1] = 'x';
      item[2] = kDigits[byte >> 4];
      item[3] = kDigits[byte & 0x0F];
      item[4] = ',';
    }
    return items;
  }();
  const size_t size = image.size();
  if (size == 0) return {};
  std::string out(size * kHexItemBytes + kHexLineEnd.size() * (size / kHexItemsPerLine), '\0');
  char* at = out.data();
  const auto* byte = reinterpret_cast<const unsigned char*>(image.data());
  for (size_t done = 0; done < size;) {
    const size_t line_end = std::min(size, done + kHexItemsPerLine);
    for (; done < line_end; ++done, at += kHexItemBytes) std::memcpy(at, kItems.text[*byte++], kHexItemBytes);
    if (done % kHexItemsPerLine == 0) {
      std::memcpy(at, kHexLineEnd.data(), kHexLineEnd.size());
      at += kHexLineEnd.size();
    }
  }
  // The last byte has no comma: it ends the dump, or stands before its line end.
  out.erase(size % kHexItemsPerLine == 0 ? out.size() - kHexLineEnd.size() - 1 : out.size() - 1, 1);
  return out;
}

}  // namespace zadkit::script

#include "script/listing.h"

#include <cstdint>
#include <cstdio>

#include "script/command_table.h"
#include "script/operand_reader.h"

namespace zadkit::script {
namespace {

// The field of one operand as the listing shows it: numbers in decimal (a
// 32-bit number signed), a text as it stands, each goods number followed by
// a blank.
DecodeStatus decode_parameter(ParameterKind kind, OperandReader& reader, std::string& field) {
  if (kind == ParameterKind::kText && reader.text_length() > kMaxDecodedTextBytes) {
    return DecodeStatus::kTextUnterminated;
  }
  const Operand operand = reader.read_operand(kind, GoodsListEnd::kZeroLowByte);
  if (reader.overrun()) return DecodeStatus::kCodeTruncated;
  switch (kind) {
    case ParameterKind::kNumber16:
    case ParameterKind::kLabel:
      field = std::to_string(operand.number);
      break;
    case ParameterKind::kNumber32:
      field = std::to_string(static_cast<int32_t>(operand.number));
      break;
    case ParameterKind::kText:
      field.assign(operand.text);
      break;
    case ParameterKind::kGoodsList:
      for (uint32_t number : operand.goods) field += std::to_string(number) + ' ';
      break;
    case ParameterKind::kEventLabel:
      break;
  }
  return DecodeStatus::kDecoded;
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
  if (offset >= code.size()) return DecodeStatus::kDecoded;
  const CommandSpec* spec = command_for_opcode(static_cast<unsigned char>(code[offset]));
  if (spec == nullptr) return DecodeStatus::kOpcodeUnknown;
  OperandReader reader(code, offset + 1);
  fields.tokens.emplace_back(spec->keyword);
  for (char letter : spec->kinds) {
    // An event label is not in the code: the listing shows no field for it.
    if (parameter_kind(letter) == ParameterKind::kEventLabel) continue;
    std::string field;
    if (DecodeStatus status = decode_parameter(parameter_kind(letter), reader, field);
        status != DecodeStatus::kDecoded) {
      return status;
    }
    fields.tokens.push_back(std::move(field));
  }
  offset = reader.offset();
  fields.count = static_cast<int>(fields.tokens.size());
  return DecodeStatus::kDecoded;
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
    if (status == DecodeStatus::kOpcodeUnknown) outcome.code = ResultCode::kUnknownOpcode;
    if (status == DecodeStatus::kTextUnterminated) outcome.code = ResultCode::kTextOverflow;
    if (status == DecodeStatus::kCodeTruncated) outcome.code = ResultCode::kCodeEndedEarly;
    if (status != DecodeStatus::kDecoded) return outcome;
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

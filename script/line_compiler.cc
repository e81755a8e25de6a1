/*
 * Compiles one tokenized line into code bytes. A lone token holding a colon defines a label at the
 * current code offset; otherwise the first token, in upper case, is looked up in kCommandTable,
 * and each parameter is encoded according to its kind letter. CompileState carries what lines
 * share: code_offset grows by each line's bytes, labels and references are collected for
 * resolve_labels, and GUTEVENT binds an event number to a label instead of emitting code.
 */
#include "script/line_compiler.h"

#include <algorithm>

#include "platform/byte_order.h"
#include "script/command_table.h"

namespace zadkit::script {
namespace {

ResultCode define_label(std::string& token, CompileState& state) {
  // The first colon must be the last byte: "start:" passes, "a:b:" does not.
  if (token.find(':') != token.size() - 1) return ResultCode::kNoCommand;
  token.pop_back();
  if (token.size() > kMaxLabelNameBytes) return ResultCode::kLabelTooLong;
  // A duplicate is reported before the count limit is checked.
  if (find_label(state, token) != nullptr) return ResultCode::kLabelDefinedTwice;
  if (state.labels.size() >= kMaxLabels) return ResultCode::kTooManyLabels;
  // The label takes the offset of the next command; after the last command that is the code's end.
  state.labels.push_back({token, state.code_offset});
  return ResultCode::kCompiled;
}

void to_upper_ascii(std::string& token) {
  for (char& c : token) {
    // Only ASCII letters change, and GBK bytes are all 0x80 or above, so they are untouched.
    // "goto" in a script therefore compiles, while find_opcode itself matches upper case only.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
  }
}

// A goods list: goods numbers separated by blanks (a TAB is no separator),
// each stored as its goods code, then one 0 byte.
ResultCode encode_goods_list(std::string_view list, std::string& out) {
  size_t pos = 0;
  while (pos < list.size()) {
    // Splits on the space byte alone, so runs of spaces give empty pieces, which are skipped.
    size_t end = list.find(' ', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view piece = list.substr(pos, end - pos);
    pos = end + 1;
    if (piece.empty()) continue;
    ParsedNumber number = parse_number(piece);
    if (number.status != 0) return ResultCode::kBadParameter;
    // The digit check comes first, so "12x" is kBadParameter at any length; the length counts a
    // '-' too.
    if (piece.size() > kMaxGoodsNumberBytes) return ResultCode::kGoodsNumberTooLong;
    platform::append_le16(out, goods_code(number.value));
  }
  // The 0 byte ends the list even when it holds no number.
  out.push_back('\0');
  return ResultCode::kCompiled;
}

// Encodes the parameters of one command behind its opcode.
ResultCode encode_parameters(const CommandSpec& spec, const LineTokens& tokens, CompileState& state,
                             std::string& code) {
  // Holds the most recent number parameter, which an event-label parameter takes as its event
  // number.
  int32_t last_number = 0;
  for (size_t i = 0; i < spec.kinds.size(); ++i) {
    // tokens[0] is the keyword, so parameter i is the token after it; compile_line has already
    // matched the count.
    const std::string& token = tokens.tokens[i + 1];
    switch (parameter_kind(spec.kinds[i])) {
      case ParameterKind::kNumber16:
      case ParameterKind::kNumber32: {
        ParsedNumber number = parse_number(token);
        if (number.status != 0) return ResultCode::kBadParameter;
        last_number = number.value;
        if (parameter_kind(spec.kinds[i]) == ParameterKind::kNumber16) {
          platform::append_le16(code, static_cast<uint16_t>(number.value));
        } else {
          platform::append_le32(code, static_cast<uint32_t>(number.value));
        }
        break;
      }
      case ParameterKind::kLabel:
        if (token.size() > kMaxLabelNameBytes) return ResultCode::kLabelTooLong;
        if (state.references.size() >= kMaxReferences) return ResultCode::kTooManyReferences;
        // The placeholder's offset in the whole code file: the line's start offset plus the bytes
        // written so far, opcode included. CALLBACK then GOTO x gives 1 + 1 = 2.
        state.references.push_back({token, state.code_offset + static_cast<int>(code.size())});
        platform::append_le16(code, 0);
        break;
      case ParameterKind::kText:
        code += token;
        code.push_back('\0');
        break;
      case ParameterKind::kEventLabel:
        // GUTEVENT: no code; the event number is bound to the label instead.
        if (last_number < 0 || last_number >= kEventNumbers) return ResultCode::kBadParameter;
        if (token.size() > kMaxLabelNameBytes) return ResultCode::kLabelTooLong;
        // Drops the opcode and the number already written, so a GUTEVENT line adds no bytes.
        code.clear();
        // The table covers events 1 to the highest number bound: binding 3 alone leaves 1 and 2 at
        // 0.
        state.event_count = std::max(state.event_count, static_cast<int>(last_number));
        state.events[static_cast<size_t>(last_number)].label = token;
        break;
      case ParameterKind::kGoodsList:
        if (ResultCode result = encode_goods_list(token, code); result != ResultCode::kCompiled) return result;
        break;
      default:
        return ResultCode::kBadParameter;
    }
    // Checked after each parameter, so a long text stops the line at once.
    if (code.size() > kMaxCommandBytes) return ResultCode::kCommandTooLong;
  }
  return ResultCode::kCompiled;
}

}  // namespace

ParsedNumber parse_number(std::string_view token) {
  for (char c : token) {
    // Only digits and '-' pass; the conversion below reads a leading '-' and stops at the first
    // byte that is not a digit.
    if ((c < '0' || c > '9') && c != '-') return {1, 0};
  }
  size_t pos = 0;
  bool negative = !token.empty() && token[0] == '-';
  if (negative) pos = 1;
  uint32_t value = 0;
  while (pos < token.size() && token[pos] >= '0' && token[pos] <= '9') {
    // Unsigned arithmetic makes overflow wrap modulo 2^32.
    value = value * 10u + static_cast<uint32_t>(token[pos] - '0');
    ++pos;
  }
  // Negates by unsigned subtraction, so "-1" gives 0xFFFFFFFF, read back as -1.
  if (negative) value = 0u - value;
  return {0, static_cast<int32_t>(value)};
}

uint16_t goods_code(int32_t goods_number) {
  // Thousands go to the high byte and the remainder to the low: 1000 gives 0x0100, 80000 gives
  // 0x5000.
  int64_t code = static_cast<int64_t>(goods_number / 1000) * 256 + goods_number % 1000;
  return static_cast<uint16_t>(static_cast<uint64_t>(code) & 0xFFFF);
}

// A linear search; a pointer to the first label of that name, or null.
const LabelEntry* find_label(const CompileState& state, std::string_view name) {
  for (const LabelEntry& label : state.labels) {
    if (label.name == name) return &label;
  }
  return nullptr;
}

ResultCode compile_line(LineTokens& tokens, CompileState& state, std::string& line_code) {
  line_code.clear();
  if (tokens.tokens.empty()) return ResultCode::kNoCommand;
  std::string& first = tokens.tokens[0];
  // Only a line of exactly one token with a colon is a label definition.
  if (tokens.count == 1 && first.find(':') != std::string::npos) return define_label(first, state);

  to_upper_ascii(first);
  std::optional<int> opcode = find_opcode(first);
  if (!opcode) return ResultCode::kNoCommand;
  const CommandSpec& spec = kCommandTable[static_cast<size_t>(*opcode)];
  // `count` includes the keyword, hence the minus one.
  if (tokens.count - 1 != spec.parameter_count) return ResultCode::kWrongParameterCount;

  line_code.push_back(static_cast<char>(*opcode));
  if (ResultCode result = encode_parameters(spec, tokens, state, line_code); result != ResultCode::kCompiled) {
    return result;
  }
  // The offset grows before the size check; a failing check ends the compile anyway.
  state.code_offset += static_cast<int>(line_code.size());
  // The header grows with the highest event number, so a later GUTEVENT can push earlier code past
  // the limit only at the line that binds it.
  if (image_header_size(state.event_count) + state.code_offset > kMaxImageBytes) return ResultCode::kImageTooLarge;
  return ResultCode::kCompiled;
}

}  // namespace zadkit::script

/*
 * A cursor over compiled code that reads operands forward from an offset. Bytes, words and longs
 * all go through read_byte, the one place that checks the end, and words and longs are assembled
 * little-endian from it. Texts and goods lists scan for a 0 byte. The overrun flag stays set once
 * any read passes the end.
 */
#include "script/operand_reader.h"

#include <algorithm>

#include "platform/byte_order.h"

namespace zadkit::script {

// Past the end, 0 is returned and overrun_ is set, and nothing clears it, so one check after
// several reads covers them all.
uint8_t OperandReader::read_byte() {
  if (offset_ >= code_.size()) {
    overrun_ = true;
    return 0;
  }
  return platform::byte_at(code_, offset_++);
}

uint16_t OperandReader::read_word() {
  // The braced list evaluates left to right, so the low byte is read first; a word cut short keeps
  // its present byte: 05 alone reads as 5.
  const char bytes[2] = {static_cast<char>(read_byte()), static_cast<char>(read_byte())};
  return platform::read_le16(std::string_view(bytes, sizeof bytes), 0);
}

uint32_t OperandReader::read_long() {
  const uint32_t low = read_word();
  const uint32_t high = read_word();
  // FB FF FF FF gives low 0xFFFB and high 0xFFFF, so 0xFFFFFFFB.
  return low | high << 16;
}

std::size_t OperandReader::text_length() const {
  if (offset_ >= code_.size()) return 0;
  const std::size_t end = code_.find('\0', offset_);
  return (end == std::string_view::npos ? code_.size() : end) - offset_;
}

std::string_view OperandReader::read_text(bool* ended) {
  const std::size_t length = text_length();
  // std::min keeps substr's position in range when the offset starts past the end, where substr
  // would throw.
  const std::string_view text = code_.substr(std::min(offset_, code_.size()), length);
  offset_ += length;
  *ended = offset_ < code_.size();
  if (*ended) {
    ++offset_;
  } else {
    overrun_ = true;
  }
  return text;
}

std::vector<uint32_t> OperandReader::read_goods_list(GoodsListEnd end) {
  std::vector<uint32_t> goods;
  if (end == GoodsListEnd::kZeroLowByte) {
    // A code with low byte 0 stops the list after that one byte: 4000, stored 00 04, ends it
    // empty.
    for (uint8_t low = read_byte(); low != 0 && !overrun_; low = read_byte()) {
      const uint8_t high = read_byte();
      goods.push_back(goods_number(high, low));
    }
    return goods;
  }
  // At least one code is read; the closing 0 is consumed only when it is there.
  do {
    const uint8_t low = read_byte();
    const uint8_t high = read_byte();
    goods.push_back(goods_number(high, low));
  } while (offset_ < code_.size() && code_[offset_] != '\0');
  if (offset_ < code_.size()) ++offset_;
  return goods;
}

Operand OperandReader::read_operand(ParameterKind kind, GoodsListEnd goods_end) {
  Operand operand;
  switch (kind) {
    case ParameterKind::kNumber16:
    case ParameterKind::kLabel:
      operand.number = read_word();
      break;
    case ParameterKind::kNumber32:
      operand.number = read_long();
      break;
    case ParameterKind::kText:
      operand.text = read_text(&operand.text_ended);
      break;
    case ParameterKind::kGoodsList:
      operand.goods = read_goods_list(goods_end);
      break;
    case ParameterKind::kEventLabel:
      break;
  }
  return operand;
}

}  // namespace zadkit::script

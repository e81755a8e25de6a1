#pragma once
// Reading the compiled command stream: the one decoder of operands by their
// ParameterKind, used by the listing and by Unweaver. Every read is checked
// against the end of the code: bytes past the end read as 0 and mark the
// reader as overrun, so that a caller either refuses the command (the
// listing) or keeps what was read (Unweaver).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "script/command_table.h"

namespace zadkit::script {

// A goods list holds goods codes (u16: goods number div 1000 in the high
// byte, the remainder in the low byte); its end is read in one of two ways.
enum class GoodsListEnd {
  kZeroLowByte,    // a code whose low byte is 0 ends the list, after that one byte (the listing)
  kZeroAfterCode,  // at least one code; a 0 byte where the next code would start ends the list (Unweaver)
};

// The goods number that a stored goods code stands for.
constexpr uint32_t goods_number(uint8_t high, uint8_t low) { return high * 1000u + low; }

// One operand as read from the code.
struct Operand {
  uint32_t number = 0;          // kNumber16 and kLabel: 16 bits; kNumber32: the 32 bits
  std::string_view text;        // kText: the bytes before the 0 byte
  bool text_ended = false;      // kText: the 0 byte was found (and read)
  std::vector<uint32_t> goods;  // kGoodsList: the goods numbers
};

class OperandReader {
 public:
  // Reads `code` from `offset` on; the bytes must outlive the reader.
  explicit OperandReader(std::string_view code, std::size_t offset = 0) : code_(code), offset_(offset) {}

  std::size_t offset() const { return offset_; }
  // True once a read wanted a byte past the end.
  bool overrun() const { return overrun_; }

  uint8_t read_byte();
  uint16_t read_word();
  uint32_t read_long();

  // The bytes of a text before its 0 byte, which is read too; a text that the
  // end cuts short ends there (the reader is then overrun).
  std::string_view read_text(bool* ended);

  // The number of bytes before the next 0 byte, or up to the end when none follows.
  std::size_t text_length() const;

  std::vector<uint32_t> read_goods_list(GoodsListEnd end);

  // One operand of `kind`; kEventLabel is not in the code and reads nothing.
  Operand read_operand(ParameterKind kind, GoodsListEnd goods_end);

 private:
  std::string_view code_;
  std::size_t offset_ = 0;
  bool overrun_ = false;
};

}  // namespace zadkit::script

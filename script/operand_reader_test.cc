/*
 * Checks OperandReader on short byte strings: what each operand kind yields, where the offset ends
 * and when the reader is overrun.
 */
#include "script/operand_reader.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "platform/testing/testing.h"

namespace zadkit::script {
namespace {

using zadkit::testing::hex;

// A kEventLabel reads nothing, so the offset stays 0 and the byte 07 is untouched.
TEST(OperandReader, ReadsEveryKindAndStopsAtTheEnd) {
  struct Case {
    const char* name;
    std::string code;
    ParameterKind kind;
    uint32_t number;
    std::string text;
    std::vector<uint32_t> goods;
    std::size_t offset_after;
    bool overrun;
  };
  const Case cases[] = {
      {"16-bit number", hex("34 12"), ParameterKind::kNumber16, 0x1234, "", {}, 2, false},
      {"label", hex("FF FF 99"), ParameterKind::kLabel, 0xFFFF, "", {}, 2, false},
      {"32-bit number", hex("FB FF FF FF"), ParameterKind::kNumber32, 0xFFFFFFFB, "", {}, 4, false},
      {"number cut short reads 0 past the end", hex("05"), ParameterKind::kNumber16, 5, "", {}, 1, true},
      {"text up to its 0 byte", hex("D3 CE 00 41"), ParameterKind::kText, 0, "\xD3\xCE", {}, 3, false},  // 游
      {"text cut short by the end", "ab", ParameterKind::kText, 0, "ab", {}, 2, true},
      {"event label is not in the code", hex("07"), ParameterKind::kEventLabel, 0, "", {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OperandReader reader(c.code);
    Operand operand = reader.read_operand(c.kind, GoodsListEnd::kZeroLowByte);
    EXPECT_EQ(operand.number, c.number);
    EXPECT_EQ(operand.text, c.text);
    EXPECT_EQ(operand.goods, c.goods);
    EXPECT_EQ(reader.offset(), c.offset_after);
    EXPECT_EQ(reader.overrun(), c.overrun);
  }
}

// Both ways agree while every code has a nonzero low byte. At the end, a code cut short keeps its
// low byte with high 0, so 02 reads as goods 2 and 05 as 5, and the reader is overrun.
// kZeroAfterCode reads a missing closing 0 as the end of the code.
TEST(OperandReader, GoodsListsEndInTwoWays) {
  struct Case {
    std::string code;
    GoodsListEnd end;
    std::vector<uint32_t> goods;
    std::size_t offset_after;
    bool overrun;
  };
  const Case cases[] = {
      {hex("01 00 05 02 01 03 00"), GoodsListEnd::kZeroAfterCode, {1, 2005, 3001}, 7, false},
      {hex("01 00 05 02 01 03 00"), GoodsListEnd::kZeroLowByte, {1, 2005, 3001}, 7, false},
      {hex("01 01 05 02 00"), GoodsListEnd::kZeroLowByte, {1001, 2005}, 5, false},
      // Goods number 4000 is stored as 00 04: only the second way reads it.
      {hex("00 04 00"), GoodsListEnd::kZeroAfterCode, {4000}, 3, false},
      {hex("00 04 00"), GoodsListEnd::kZeroLowByte, {}, 1, false},
      {hex("01 00 02"), GoodsListEnd::kZeroAfterCode, {1, 2}, 3, true},
      {hex("01 01 05"), GoodsListEnd::kZeroLowByte, {1001, 5}, 3, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    OperandReader reader(c.code);
    EXPECT_EQ(reader.read_goods_list(c.end), c.goods);
    EXPECT_EQ(reader.offset(), c.offset_after);
    EXPECT_EQ(reader.overrun(), c.overrun);
  }
}

}  // namespace
}  // namespace zadkit::script

#include "script/command_table.h"

#include <gtest/gtest.h>

namespace zadkit::script {
namespace {

// Kind strings against parameter counts, keyword lengths, spellings against
// keywords and the number of label commands are static_asserts beside the table.

TEST(CommandTable, SpellingsAsUnweaverWritesThem) {
  EXPECT_EQ(kCommandTable[0].spelling, "Music");
  EXPECT_EQ(kCommandTable[77].spelling, "TestGoodsNum");
  EXPECT_EQ(kCommandTable[39].kinds, "NNNNNNNNNNNNNAA");
  EXPECT_EQ(kCommandTable[kGutEventOpcode].spelling, "GutEvent");
  EXPECT_EQ(kCommandTable[kCallbackOpcode].spelling, "Callback");
  EXPECT_EQ(kCommandTable[kReturnOpcode].spelling, "Return");
}

TEST(CommandTable, LooksUpWholeKeywordsAndOpcodes) {
  struct Case {
    const char* keyword;
    std::optional<int> opcode;
  } cases[] = {{"MUSIC", 0}, {"GOTO", 10}, {"GUTEVENT", 25}, {"BUY", 28}, {"ENTERFIGHT", 39},
               {"TESTGOODSNUM", 77}, {"GOT", std::nullopt}, {"GOTOX", std::nullopt}, {"goto", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(find_opcode(c.keyword), c.opcode) << c.keyword;
  EXPECT_EQ(command_for_opcode(77)->keyword, "TESTGOODSNUM");
  EXPECT_EQ(command_for_opcode(78), nullptr);
  EXPECT_EQ(command_for_opcode(-1), nullptr);
  EXPECT_EQ(command_for_opcode(kGutEventOpcode)->kinds, "NE");
}

}  // namespace
}  // namespace zadkit::script

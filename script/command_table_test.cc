#include "script/command_table.h"

#include <gtest/gtest.h>

namespace zadkit::script {
namespace {

TEST(CommandTable, KindStringsMatchParameterCounts) {
  int label_commands = 0;
  for (const auto& row : kCommandTable) {
    EXPECT_EQ(static_cast<int>(row.kinds.size()), row.parameter_count) << row.keyword;
    EXPECT_LE(row.keyword.size(), 19u);
    if (row.kinds.find('A') != std::string_view::npos) ++label_commands;
  }
  EXPECT_EQ(label_commands, 15);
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

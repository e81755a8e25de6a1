#include "batch/script_name.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::batch {
namespace {

using zadkit::testing::hex;

const std::string kDefaultComment = hex("CE D2 CF B2 BB B6 D7 F6 D3 CE CF B7");  // 我喜欢做游戏

struct NameCase {
  std::string base;
  NameFault fault;
  std::string type, index, comment;
};

TEST(ScriptNameTest, SplitsAndChecksBaseNames) {
  const NameCase cases[] = {
      {"1-1", NameFault::kNone, "1", "1", kDefaultComment},
      {"3_12@boss", NameFault::kNone, "3", "12", "boss"},
      {"2 5", NameFault::kNone, "2", "5", kDefaultComment},
      {"1-2-3", NameFault::kIndexNotDigits, "1", "2-3", kDefaultComment},
      {"1@x-2", NameFault::kTypeNotDigits, "1@x", "", "x-2"},    // the "-" inside the comment separates
      {"1-2;a@b", NameFault::kIndexNotDigits, "1", "2;a", "b"},  // "@" goes before ";"
      {"1-@x", NameFault::kNoIndex, "", "", "x"},                // an empty index would cost stamphead an argument
      {"-5", NameFault::kNoType, "", "", kDefaultComment},
      {"5-", NameFault::kNoIndex, "", "", kDefaultComment},
      {"15", NameFault::kNoSeparator, "", "", kDefaultComment},
      {"15@a", NameFault::kNoSeparator, "", "", "a"},
      // "-" goes before "_" and a blank; ";", "," and "'" in turn when there is no "@".
      {"7_8-9", NameFault::kTypeNotDigits, "7_8", "", kDefaultComment},
      {"4 5,a b", NameFault::kNone, "4", "5", "a b"},
      {"4-5'x;y", NameFault::kIndexNotDigits, "4", "5'x", "y"},
      {"4-5@", NameFault::kNone, "4", "5", ""},
      {"007-300", NameFault::kNone, "007", "300", kDefaultComment},
      // 丂 (81 40) and 乢 (81 5F): trail bytes equal to "@" and "_" are no marks.
      {"1-2" + hex("81 40"), NameFault::kIndexNotDigits, "1", "2" + hex("81 40"), kDefaultComment},
      {hex("81 5F") + "-2", NameFault::kTypeNotDigits, hex("81 5F"), "", kDefaultComment},
      {hex("A3 B1") + "-2", NameFault::kTypeNotDigits, hex("A3 B1"), "", kDefaultComment},  // １, a full-width digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    ScriptName name = check_script_name(c.base);
    EXPECT_EQ(c.fault, name.fault);
    EXPECT_EQ(c.type, name.type);
    EXPECT_EQ(c.index, name.index);
    EXPECT_EQ(c.comment, name.comment);
  }
}

}  // namespace
}  // namespace zadkit::batch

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

TEST(ScriptNameTest, FaultMessages) {
  // 你的脚本名有问题，脚本名要有“-”、“_”、空格这三个字符中的一个作为分隔符来对类型号（type）和索引号（index）
  // 进行分隔，比如“1-1.txt”、“1_1.txt”、“1 1.txt”。
  const std::string no_separator = hex(
      "C4 E3 B5 C4 BD C5 B1 BE C3 FB D3 D0 CE CA CC E2 A3 AC BD C5 B1 BE C3 FB D2 AA D3 D0 A1 B0 2D A1 B1 A1 A2 A1 B0"
      "5F A1 B1 A1 A2 BF D5 B8 F1 D5 E2 C8 FD B8 F6 D7 D6 B7 FB D6 D0 B5 C4 D2 BB B8 F6 D7 F7 CE AA B7 D6 B8 F4 B7 FB"
      "C0 B4 B6 D4 C0 E0 D0 CD BA C5 A3 A8 74 79 70 65 A3 A9 BA CD CB F7 D2 FD BA C5 A3 A8 69 6E 64 65 78 A3 A9 BD F8"
      "D0 D0 B7 D6 B8 F4 A3 AC B1 C8 C8 E7 A1 B0 31 2D 31 2E 74 78 74 A1 B1 A1 A2 A1 B0 31 5F 31 2E 74 78 74 A1 B1"
      "A1 A2 A1 B0 31 20 31 2E 74 78 74 A1 B1 A1 A3");
  // 你的脚本名有问题，缺少类型号（type）！
  const std::string no_type = hex(
      "C4 E3 B5 C4 BD C5 B1 BE C3 FB D3 D0 CE CA CC E2 A3 AC C8 B1 C9 D9 C0 E0 D0 CD BA C5 A3 A8 74 79 70 65 A3 A9 A3"
      "A1");
  // 你的脚本名有问题，缺少索引号（index）！
  const std::string no_index = hex(
      "C4 E3 B5 C4 BD C5 B1 BE C3 FB D3 D0 CE CA CC E2 A3 AC C8 B1 C9 D9 CB F7 D2 FD BA C5 A3 A8 69 6E 64 65 78 A3 A9"
      "A3 A1");
  // 你的脚本的类型号（type）不是纯数字！请仔细检查一下！
  const std::string not_digits = hex(
      "C4 E3 B5 C4 BD C5 B1 BE B5 C4 C0 E0 D0 CD BA C5 A3 A8 74 79 70 65 A3 A9 B2 BB CA C7 B4 BF CA FD D7 D6 A3 A1 C7"
      "EB D7 D0 CF B8 BC EC B2 E9 D2 BB CF C2 A3 A1");
  const std::string path = "/s/15@a.txt";
  const std::pair<std::string, std::string> cases[] = {
      {"1-1", ""},      {"15", no_separator},  {"15@a", no_separator + path}, {"-5", no_type},
      {"5-", no_index}, {"1@x-2", not_digits}, {"1-2-3", not_digits},
  };
  for (const auto& [base, message] : cases) {
    SCOPED_TRACE(base);
    EXPECT_BYTES_EQ(message, name_fault_message(check_script_name(base), path));
  }
}

}  // namespace
}  // namespace zadkit::batch

#include "batch/batchsmith/messages.h"

#include <gtest/gtest.h>

#include "batch/script_name.h"
#include "platform/testing/testing.h"

namespace zadkit::batchsmith {
namespace {

using zadkit::testing::hex;
using Outcome = batch::GenerateOutcome::Outcome;

batch::GenerateOutcome bad_name(const std::string& base, const std::string& path) {
  batch::GenerateOutcome outcome;
  outcome.outcome = Outcome::kBadName;
  outcome.path = path;
  outcome.name = batch::check_script_name(base);
  return outcome;
}

TEST(MessagesTest, NameFaults) {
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
      {"15", no_separator},  {"15@a", no_separator + path}, {"-5", no_type},
      {"5-", no_index}, {"1@x-2", not_digits}, {"1-2-3", not_digits},
  };
  for (const auto& [base, message] : cases) {
    SCOPED_TRACE(base);
    EXPECT_BYTES_EQ(message, generate_message(bad_name(base, path)));
  }
  EXPECT_EQ("", generate_message(batch::GenerateOutcome{}));
}

TEST(MessagesTest, ChecksOfTheListAndTheOutputFolder) {
  const std::pair<Outcome, std::string> cases[] = {
      {Outcome::kNoFiles, hex("C4 E3 C3 BB D3 D0 D1 A1 D4 F1 CE C4 BC FE A3 A1")},  // 你没有选择文件！
      // 脚本文件的保存路径为空，请重新设置！
      {Outcome::kNoOutputFolder, hex("BD C5 B1 BE CE C4 BC FE B5 C4 B1 A3 B4 E6 C2 B7 BE B6 CE AA BF D5 A3 AC C7 EB D6"
                                     "D8 D0 C2 C9 E8 D6 C3 A3 A1")},
      // 编译文件的保存路径不能与原始文件的路径相同，请重新设置！
      {Outcome::kSameFolder, hex("B1 E0 D2 EB CE C4 BC FE B5 C4 B1 A3 B4 E6 C2 B7 BE B6 B2 BB C4 DC D3 EB D4 AD CA BC"
                                 "CE C4 BC FE B5 C4 C2 B7 BE B6 CF E0 CD AC A3 AC C7 EB D6 D8 D0 C2 C9 E8 D6 C3 A3 A1")},
  };
  for (const auto& [outcome, message] : cases) {
    batch::GenerateOutcome stopped;
    stopped.outcome = outcome;
    stopped.path = "/s/out/";
    EXPECT_BYTES_EQ(message, generate_message(stopped));
  }
}

}  // namespace
}  // namespace zadkit::batchsmith

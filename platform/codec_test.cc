#include "platform/codec.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {
using zadkit::testing::hex;

TEST(Codec, ConvertsBetweenGbkAndUtf8) {
  const std::string gbk_text = hex("D3 CE CF B7 BF AA CA BC");  // 游戏开始
  EXPECT_EQ(gbk_to_utf8(gbk_text), std::string("游戏开始"));
  EXPECT_EQ(utf8_to_gbk("游戏开始"), gbk_text);
  EXPECT_EQ(gbk("启动脚本"), hex("C6 F4 B6 AF BD C5 B1 BE"));
  EXPECT_EQ(gbk("abc"), "abc");
}

TEST(Codec, RefusesWhatCannotBeConverted) {
  EXPECT_EQ(gbk_to_utf8("\xD3"), std::nullopt);  // cut GBK
  EXPECT_EQ(gbk_to_utf8("a\x80"), std::nullopt);         // 0x80 starts no GBK character
  EXPECT_EQ(gbk_to_utf8(hex("81 80")), "\xE4\xBA\x90");  // 亐: 0x80 as a second byte is GBK
  // Every UTF-8 text that would not come back the same is refused, and the
  // first character that does not convert is named.
  struct Case {
    const char* name;
    std::string utf8;
    std::optional<char32_t> first_outside;
  } cases[] = {
      {"emoji", "1-1\xF0\x9F\x98\x80.txt", U'\U0001F600'},
      {"Korean", "\xED\x95\x9C", U'\uD55C'},
      // a tag character, which glibc's converter drops without an error
      {"tag character", "1-1\xF3\xA0\x81\x81.txt", U'\U000E0041'},
      {"cut UTF-8", "\xC3", U'\uFFFD'},
      // the euro sign, which glibc writes as the byte 0x80 that GBK does not have
      {"euro sign", "a\xE2\x82\xAC", U'\u20AC'},
      {"Chinese and ASCII", "游戏 1-1.txt", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(utf8_to_gbk(c.utf8).has_value(), !c.first_outside.has_value());
    EXPECT_EQ(first_character_outside_gbk(c.utf8), c.first_outside);
  }
  EXPECT_EQ(code_point_name(U'\U000E0041'), "U+E0041");
  EXPECT_EQ(code_point_name(U'\u20AC'), "U+20AC");
}

TEST(Codec, MessagesNameTheCharactersGbkCannotHold) {
  // 游<U+D55C>a<U+1F600>.txt
  EXPECT_EQ(gbk_naming_characters("游\xED\x95\x9C" "a\xF0\x9F\x98\x80.txt", "<", ">"),
            hex("D3 CE") + "<U+D55C>a<U+1F600>.txt");
  EXPECT_EQ(gbk_naming_characters("游.txt", "[", "]"), hex("D3 CE") + ".txt");
  EXPECT_EQ(gbk_naming_characters("a\xC3", "<", ">"), std::nullopt);
}

TEST(Codec, LossyConversionKeepsTheRest) {
  EXPECT_EQ(gbk_to_utf8_lossy(hex("41 FF D3 CE")), "A\xEF\xBF\xBD游");
}

TEST(Codec, ArgumentsBecomeGbkWhenTheyAreUtf8) {
  EXPECT_EQ(arg_to_gbk("游戏开始"), hex("D3 CE CF B7 BF AA CA BC"));
  // Bytes that are not UTF-8 are taken as GBK as they stand.
  EXPECT_EQ(arg_to_gbk(hex("D3 CE CF B7")), hex("D3 CE CF B7"));
}

TEST(Codec, Utf8Validation) {
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {{"", true},          {"plain", true},      {"游戏", true},     {"\xC0\x80", false},
               {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"\xE6\xB8", false}, {"\x80", false}};
  for (const auto& c : cases) EXPECT_EQ(is_valid_utf8(c.text), c.valid) << c.text;
}

TEST(Codec, PrefixesSplitNoCharacter) {
  const std::string text = "a" + hex("D3 CE CF B7") + "b" + hex("D3");  // a游戏b and a lone lead byte
  struct Case {
    std::size_t max_bytes, length;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 5}, {6, 6}, {7, 7}, {99, 7}};
  for (const auto& c : cases) EXPECT_EQ(gbk_prefix_length(text, c.max_bytes), c.length) << c.max_bytes;
  EXPECT_EQ(gbk_character_length(text, 1), 2u);
  EXPECT_EQ(gbk_character_length(text, 6), 1u);  // a lead byte with nothing after it
}

}  // namespace
}  // namespace zadkit::platform

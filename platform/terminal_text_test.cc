#include "platform/terminal_text.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

using zadkit::testing::hex;

TEST(TerminalTextTest, EscapesControlsAndKeepsTheRest) {
  struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"\x1b]2;owned\x07", "^[]2;owned^G"},
      {"\x1b[8mhidden", "^[[8mhidden"},
      {std::string("\0\r\n\x1f\x7f", 5), "^@^M^J^_^?"},
      {"a\tb ~", "a\tb ~"},
      // U+0085 and U+009B are C1 controls; U+00A0 and U+00FF are not.
      {"\xc2\x85|\xc2\x9b|\xc2\x80|\xc2\x9f|\xc2\xa0|\xc3\xbf", "<U+0085>|<U+009B>|<U+0080>|<U+009F>|\xc2\xa0|\xc3\xbf"},
      // 游戏 (E6 B8 B8 E6 88 8F) holds the bytes 0x88 and 0x8F: characters stay whole.
      {"游戏 1-1.txt", "游戏 1-1.txt"},
      // Bytes that are not UTF-8 (kept from a line that is not GBK) stay.
      {"\xff\x9b\xc2", "\xff\x9b\xc2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_BYTES_EQ(c.shown, escape_controls(c.text));
  }
}

TEST(TerminalTextTest, EscapesControlsInGbkAndKeepsItsCharacters) {
  // "找不到 " ESC "]0;x" BEL, then 聙 (C2 80), whose bytes are no C1 control in GBK.
  EXPECT_BYTES_EQ(hex("D5 D2 B2 BB B5 BD 20") + "^[]0;x^G" + hex("C2 80") + "\t",
                  escape_gbk_controls(hex("D5 D2 B2 BB B5 BD 20 1B 5D 30 3B 78 07 C2 80 09")));
}

}  // namespace
}  // namespace zadkit::platform

#include "gamefile/file_messages.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {

using zadkit::testing::hex;

// A character GBK cannot hold is named by its code; the rest of the path,
// its Chinese too, stays as it is.
TEST(FileMessages, NameTheCharactersGbkCannotHold) {
  struct Case {
    std::string path;    // UTF-8, as on disk
    std::string reason;  // GBK
    std::string text;    // GBK
  } cases[] = {
      // 游戏/a.gam
      {"\xE6\xB8\xB8\xE6\x88\x8F/a.gam", "", hex("D3 CE CF B7") + "/a.gam"},
      // 游戏😀/a.lib: Permission denied
      {"\xE6\xB8\xB8\xE6\x88\x8F\xF0\x9F\x98\x80/a.lib", "Permission denied",
       hex("D3 CE CF B7") + "[U+1F600]/a.lib: Permission denied"},
      // A name that is no UTF-8 stands as its bytes.
      {"\xFF\xFE.bda", "x", "\xFF\xFE.bda: x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_BYTES_EQ(c.text, file_and_reason(c.path, c.reason));
  }
}

}  // namespace
}  // namespace zadkit::gamefile

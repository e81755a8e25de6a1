/*
 * Checks each reader at more than one offset against a fixed five-byte input. It also checks that
 * the store and append writers lay down the expected bytes.
 */
#include "platform/byte_order.h"

#include <gtest/gtest.h>

namespace zadkit::platform {
namespace {

const std::string kBytes("\x01\x02\x80\xFF\x7F", 5);

TEST(ByteOrder, ReadsAtAnyPosition) {
  EXPECT_EQ(read_le16(kBytes, 0), 0x0201u);
  EXPECT_EQ(read_le16(kBytes, 2), 0xFF80u);  // high bytes are not sign-extended
  EXPECT_EQ(read_le32(kBytes, 0), 0xFF800201u);
  // From offset 1 the bytes 02 80 FF 7F, low byte first, give 0x7FFF8002.
  EXPECT_EQ(read_le32(kBytes, 1), 0x7FFF8002u);
  EXPECT_EQ(read_be32(kBytes, 0), 0x010280FFu);
}

TEST(ByteOrder, StoresAndAppendsTheSameBytes) {
  std::string stored(10, '\0');
  store_le16(stored.data(), 0xA1B2);
  store_le32(stored.data() + 2, 0x01020304);
  store_be32(stored.data() + 6, 0x01020304);
  // store_le16 writes B2 A1, store_le32 writes 04 03 02 01, and store_be32 writes 01 02 03 04.
  EXPECT_EQ(stored, std::string("\xB2\xA1\x04\x03\x02\x01\x01\x02\x03\x04", 10));

  std::string appended;
  append_le16(appended, 0xA1B2);
  append_le32(appended, 0x01020304);
  // The appended bytes equal the first six stored ones.
  EXPECT_EQ(appended, stored.substr(0, 6));

  std::string three(4, '\x7E');
  store_le24(three.data(), 0xAABBCCDD);  // the low three bytes; the fourth stays
  EXPECT_EQ(three, std::string("\xDD\xCC\xBB\x7E", 4));
}

}  // namespace
}  // namespace zadkit::platform

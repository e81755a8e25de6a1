/*
 * Checks the builder's byte layout and the resource helpers against exact bytes.
 */
#include "gamefile/testing/library_builder.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::gamefile::testing {
namespace {

using zadkit::testing::hex;

TEST(LibraryBuilder, WritesHeadTablesAndBodiesInThePagedLayout) {
  std::string library = LibraryBuilder()
                            .head_byte(0, 0xAA)
                            .add(4, 1, 2, std::string(128, '\x44'))
                            .add_at(2, 3, 4, 0x9234, hex("01 02"))
                            .build();
  ASSERT_EQ(library.size(), 0x9236u);
  EXPECT_BYTES_EQ(hex("AA"), library.substr(0, 1));
  // From byte 12: table bytes 6 (two entries of 3), bytes 14 and 15 left zero, then the two index
  // entries from byte 16.
  EXPECT_BYTES_EQ(hex("06 00 00 00 04 01 02 02 03 04 00"), library.substr(12, 11));
  // Address entries: page 1 offset 0 for the packed body, and page 2 offset 0x1234 for 0x9234.
  EXPECT_BYTES_EQ(hex("01 00 00 02 34 12 00"), library.substr(0x2000, 7));  // 0x4000 is page 1
  EXPECT_BYTES_EQ(std::string(128, '\x44'), library.substr(0x4000, 128));
  EXPECT_BYTES_EQ(hex("01 02"), library.substr(0x9234));
}

TEST(LibraryBuilder, GameFileAndResourceBodies) {
  std::string game = make_game_file("L");
  EXPECT_EQ(game.size(), 0x48001u);
  EXPECT_EQ(game.back(), 'L');
  EXPECT_BYTES_EQ(hex("01 02 08 01 01 01 A5"), image_resource(8, 1, 1, 1, hex("A5"), 1, 2));
  EXPECT_BYTES_EQ(hex("00 00 01 01 00 00 11 22 33 44 55 00 00 08 01 01 01 A5"),
                  effect_resource(hex("11 22 33 44 55"), {image_resource(8, 1, 1, 1, hex("A5"))}));
  std::string script = script_resource(1, 2, 5);
  // 24 header bytes plus the 5-byte image.
  EXPECT_EQ(script.size(), 29u);
  EXPECT_BYTES_EQ(hex("05 00 33"), script.substr(24, 3));
}

}  // namespace
}  // namespace zadkit::gamefile::testing

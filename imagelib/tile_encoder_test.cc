/*
 * Checks encode_image byte for byte. paint builds a Picture row by row from a colour function.
 * encode runs encode_image into a fresh work buffer, expects kEncoded and returns the record's
 * first `length` bytes. Each test compares those bytes with a hand-built header and planes. The
 * cases cover grey packing, the mask plane, the pad byte, tile order and sizes, key-colour rules,
 * grey thresholds, refusals and types other than 2 and 16.
 */
#include "imagelib/tile_encoder.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/testing.h"

namespace zadkit::imagelib {
namespace {

using zadkit::testing::hex;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
// Neutral greys that encode as the values 0 to 3.
constexpr uint32_t kGreyOfValue[4] = {0x000000, 0x646464, 0x969696, 0xFFFFFF};

// Colours are collected with x varying fastest, so index y * width + x holds pixel (x, y).
Picture paint(int width, int height, const std::function<uint32_t(int x, int y)>& colour) {
  std::vector<uint32_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) rgb.push_back(colour(x, y));
  }
  return Picture::from_pixels(width, height, rgb);
}

// A refused record has length 0, so this returns an empty string after the expectation has already
// failed the test.
std::string encode(const Picture& picture, int32_t split_height, int32_t split_width, RecordType type) {
  std::vector<uint8_t> work(kWorkBufferSize);
  EncodeResult result = encode_image(picture, work, split_height, split_width, type);
  EXPECT_EQ(result.outcome, EncodeResult::Outcome::kEncoded);
  return std::string(reinterpret_cast<const char*>(work.data()), result.length);
}

std::string repeat(std::string_view bytes, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += bytes;
  return out;
}

TEST(EncodeImage, Grey40x30WithoutKeyColour) {
  // Pixel value (x + y) mod 4: each row is one byte pattern repeated.
  Picture picture = paint(40, 30, [](int x, int y) { return kGreyOfValue[(x + y) % 4]; });
  // Row 0 holds values 0, 1, 2, 3, packed from the top bits as 00 01 10 11 = 1B; each later row
  // starts one value on, giving 6C, B1 and C6.
  const std::string patterns[4] = {hex("1B"), hex("6C"), hex("B1"), hex("C6")};
  // Width 0x28 = 40, height 0x1E = 30, mask flag 0, one tile.
  std::string expected = hex("28 00 1E 00 00 00 01 00 00 00 00 00");
  for (int y = 0; y < 30; ++y) expected += repeat(patterns[y % 4], 10);
  std::string record = encode(picture, 0, 0, RecordType::kGrey2);
  // 40 pixels take 10 bytes a row; 30 rows plus the 12-byte header make 312, which is even, so
  // there is no pad byte.
  EXPECT_EQ(record.size(), 312u);
  EXPECT_BYTES_EQ(expected, record);
}

TEST(EncodeImage, Grey33x10WithKeyColourHasMaskPlaneFirst) {
  // (0, 0) and the last column on even rows have the key colour.
  Picture picture = paint(33, 10, [](int x, int y) {
    return (x == 0 && y == 0) || (x == 32 && y % 2 == 0) ? kKeyColour : kWhite;
  });
  std::string mask, image;
  for (int y = 0; y < 10; ++y) {
    const bool even = y % 2 == 0;
    // 33 pixels take 9 bytes a row, and the ninth holds pixel 32 alone beside three zero pad
    // pixels. A key pixel there gives C0 in the mask and 00 in the image, while a white one gives
    // C0 in the image. Pixel (0, 0) puts C0 into the mask and lowers the image byte to 3F.
    mask += hex(y == 0 ? "C0" : "00") + repeat(hex("00"), 7) + hex(even ? "C0" : "00");
    image += hex(y == 0 ? "3F" : "FF") + repeat(hex("FF"), 7) + hex(even ? "00" : "C0");
  }
  std::string record = encode(picture, 0, 0, RecordType::kGrey2);
  // Two planes of 9 x 10 bytes plus the header: 192.
  EXPECT_EQ(record.size(), 192u);
  EXPECT_BYTES_EQ(hex("21 00 0A 00 00 01 01 00 00 00 00 00") + mask + image, record);
}

TEST(EncodeImage, Grey3x5EndsWithPadByte) {
  const int values[5][3] = {{0, 3, 2}, {1, 2, 2}, {2, 1, 2}, {3, 0, 2}, {0, 3, 2}};
  Picture picture = paint(3, 5, [&](int x, int y) { return kGreyOfValue[values[y][x]]; });
  // One byte a row for five rows gives 5 data bytes, an odd count, so a pad 00 ends the 18-byte
  // record; row 0 (0, 3, 2) packs as 00 11 10 00 = 38.
  EXPECT_BYTES_EQ(hex("03 00 05 00 00 00 01 00 00 00 00 00  38 68 98 C8 38  00"),
                  encode(picture, 0, 0, RecordType::kGrey2));
}

TEST(EncodeImage, Colour64x48InTilesOf16) {
  Picture picture = paint(64, 48, [](int x, int y) { return static_cast<uint32_t>(x * 4) << 16 | (y * 4) << 8 | 0x40; });
  std::string record = encode(picture, 16, 16, RecordType::kColour16);
  // 4 tiles a row by 3 tile rows make 12 (0C) tiles of 16 x 16 x 2 = 512 bytes each: 12 + 6144 =
  // 6156.
  ASSERT_EQ(record.size(), 6156u);
  EXPECT_BYTES_EQ(hex("10 00 10 00 00 00 0C 00 00 00 00 00"), record.substr(0, 12));
  EXPECT_BYTES_EQ(hex("08 00"), record.substr(12, 2));                // tile 0 starts at (0, 0)
  EXPECT_BYTES_EQ(hex("08 40"), record.substr(12 + 512, 2));          // tile 1 at (16, 0)
  EXPECT_BYTES_EQ(hex("08 02"), record.substr(12 + 4 * 512, 2));      // tile 4 at (0, 16)
  // Pixel (15, 31) has red 60, green 124 and blue 64, which become 0x3800 | 0x03E0 | 0x0008 =
  // 0x3BE8, stored low byte first.
  EXPECT_BYTES_EQ(hex("E8 3B"), record.substr(12 + 5 * 512 - 2, 2));  // its last pixel (15, 31)
  EXPECT_BYTES_EQ(hex("28 02"), record.substr(12 + 4 * 512 + 32, 2)); // its second row (0, 17)
}

TEST(EncodeImage, PixelsPastTheLastWholeTileAreLeftOut) {
  // 70 x 50 in tiles of 16: 4 tiles a row, 3 rows. Everything outside the
  // tiles is white, inside black except two marks.
  Picture picture = paint(70, 50, [](int x, int y) {
    if (x >= 64 || y >= 48) return kWhite;
    return (x == 48 && y == 0) || (x == 0 && y == 16) ? kWhite : kBlack;
  });
  // Each 16 x 16 grey tile is 4 bytes by 16 rows, 64 bytes. Black is value 0 and white 3, so only
  // the two marks set bits, C0 at their tile's first byte. There is no mask plane because (0, 0)
  // is black.
  std::string expected = hex("10 00 10 00 00 00 0C 00 00 00 00 00") + std::string(12 * 64, '\0');
  expected[12 + 3 * 64] = '\xC0';  // tile 3 starts at (48, 0)
  expected[12 + 4 * 64] = '\xC0';  // tile 4 starts at (0, 16)
  EXPECT_BYTES_EQ(expected, encode(picture, 16, 16, RecordType::kGrey2));
}

TEST(EncodeImage, TileSizeRules) {
  Picture picture = paint(8, 4, [](int, int) { return kWhite; });
  struct Case {
    int32_t split_height, split_width;
    const char* header;
    size_t length;
  };
  for (Case c : {
           // An 8 x 4 whole-picture record is 2 bytes x 4 rows after the header (20). A 9 x 5 tile
           // fits 0 times, leaving the header alone. 4 x 2 tiles fit 4 times at 2 one-byte rows
           // each (20). When either split size is 0, the other one, even -4, is ignored.
           Case{0, 4, "08 00 04 00 00 00 01 00 00 00 00 00", 20},   // one size 0: whole picture
           Case{4, 0, "08 00 04 00 00 00 01 00 00 00 00 00", 20},
           Case{5, 9, "09 00 05 00 00 00 00 00 00 00 00 00", 12},   // tile larger than the picture
           Case{2, 4, "04 00 02 00 00 00 04 00 00 00 00 00", 20},
           Case{0, -4, "08 00 04 00 00 00 01 00 00 00 00 00", 20},  // the size is unused
       }) {
    std::string record = encode(picture, c.split_height, c.split_width, RecordType::kGrey2);
    EXPECT_EQ(record.size(), c.length) << c.header;
    EXPECT_BYTES_EQ(hex(c.header), record.substr(0, 12));
  }
}

TEST(EncodeImage, KeyColourRules) {
  // Key colour only away from (0, 0): no mask, grey value 1. Row: white,
  // key colour, green, red, blue, black, then pad bits.
  const uint32_t row[6] = {kWhite, kKeyColour, 0x00FF00, 0xFF0000, 0x0000FF, kBlack};
  Picture picture = paint(6, 1, [&](int x, int) { return row[x]; });
  // D8 = 11 01 10 00 gives white 3, the key colour 1, green 2 and red 0; the second byte holds
  // blue and black, both 0, then two pad pixels.
  EXPECT_BYTES_EQ(hex("06 00 01 00 00 00 01 00 00 00 00 00  D8 00"), encode(picture, 0, 0, RecordType::kGrey2));
  // Colour records set the flag from (0, 0) but write no mask plane.
  Picture keyed = paint(2, 2, [](int x, int y) {
    const uint32_t colours[4] = {kKeyColour, kWhite, 0xFF0000, 0x00FF00};
    return colours[y * 2 + x];
  });
  // 2 x 2 pixels of 2 bytes each after the header make 20 bytes, with the mask flag set in byte 5
  // but no mask plane.
  EXPECT_BYTES_EQ(hex("02 00 02 00 00 01 01 00 00 00 00 00  1F F8 FF FF 00 F8 E0 07"),
                  encode(keyed, 0, 0, RecordType::kColour16));
  // With the key colour only at (1, 0), the flag stays 0 and that pixel is an ordinary colour
  // word.
  Picture unkeyed = paint(2, 1, [](int x, int) { return x == 0 ? kWhite : kKeyColour; });
  EXPECT_BYTES_EQ(hex("02 00 01 00 00 00 01 00 00 00 00 00  FF FF 1F F8"),
                  encode(unkeyed, 0, 0, RecordType::kColour16));
}

TEST(EncodeImage, GreyThresholdsInRecords) {
  // Neutral greys 68, 69, 137, 138, 206, 207, 0, 255: values 0 1 1 2 2 3 0 3.
  const uint32_t levels[8] = {68, 69, 137, 138, 206, 207, 0, 255};
  Picture picture = paint(8, 1, [&](int x, int) { return levels[x] * 0x010101u; });
  // Values 0 1 1 2 pack to 00 01 01 10 = 16, and 2 3 0 3 pack to 10 11 00 11 = B3.
  EXPECT_BYTES_EQ(hex("08 00 01 00 00 00 01 00 00 00 00 00  16 B3"), encode(picture, 0, 0, RecordType::kGrey2));
}

TEST(EncodeImage, RefusesRecordsThatDoNotFit) {
  using Outcome = EncodeResult::Outcome;
  struct Case {
    Picture picture;
    int32_t split_height, split_width;
    RecordType type;
    Outcome refused;
  };
  Picture wide = paint(1024, 512, [](int, int) { return kWhite; });
  std::vector<uint8_t> work(kWorkBufferSize);
  // As colour, wide needs 2 x 524,288 bytes plus the header, 12 bytes past the buffer. The 70000
  // case is refused for its tile height, even though 8 / 70000 whole tiles give a count of 0.
  const Case cases[] = {
      {wide, 0, 0, RecordType::kColour16, Outcome::kTooLargeForBuffer},  // 1 MiB of pixels + header
      {paint(65536, 1, [](int, int) { return kWhite; }), 0, 0, RecordType::kGrey2, Outcome::kTooLargeFor16Bits},
      {paint(256, 256, [](int, int) { return kWhite; }), 1, 1, RecordType::kGrey2,
       Outcome::kTooLargeFor16Bits},  // 65,536 tiles
      {paint(8, 8, [](int, int) { return kWhite; }), -4, 4, RecordType::kGrey2, Outcome::kNegativeTileSize},
      {paint(8, 8, [](int, int) { return kWhite; }), 70000, 1, RecordType::kGrey2, Outcome::kTooLargeFor16Bits},
  };
  // One work buffer serves every case, and each refusal reports length 0.
  for (const Case& c : cases) {
    EncodeResult result = encode_image(c.picture, work, c.split_height, c.split_width, c.type);
    EXPECT_EQ(result.length, 0u);
    EXPECT_EQ(result.outcome, c.refused);
  }
  // The widest tile, 8 rows of colour: 12 + 2 x 524,280 bytes still fit.
  EncodeResult fits = encode_image(paint(65535, 8, [](int, int) { return kWhite; }), work, 0, 0, RecordType::kColour16);
  EXPECT_EQ(fits.length, 1048572u);
  // As grey, the same picture needs 256 bytes a row for 512 rows, a quarter of the colour size, so
  // it fits.
  EXPECT_EQ(encode(wide, 0, 0, RecordType::kGrey2).size(), 12u + 256u * 512u);
}

TEST(EncodeImage, OtherTypesGiveTheHeaderAloneAndLengthZero) {
  Picture picture = paint(2, 1, [](int x, int) { return x == 0 ? kKeyColour : kWhite; });
  for (int type : {0, 3, 15, 32}) {
    // The buffer starts filled with AA, so the check shows that the bytes past the header are left
    // untouched.
    std::vector<uint8_t> work(kWorkBufferSize, 0xAA);
    EncodeResult result = encode_image(picture, work, 0, 0, static_cast<RecordType>(type));
    EXPECT_EQ(result.length, 0u) << type;
    EXPECT_EQ(result.outcome, EncodeResult::Outcome::kEncoded) << type;
    // Pixel (0, 0) has the key colour, so byte 5 is 1 although no plane is written; the outcome is
    // kEncoded with length 0, so a caller must check the length.
    EXPECT_BYTES_EQ(hex("02 00 01 00 00 01 01 00 00 00 00 00  AA AA"),
                    std::string(reinterpret_cast<const char*>(work.data()), 14));
  }
}

}  // namespace
}  // namespace zadkit::imagelib

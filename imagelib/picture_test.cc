/*
 * Tests BMP decoding and the four-grey rule. BMP files come from the test_bmp.h helpers or are
 * built byte by byte with put_le (raw_bmp, info_header, alpha_bmp). decode_bmp or read_bmp_size
 * then reads them, and the result is compared with pixels given as 0xFFRRGGBB, top row first. The
 * grey tests check grey_value and four_grey_level against grey_of, and check the levels
 * four_grey_preview draws.
 */
#include "imagelib/picture.h"

#include <gtest/gtest.h>

#include "imagelib/test_bmp.h"
#include "platform/testing/testing.h"

namespace zadkit::imagelib {
namespace {

using testing::BmpOptions;
using testing::make_bmp;
using zadkit::testing::hex;

// A 5 x 3 picture with a different colour in every corner, so that a flipped
// or mirrored decode shows.
std::vector<uint32_t> corner_picture() {
  // Index y * 5 + x, top row first, which is how the test below compares each source colour with
  // pixel(x, y).
  std::vector<uint32_t> rgb(15, 0xFFFFFF);
  rgb[0] = 0xFF0000;   // (0, 0) red
  rgb[4] = 0x00FF00;   // (4, 0) green
  rgb[10] = 0x0000FF;  // (0, 2) blue
  rgb[14] = 0x123456;  // (4, 2)
  rgb[7] = 0x000000;   // (2, 1) black
  return rgb;
}

TEST(DecodeBmp, EveryBitDepthAndRowOrder) {
  const std::vector<uint32_t> rgb = corner_picture();
  for (int bits : {1, 4, 8, 24, 32}) {
    for (bool top_down : {false, true}) {
      SCOPED_TRACE(::testing::Message() << bits << " bits, top_down " << top_down);
      std::vector<uint32_t> source = rgb;
      if (bits == 1) {  // two colours only
        // A 1-bit file holds two colours, so black and blue both become blue and every other
        // colour becomes white.
        for (uint32_t& c : source) c = c == 0x000000 || c == 0x0000FF ? 0x0000FF : 0xFFFFFF;
      }
      auto picture = decode_bmp(make_bmp(5, 3, source, BmpOptions{bits, top_down, 0x7A}));
      ASSERT_TRUE(picture.has_value());
      ASSERT_EQ(picture->width(), 5);
      ASSERT_EQ(picture->height(), 3);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
          // The decoded picture is Format_RGB32, so each expected colour gains the 0xFF alpha
          // byte.
          EXPECT_EQ(picture->pixel(x, y), 0xFF000000u | source[static_cast<size_t>(y * 5 + x)]) << x << "," << y;
        }
      }
    }
  }
}

// A 2 x 1 bitmap with a version-4 header whose bit fields give an alpha
// channel, the alpha bytes being 0 (fully transparent) and 0x80.
std::string alpha_bmp() {
  std::string out = "BM";
  // The file size is 130 and the pixel offset is 122. The pixels are then right after the header,
  // and the 8 bytes needed for two 32-bit pixels end exactly at the end of the file.
  testing::put_le(out, 14 + 108 + 8, 4);
  testing::put_le(out, 0, 4);
  testing::put_le(out, 14 + 108, 4);
  testing::put_le(out, 108, 4);
  testing::put_le(out, 2, 4);
  testing::put_le(out, 1, 4);
  testing::put_le(out, 1, 2);
  testing::put_le(out, 32, 2);
  // Although this is bit fields, the header is 108 bytes, not 40, so no masks are added after it.
  // The pixels start at 14 + 108.
  testing::put_le(out, 3, 4);  // bit fields
  testing::put_le(out, 8, 4);
  testing::put_le(out, 2835, 4);
  testing::put_le(out, 2835, 4);
  testing::put_le(out, 0, 8);
  for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) testing::put_le(out, mask, 4);
  testing::put_le(out, 0x73524742, 4);  // sRGB
  out += std::string(36 + 12, '\0');   // end points, gamma
  // The first pixel has alpha 0 and the second has 0x80. The test expects both colours unchanged,
  // with no blending.
  testing::put_le(out, 0x00123456, 4);
  testing::put_le(out, 0x80FF00FF, 4);
  return out;
}

TEST(DecodeBmp, AlphaIsIgnored) {
  auto picture = decode_bmp(alpha_bmp());
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->pixels(), (std::vector<uint32_t>{0xFF123456u, 0xFFFF00FFu}));
}

TEST(DecodeBmp, RefusesDataThatIsNoPicture) {
  // The first two are under 18 bytes. The third gives header size 0xFFFFFFFF, which runs past its
  // 62 bytes.
  EXPECT_FALSE(decode_bmp("").has_value());
  EXPECT_FALSE(decode_bmp("BM").has_value());
  EXPECT_FALSE(decode_bmp(std::string("BM") + std::string(60, '\xFF')).has_value());
  std::string cut = testing::solid_bmp(4, 4, 0x808080);
  // Only 20 bytes remain, so the 40-byte info header at offset 14 does not fit.
  cut.resize(20);
  EXPECT_FALSE(decode_bmp(cut).has_value());
}

// Bytes of `bmp` with `bytes` written over them at `at`.
std::string patched(std::string bmp, size_t at, const std::string& bytes) {
  bmp.replace(at, bytes.size(), bytes);
  return bmp;
}

TEST(DecodeBmp, RefusesPixelsTheFileDoesNotHold) {
  const std::string whole = testing::solid_bmp(4, 4, 0x808080);  // 54 + 4 rows of 12 bytes = 102 bytes
  const std::string rle_stream = hex("04 01 00 01");
  struct Case {
    const char* what;
    std::string bmp;
  };
  // Each row of four 24-bit pixels takes 12 bytes, so 48 are needed. An offset of 0x37 (55) leaves
  // 102 - 55 = 47. 2048 x 2048 is 4,194,304, which is 48 over kMaxPicturePixels (4,194,256).
  const Case cases[] = {
      {"last row one byte short", whole.substr(0, whole.size() - 1)},
      {"pixel offset past the end", patched(whole, 10, hex("00 10 00 00"))},
      {"pixel offset leaves too few bytes", patched(whole, 10, hex("37 00 00 00"))},
      {"run-length data shorter than its header says",
       testing::run_length_bmp(4, 4, {0, 0xFFFFFF}, rle_stream, 8, 5)},
      {"4 bytes claiming 5,600 x 5,600 pixels", testing::run_length_bmp(5600, 5600, {0, 0xFFFFFF}, rle_stream)},
      {"more pixels than a device record holds", testing::run_length_bmp(2048, 2048, {0, 0xFFFFFF}, rle_stream)},
      {"no width", patched(whole, 18, hex("00 00 00 00"))},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(read_bmp_size(c.bmp).has_value()) << c.what;
    EXPECT_FALSE(decode_bmp(c.bmp).has_value()) << c.what;
  }
  ASSERT_TRUE(decode_bmp(whole).has_value());
  // 2048 x 2047 is 4,192,256 pixels, within the limit. The 4-byte stream only has to cover the
  // length its header gives.
  EXPECT_TRUE(decode_bmp(testing::run_length_bmp(2048, 2047, {0, 0xFFFFFF}, rle_stream)).has_value());
}

// A BMP file from its info header, what lies between it and the pixels (bit
// fields or a colour table) and the pixel rows.
std::string raw_bmp(const std::string& info, const std::string& between, const std::string& pixels) {
  std::string out = "BM";
  testing::put_le(out, 14 + info.size() + between.size() + pixels.size(), 4);
  testing::put_le(out, 0, 4);
  // The pixel offset points right after whatever lies between the header and the pixels.
  testing::put_le(out, 14 + info.size() + between.size(), 4);
  return out + info + between + pixels;
}

// A 40-byte info header (or a longer one padded with zeros).
std::string info_header(int width, int height, int bits, uint32_t compression, uint32_t colours_used,
                        size_t size = 40) {
  std::string out;
  testing::put_le(out, size, 4);
  testing::put_le(out, static_cast<uint32_t>(width), 4);
  testing::put_le(out, static_cast<uint32_t>(height), 4);
  testing::put_le(out, 1, 2);
  testing::put_le(out, static_cast<uint64_t>(bits), 2);
  testing::put_le(out, compression, 4);
  testing::put_le(out, 0, 4);
  testing::put_le(out, 2835, 4);
  testing::put_le(out, 2835, 4);
  testing::put_le(out, colours_used, 4);
  testing::put_le(out, 0, 4);
  // A longer header is padded with zeros. Its bytes from 40 on (file offsets 54 and after) are
  // where the decoder reads 16-bit masks.
  out.resize(size, '\0');
  return out;
}

TEST(DecodeBmp, SixteenBitChannelsReachTheFullRange) {
  // A version-4 header whose bit fields hold an alpha bit: ARGB1555.
  std::string argb1555 = info_header(4, 1, 16, 3, 0, 108);
  // Red, green and blue masks are followed by 0x8000, an alpha bit, which does not appear in any
  // expected colour.
  argb1555.replace(40, 16, hex("00 7C 00 00  E0 03 00 00  1F 00 00 00  00 80 00 00"));
  struct Case {
    const char* what;
    std::string bmp;
  };
  const Case cases[] = {
      {"RGB565 in bit fields",
       raw_bmp(info_header(4, 1, 16, 3, 0), hex("00 F8 00 00  E0 07 00 00  1F 00 00 00"), hex("1F F8 FF FF 00 00 10 84"))},
      {"5-5-5 without bit fields", raw_bmp(info_header(4, 1, 16, 0, 0), "", hex("1F 7C FF 7F 00 00 10 42"))},
      {"ARGB1555", raw_bmp(argb1555, "", hex("1F FC FF FF 00 80 10 42"))},
  };
  // The key colour stays the key colour, white stays white; 16 of 31 is 132
  // and 32 of 63 is 130.
  for (const Case& c : cases) {
    auto picture = decode_bmp(c.bmp);
    ASSERT_TRUE(picture.has_value()) << c.what;
    // In RGB565, 0x8410 splits into red 16, green 32 and blue 16, so green becomes 130 (0x82). In
    // 5-5-5, 0x4210 is 16 in each channel, 132 each.
    const uint32_t grey = std::string_view(c.what) == "RGB565 in bit fields" ? 0xFF848284u : 0xFF848484u;
    EXPECT_EQ(picture->pixels(), (std::vector<uint32_t>{0xFFFF00FFu, 0xFFFFFFFFu, 0xFF000000u, grey})) << c.what;
  }
}

TEST(DecodeBmp, ColourTableShorterThanTheBitsAllow) {
  // Two colours, and the pixels right after them; the header counts 0 colours.
  const std::string two = hex("56 34 12 00  FF FF FF 00");
  struct Case {
    const char* what;
    std::string bmp;
    std::vector<uint32_t> pixels;  // 4 x 2, top row first
  };
  const uint32_t k0 = 0xFF123456u, k1 = 0xFFFFFFFFu, kBlack = 0xFF000000u;
  // The pixel offset lands inside the table the header implies: for example 62 against 54 + 256 *
  // 4. So only (62 - 54) / 4 = 2 entries are read. Rows are stored bottom first, so the first
  // stored row is the second expected one. Index 5 shows black, since the rewritten table has 256
  // entries that are zero past the file's two.
  const Case cases[] = {
      {"8 bits", raw_bmp(info_header(4, 2, 8, 0, 0), two, hex("01 00 00 01  00 01 01 00")),
       {k0, k1, k1, k0, k1, k0, k0, k1}},
      {"4 bits", raw_bmp(info_header(4, 2, 4, 0, 0), two, hex("01 10 00 00  10 01 00 00")),
       {k1, k0, k0, k1, k0, k1, k1, k0}},
      {"8 bits, an index past the table", raw_bmp(info_header(4, 2, 8, 0, 0), two, hex("05 00 00 01  00 01 01 00")),
       {k0, k1, k1, k0, kBlack, k0, k0, k1}},
      {"8 bits, old header", raw_bmp(hex("0C 00 00 00  04 00 02 00  01 00 08 00"), hex("56 34 12  FF FF FF"),
                                     hex("01 00 00 01  00 01 01 00")),
       {k0, k1, k1, k0, k1, k0, k0, k1}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(read_bmp_size(c.bmp).has_value()) << c.what;
    auto picture = decode_bmp(c.bmp);
    ASSERT_TRUE(picture.has_value()) << c.what;
    EXPECT_EQ(picture->pixels(), c.pixels) << c.what;
  }
}

TEST(DecodeBmp, RunLengthPixelsNeverStayUndefined) {
  constexpr uint32_t kBack = 0xFF112233u;  // colour 0: what a skipped pixel shows
  constexpr uint32_t kWhite = 0xFFFFFFFFu;
  struct Case {
    const char* what;
    int bits;
    std::string stream;
    std::vector<uint32_t> pixels;  // 4 x 3, top row first
  };
  // Case one: 04 01 fills the bottom row white. 00 03 gives 1, 0, 1 plus a pad byte, and x 3 stays
  // colour 0. Case two: after two white pixels, 00 02 01 01 jumps to (3, 1). In four bits, 04 10
  // alternates 1, 0, 1, 0.
  const Case cases[] = {
      {"runs, given pixels, a line end and an early end", 8,
       hex("04 01 00 00  00 03 01 00 01 00  00 00  00 01"),
       {kBack, kBack, kBack, kBack, kWhite, kBack, kWhite, kBack, kWhite, kWhite, kWhite, kWhite}},
      {"a jump and a stream that stops short", 8, hex("02 01 00 02 01 01  01 01"),
       {kBack, kBack, kBack, kBack, kBack, kBack, kBack, kWhite, kWhite, kWhite, kBack, kBack}},
      {"four bits a pixel", 4, hex("04 10 00 00  00 03 01 10 00 00  00 01"),
       {kBack, kBack, kBack, kBack, kBack, kWhite, kWhite, kBack, kWhite, kBack, kWhite, kBack}},
  };
  for (const Case& c : cases) {
    // Each case is decoded three times and must give the same pixels every time.
    for (int run = 0; run < 3; ++run) {
      auto picture = decode_bmp(testing::run_length_bmp(4, 3, {0x112233, 0xFFFFFF}, c.stream, c.bits));
      ASSERT_TRUE(picture.has_value()) << c.what;
      EXPECT_EQ(picture->pixels(), c.pixels) << c.what;
    }
  }
}

TEST(FourGrey, ThresholdsOfNeutralGreys) {
  struct Case {
    int x;
    int value;
  };
  // A neutral grey x sums to 930 x: 68 gives 63,240, below 64,000, while 69 gives 64,170. Likewise
  // 137 and 138 fall on either side of 128,000, and 206 and 207 on either side of 192,000.
  for (Case c : {Case{0, 0}, {68, 0}, {69, 1}, {137, 1}, {138, 2}, {206, 2}, {207, 3}, {255, 3}}) {
    uint32_t pixel = static_cast<uint32_t>(c.x) * 0x010101u;
    EXPECT_EQ(grey_value(pixel), c.value) << c.x;
    EXPECT_EQ(four_grey_level(pixel), 64 * c.value) << c.x;
  }
}

TEST(FourGrey, GreyValueIsTheGreyDividedBy64ForEveryColour) {
  // All 2^24 colours are checked; the test stops at the first mismatch so that one fault reports
  // once.
  for (uint32_t colour = 0; colour <= 0xFFFFFF; ++colour) {
    if (grey_value(colour) != grey_of(colour) >> 6) {
      ADD_FAILURE() << std::hex << colour;
      return;
    }
  }
}

TEST(FourGrey, PureColoursAndTheKeyColour) {
  // Red sums to 114 * 255 = 29,070 and blue to 58,395, both below 64,000, so both are 0. The key
  // colour sums to 87,465, so it is 1.
  EXPECT_EQ(grey_of(0xFFFFFFu), 237);
  EXPECT_EQ(grey_value(0xFFFFFFu), 3);
  EXPECT_EQ(grey_value(0x00FF00u), 2);
  EXPECT_EQ(grey_value(0xFF0000u), 0);
  EXPECT_EQ(grey_value(0x0000FFu), 0);
  EXPECT_EQ(grey_value(kKeyColour), 1);
}

TEST(FourGrey, PreviewDrawsLevels) {
  // The levels are 192, 128 and 64. The key colour is drawn as an ordinary grey.
  Picture picture = Picture::from_pixels(3, 1, {0xFFFFFF, 0x00FF00, 0xFF00FF});
  EXPECT_EQ(four_grey_preview(picture).pixels(), (std::vector<uint32_t>{0xFFC0C0C0u, 0xFF808080u, 0xFF404040u}));
}

}  // namespace
}  // namespace zadkit::imagelib

/*
 * Checks the image and effect conversions against golden byte strings in both polarities, and
 * checks their refusals. Each image case runs twice, bare and with its u16 length prefix, and each
 * run checks the appended bytes, the reported length and how far the cursor moved. Effect cases
 * check that the length prefix is filled in once the images are converted. Refusal cases cover
 * input cut short at each part, and records pushed past 65,535 bytes.
 */
#include "libconvert/convert.h"

#include <gtest/gtest.h>

#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"

namespace zadkit::libconvert {
namespace {

using gamefile::testing::effect_resource;
using gamefile::testing::image_resource;
using zadkit::testing::hex;

// Returns a copy of `bytes` with one byte replaced; `at` must be below the size. Used to raise an
// effect's image count above the images it holds.
std::string with_byte(std::string bytes, std::size_t at, char value) {
  bytes[at] = value;
  return bytes;
}

struct ImageCase {
  const char* name;
  std::string input;    // header and pixels (and possibly bytes behind the image)
  std::size_t consumed; // input bytes that belong to the image
  const char* normal;   // converted image, hex
  const char* inverted;
};

// Worked example, first case: A5 is 1010 0101. Its upper half doubles bit by bit to 1100 1100 (CC)
// and its lower half to 0011 0011 (33), after the header, whose mode byte 01 becomes 03. Inverted,
// each byte is complemented, giving 33 CC. Consumed is 6 header bytes plus 1 pixel byte. In the
// width 3 case an output row is ceil(3/4) = 1 byte, an odd length, so only the upper halves of E0
// (FC) and 5F (33) appear.
std::vector<ImageCase> image_cases() {
  return {
      {"mode 1, width 8", image_resource(8, 1, 1, 1, hex("A5"), 0x11, 0x22), 7,
       "11 22 08 01 01 03 CC 33", "11 22 08 01 01 03 33 CC"},
      {"mode 1, width 3: one output byte a row", image_resource(3, 2, 1, 1, hex("E0 5F")), 8,
       "00 00 03 02 01 03 FC 33", "00 00 03 02 01 03 03 CC"},
      {"mode 1, width 5: both halves kept", image_resource(5, 1, 1, 1, hex("F8")), 7,
       "00 00 05 01 01 03 FF C0", "00 00 05 01 01 03 00 3F"},
      {"mode 1, width 12: lower half of a row's last byte dropped",
       image_resource(12, 2, 1, 1, hex("A5 F3 0F 81")), 10,
       "00 00 0C 02 01 03 CC 33 FF 00 FF C0", "00 00 0C 02 01 03 33 CC 00 FF 00 3F"},
      {"mode 2, width 4: row's second byte skipped", image_resource(4, 1, 1, 2, hex("1B 77")), 8,
       "00 00 04 01 01 04 0F 33", "00 00 04 01 01 04 F0 CC"},
      {"mode 2, two frames: frame 0's planes first", image_resource(4, 1, 2, 2, hex("1B 77 E4 99")), 10,
       "00 00 04 01 02 04 0F 33 F0 CC", "00 00 04 01 02 04 F0 CC 0F 33"},
      {"mode 2, width 8, two rows: high plane, then low plane",
       image_resource(8, 2, 1, 2, hex("1B E4 FF 00")), 10,
       "00 00 08 02 01 04 0F F0 FF 00 33 CC FF 00", "00 00 08 02 01 04 F0 0F 00 FF CC 33 00 FF"},
      // Rows long enough that the planes are cut eight bytes at a time, and a
      // row's last byte skipped after them: 36 pixels, 9 bytes of each plane.
      {"mode 2, width 36, two rows: long rows, high plane, then low plane",
       image_resource(36, 2, 1, 2, hex("1B E4 FF 00 1B E4 FF 00 1B 77  E4 E4 E4 E4 E4 E4 E4 E4 E4 99")), 26,
       "00 00 24 02 01 04  0F F0 FF 00 0F F0 FF 00 0F  F0 F0 F0 F0 F0 F0 F0 F0 F0"
       "  33 CC FF 00 33 CC FF 00 33  CC CC CC CC CC CC CC CC CC",
       "00 00 24 02 01 04  F0 0F 00 FF F0 0F 00 FF F0  0F 0F 0F 0F 0F 0F 0F 0F 0F"
       "  CC 33 00 FF CC 33 00 FF CC  33 33 33 33 33 33 33 33 33"},
      {"width 0: no pixel bytes", image_resource(0, 9, 9, 1, hex("AB")), 6, "00 00 00 09 09 03",
       "00 00 00 09 09 03"},
      {"frames 0: no pixel bytes", image_resource(8, 9, 0, 2, hex("AB")), 6, "00 00 08 09 00 04",
       "00 00 08 09 00 04"},
      {"mode 3: header alone, no pixel byte read", image_resource(8, 1, 1, 3, hex("AB")), 6,
       "00 00 08 01 01 05", "00 00 08 01 01 05"},
      {"mode 0: header alone", image_resource(8, 1, 1, 0, hex("AB")), 6, "00 00 08 01 01 02",
       "00 00 08 01 01 02"},
      {"mode 255: header alone, mode wraps", image_resource(8, 1, 1, 255, ""), 6, "00 00 08 01 01 01",
       "00 00 08 01 01 01"},
  };
}

// The "<" already in `output` shows that the conversion appends rather than overwrites. Mode 2
// example: width 4 reads 2 bytes a row (2 * ceil(4/8)) but writes 1 (ceil(4/4)), so 1B gives high
// plane 0F and low plane 33, and 77 is skipped. At width 36, per row, 8 bytes take the 64-bit
// path, the 9th takes the byte path and the 10th is skipped.
TEST(ConvertImage, GoldenBytesInBothPolarities) {
  for (const auto& c : image_cases()) {
    for (Polarity polarity : {Polarity::kNormal, Polarity::kInverted}) {
      const std::string expected = hex(polarity == Polarity::kNormal ? c.normal : c.inverted);
      InputCursor input{c.input, 0};
      std::string output = "<";
      Converted converted = convert_image(input, &output, false, polarity);
      ASSERT_TRUE(converted.ok()) << c.name;
      EXPECT_BYTES_EQ("<" + expected, output) << c.name;
      // The length counts the image without any prefix, so it equals the expected bytes exactly.
      EXPECT_EQ(converted.length, expected.size()) << c.name;
      EXPECT_EQ(input.position, c.consumed) << c.name;

      // With the prefix: the converted length as u16 in front.
      InputCursor again{c.input, 0};
      std::string prefixed;
      ASSERT_TRUE(convert_image(again, &prefixed, true, polarity).ok()) << c.name;
      // The little-endian u16 prefix is the size as its low byte, then 0. Every expected image
      // here is under 256 bytes; the longest is 6 + 2 * 9 * 2 = 42.
      const std::string prefix{static_cast<char>(expected.size()), '\0'};
      EXPECT_BYTES_EQ(prefix + expected, prefixed) << c.name;
    }
  }
}

TEST(ConvertImage, ConvertedLengths) {
  // Width 8 gives ceil(8/4) = 2 bytes of one plane, so 6 + 2 = 8. Width 4 in mode 2 gives 1 byte
  // in each of two planes, also 8.
  EXPECT_EQ(converted_image_length(8, 1, 1, 1), 8u);
  EXPECT_EQ(converted_image_length(4, 1, 1, 2), 8u);
  // Width 255 rounds up to 64 output bytes a row.
  EXPECT_EQ(converted_image_length(255, 255, 255, 1), 6u + 64u * 255 * 255);
  EXPECT_EQ(converted_image_length(255, 255, 255, 2), 6u + 2u * 64 * 255 * 255);
  // Any mode but 1 and 2 counts as the header alone.
  EXPECT_EQ(converted_image_length(255, 255, 255, 7), 6u);
}

TEST(ConvertImage, RefusesImagesPastTheEndOrTooLongForTheirPrefix) {
  // Three inputs: a five-byte header, a one-bit image of two rows with one pixel byte, and a
  // two-bit image that needs two bytes a row but has one. Each is refused before the cursor moves.
  for (const std::string& input : {hex("00 00 08 01 01"), image_resource(8, 2, 1, 1, hex("A5")),
                                   image_resource(4, 1, 1, 2, hex("1B"))}) {
    InputCursor cursor{input, 0};
    std::string output;
    EXPECT_EQ(convert_image(cursor, &output, true, Polarity::kNormal).outcome, Converted::Outcome::kPastEnd)
        << input.size();
    EXPECT_EQ(cursor.position, 0u);
  }
  // Two-bit, 255 x 255, three frames: 97,926 bytes converted.
  const std::string big = image_resource(255, 255, 3, 2, std::string(64u * 255 * 3, '\x5A'));
  InputCursor prefixed{big, 0};
  std::string output;
  // The limit is checked before the prefix is appended, so a refused image leaves the output
  // empty.
  Converted refused = convert_image(prefixed, &output, true, Polarity::kNormal);
  EXPECT_EQ(refused.outcome, Converted::Outcome::kTooLong);
  EXPECT_TRUE(output.empty());
  InputCursor embedded{big, 0};
  // Without the prefix, convert_image applies no limit; an enclosing effect checks its own total
  // instead.
  Converted unprefixed = convert_image(embedded, &output, false, Polarity::kNormal);
  ASSERT_TRUE(unprefixed.ok());
  EXPECT_EQ(unprefixed.length, 6u + 2u * 64 * 255 * 3);
  EXPECT_EQ(output.size(), unprefixed.length);
  EXPECT_EQ(embedded.position, big.size());
}

// First case: header byte 2 gives 2 records (10 bytes) and byte 3 gives one image, so the length
// is 6 + 10 + 8 = 24 = 0x18. It is stored over the placeholder at the record's own offset, after
// "<", not at 0. Second case: the mode 9 image is 6 bytes with mode 0B, so 6 + 6 + 8 = 20 = 0x14.
TEST(ConvertCompound, HeaderRecordsAndConvertedImages) {
  struct Case {
    const char* name;
    std::string input;
    const char* normal;
    const char* inverted;
  } cases[] = {
      {"two records, one image",
       hex("01 02 02 01 05 06") + hex("10 11 12 13 14 20 21 22 23 24") + image_resource(8, 1, 1, 1, hex("A5")),
       "18 00 01 02 02 01 05 06 10 11 12 13 14 20 21 22 23 24 00 00 08 01 01 03 CC 33",
       "18 00 01 02 02 01 05 06 10 11 12 13 14 20 21 22 23 24 00 00 08 01 01 03 33 CC"},
      {"an image of unknown mode is its header; the next image follows it",
       effect_resource("", {image_resource(8, 1, 1, 9, ""), image_resource(8, 1, 1, 1, hex("A5"))}),
       "14 00 00 00 00 02 00 00 00 00 08 01 01 0B 00 00 08 01 01 03 CC 33",
       "14 00 00 00 00 02 00 00 00 00 08 01 01 0B 00 00 08 01 01 03 33 CC"},
  };
  for (const auto& c : cases) {
    for (Polarity polarity : {Polarity::kNormal, Polarity::kInverted}) {
      InputCursor input{c.input, 0};
      std::string output = "<";
      Converted converted = convert_compound(input, &output, polarity);
      ASSERT_TRUE(converted.ok()) << c.name;
      const std::string expected = hex(polarity == Polarity::kNormal ? c.normal : c.inverted);
      EXPECT_BYTES_EQ("<" + expected, output) << c.name;
      // The reported length leaves out the two-byte prefix.
      EXPECT_EQ(converted.length, expected.size() - 2) << c.name;
      EXPECT_EQ(input.position, c.input.size()) << c.name;
    }
  }
}

// 0xC8 records times 5 bytes is 1000 bytes. With no images the length is 1006, written EE 03, and
// the trailing "rest" is left unread.
TEST(ConvertCompound, RecordCountIsUnsigned) {
  std::string records(1000, '\x77');
  std::string input = hex("00 00 C8 00 00 00") + records + "rest";
  InputCursor cursor{input, 0};
  std::string output;
  Converted converted = convert_compound(cursor, &output, Polarity::kNormal);
  ASSERT_TRUE(converted.ok());
  EXPECT_EQ(converted.length, 1006u);
  EXPECT_BYTES_EQ(hex("EE 03 00 00 C8 00 00 00") + records, output);
  EXPECT_EQ(cursor.position, 1006u);
}

TEST(ConvertCompound, RefusesTruncatedOrTooLongEffects) {
  // Four of these make 6 + 4 * 16,326 = 65,310 and fit; the fifth brings the total to 81,636, over
  // 65,535.
  const std::string one_bit = image_resource(255, 255, 1, 1, std::string(32u * 255, '\x0F'));  // 16,326 converted
  using Outcome = Converted::Outcome;
  const struct {
    const char* name;
    std::string input;
    Outcome outcome;
  } cases[] = {
      {"header", hex("00 00 01 00 00"), Outcome::kPastEnd},
      {"records", hex("00 00 02 00 00 00") + std::string(9, 'r'), Outcome::kPastEnd},
      {"image", effect_resource("", {image_resource(8, 2, 1, 1, hex("A5"))}), Outcome::kPastEnd},
      {"second image missing", with_byte(effect_resource("", {image_resource(8, 1, 1, 1, hex("A5"))}), 3, 2),
       Outcome::kPastEnd},
      {"longer than 65,535 bytes", effect_resource("", {one_bit, one_bit, one_bit, one_bit, one_bit}),
       Outcome::kTooLong},
  };
  // Each case fails at a different stage: five header bytes; 9 of the 10 record bytes for two
  // records; an image one pixel row short; an image count raised to 2 with one image present.
  for (const auto& c : cases) {
    InputCursor cursor{c.input, 0};
    std::string output;
    EXPECT_EQ(convert_compound(cursor, &output, Polarity::kNormal).outcome, c.outcome) << c.name;
  }
}

}  // namespace
}  // namespace zadkit::libconvert

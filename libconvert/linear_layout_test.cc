/*
 * Checks the linear conversion by building paged libraries with LibraryBuilder and comparing the
 * output byte by byte: the copied head, the 24-bit address entries and the length-prefixed
 * records. The cases cover an empty library, every record kind in both polarities, the largest
 * index and record and an output that still fit, each refusal with the entry it names, and the
 * planned pass feeding a sink in several pieces.
 */
#include "libconvert/linear_layout.h"

#include <gtest/gtest.h>

#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"

namespace zadkit::libconvert {
namespace {

using gamefile::testing::address_of;
using gamefile::testing::counting_bytes;
using gamefile::testing::effect_resource;
using gamefile::testing::image_resource;
using gamefile::testing::LibraryBuilder;
using gamefile::testing::script_resource;
using zadkit::testing::hex;

// "索引项 N ": how a refusal names the entry.
std::string names_entry(std::size_t number) { return hex("CB F7 D2 FD CF EE 20") + std::to_string(number) + " "; }

// Returns the output of a conversion expected to succeed; a failure is reported with its error and
// gives whatever linear held, here empty.
std::string convert(std::string_view paged, Polarity polarity = Polarity::kNormal) {
  std::string linear, error;
  EXPECT_TRUE(convert_library(paged, polarity, &linear, &error)) << error;
  return linear;
}

TEST(ConvertLibrary, NoEntriesGivesTheHeadAlone) {
  // Marks at both ends of the head and bytes up to 0x5000 show that exactly the 0x2000-byte head
  // is kept and nothing after it.
  std::string paged = LibraryBuilder().head_byte(0, 0x47).head_byte(0x1FFF, 0x77).min_size(0x5000).build();
  std::string linear = convert(paged);
  EXPECT_BYTES_EQ(paged.substr(0, 0x2000), linear);
}

TEST(ConvertLibrary, OneMagicResource) {
  const std::string body = counting_bytes(128, 3);
  // The text behind the 128-byte body must be dropped: the record is the prefix 80 00 (128, low
  // byte first) and the body, 130 bytes from 0x4000.
  std::string paged = LibraryBuilder().add_at(4, 1, 2, 0x8123, body + "behind").build();
  std::string linear = convert(paged);
  ASSERT_EQ(linear.size(), 0x4000u + 130);
  EXPECT_BYTES_EQ(paged.substr(0, 0x2000), linear.substr(0, 0x2000));
  // The single address entry reads 0x4000 low byte first; the rest up to 0x4000 is zero.
  EXPECT_BYTES_EQ(hex("00 40 00") + std::string(0x2000 - 3, '\0'), linear.substr(0x2000, 0x2000));
  EXPECT_BYTES_EQ(hex("80 00") + body, linear.substr(0x4000));
}

// Every record kind, bodies stored in another order than the index, one body
// named by two entries, and bytes behind bodies and in the address area that
// must not be carried over.
TEST(ConvertLibrary, RecordsInIndexOrderInBothPolarities) {
  const std::string image = image_resource(8, 1, 1, 1, hex("A5"), 0x11, 0x22);
  const std::string effect = hex("01 02 02 01 05 06 10 11 12 13 14 20 21 22 23 24") + image;
  const std::string character = counting_bytes(23, 40);
  const std::string character_body = hex("02") + character.substr(1);
  const std::string script = script_resource(1, 2, 5);
  std::string paged = LibraryBuilder()
                          .head_byte(3, 0x99)
                          .place(0x3000, hex("EE"))
                          .add_entry(13, 0, 1, {0, 0})
                          .add_at(7, 0, 1, 0x8010, image + "junk")
                          .add_at(5, 0, 2, 0x4800, effect)
                          .add_at(12, 0, 3, 0x4400, hex("01 09 02 AA BB CC DD EE"))
                          .add_at(3, 0, 4, 0x4100, character_body + "junk")
                          .add_entry(7, 0, 5, address_of(0x8010))
                          .add_at(1, 1, 2, 0x4000, script)
                          .build();
  const struct {
    Polarity polarity;
    const char* planes;
  } cases[] = {{Polarity::kNormal, "CC 33"}, {Polarity::kInverted, "33 CC"}};
  for (const auto& c : cases) {
    // The two polarities give the same bytes except the last two, which change places.
    const std::string converted_image = hex("11 22 08 01 01 03") + hex(c.planes);
    // Offsets follow from the lengths: the empty kind 13 record takes 2 bytes, each converted
    // image 2 + 8, the effect 2 + 0x18; the kind 12 record keeps 7 of the 8 bytes given, and entry
    // 5 repeats the image that entry 1 names.
    std::string records = hex("00 00") +                                                          // 0x4000
                          hex("08 00") + converted_image +                                        // 0x4002
                          hex("18 00 01 02 02 01 05 06 10 11 12 13 14 20 21 22 23 24") + converted_image +  // 0x400C
                          hex("07 00 01 09 02 AA BB CC DD") +                                     // 0x4026
                          hex("17 00") + character_body +                                         // 0x402F
                          hex("08 00") + converted_image +                                        // 0x4048
                          hex("1D 00") + script;                                                  // 0x4052
    std::string linear = convert(paged, c.polarity);
    // 0x4052 plus the prefix and the 0x1D-byte script ends at 0x4071.
    ASSERT_EQ(linear.size(), 0x4071u);
    EXPECT_BYTES_EQ(paged.substr(0, 0x2000), linear.substr(0, 0x2000));
    // Seven entries of 3 bytes each, then 0x2000 - 21 zero bytes; the 0xEE placed at 0x3000 is not
    // carried over.
    EXPECT_BYTES_EQ(hex("00 40 00 02 40 00 0C 40 00 26 40 00 2F 40 00 48 40 00 52 40 00") +
                        std::string(0x2000 - 21, '\0'),
                    linear.substr(0x2000, 0x2000));
    EXPECT_BYTES_EQ(records, linear.substr(0x4000));
  }
}

TEST(ConvertLibrary, AddressEntriesAreAbsolute24BitOffsets) {
  // A 255 x 114 map (58,158 bytes), a chain of 3 bytes and eight empty records
  // bring the next record to 0x12345.
  std::string map(18, '\0');
  // Bytes 16 and 17 hold the map's 255 x 114 size; 2 x 255 x 114 = 58,140 cell bytes follow.
  map[16] = static_cast<char>(255);
  map[17] = 114;
  map += std::string(2u * 255 * 114, '\x4D');
  LibraryBuilder builder;
  // The map record ends at 0x4000 + 2 + 58,158 = 0x12330, the three-byte chain at 0x12335, and
  // eight 2-byte empty records of kind 200 at 0x12345, where the address entry of index 10 points.
  builder.add(2, 0, 1, map).add(12, 0, 2, hex("01 00 00"));
  for (std::uint8_t id = 3; id <= 11; ++id) builder.add_entry(200, 0, id, {0, 0});
  std::string linear = convert(builder.build());
  EXPECT_BYTES_EQ(hex("45 23 01"), linear.substr(0x2000 + 3 * 10, 3));
  EXPECT_BYTES_EQ(hex("00 00"), linear.substr(0x12345));
  EXPECT_EQ(linear.size(), 0x12347u);
}

TEST(ConvertLibrary, LargestIndexIsAccepted) {
  LibraryBuilder builder;
  // 2,725 empty records of 2 bytes: the last starts at 0x4000 + 5,448 = 0x5548.
  for (std::size_t i = 0; i < 2725; ++i) builder.add_entry(0, 0, 0, {0, 0});
  std::string linear = convert(builder.build());
  EXPECT_EQ(linear.size(), 0x4000u + 2 * 2725);
  EXPECT_BYTES_EQ(hex("48 55 00"), linear.substr(0x2000 + 3 * 2724, 3));  // 0x4000 + 2 * 2724
}

TEST(ConvertLibrary, LongestRecordIsAccepted) {
  // This script gives a body of exactly 65,535 bytes, hence the prefix FF FF; the argument 65,512
  // in the refusals below is refused.
  std::string linear = convert(LibraryBuilder().add(1, 0, 1, script_resource(0, 1, 65511)).build());
  EXPECT_EQ(linear.size(), 0x4000u + 2 + 65535);
  EXPECT_BYTES_EQ(hex("FF FF 00 01"), linear.substr(0x4000, 4));
}

TEST(ConvertLibrary, RefusesWhatTheLinearLayoutCannotHold) {
  std::string unknown_character(48, '\0');
  unknown_character[0] = 7;
  std::string wide_map(18, '\0');
  wide_map[16] = static_cast<char>(181);
  // 18 + 2 x 181 x 181 = 65,540 bytes, five past the record limit.
  wide_map[17] = static_cast<char>(181);  // 65,540 bytes
  wide_map.resize(18 + 2 * 181 * 181);
  LibraryBuilder too_many;
  for (std::size_t i = 0; i < 2726; ++i) too_many.add_entry(0, 0, 0, {0, 0});
  const struct {
    const char* name;
    std::string paged;
    int entry;  // -1: the refusal names no entry
  } cases[] = {
      {"shorter than the head", std::string(0x1FFF, '\0'), -1},
      {"more than 2,725 entries", too_many.build(), -1},
      {"address table past the end", LibraryBuilder().add_entry(0, 0, 0, {0, 0}).build().substr(0, 0x2002), 0},
      {"start past the end", LibraryBuilder().add(0, 0, 0, "").add_entry(4, 0, 1, {2, 0}).min_size(0x4100).build(), 1},
      {"image start past the end", LibraryBuilder().add_entry(8, 0, 1, {2, 0}).min_size(0x8000).build(), 0},
      {"effect start past the end", LibraryBuilder().add_entry(5, 0, 1, {2, 0}).min_size(0x8000).build(), 0},
      {"body past the end", LibraryBuilder().add(6, 0, 1, std::string(133, 'i')).build(), 0},
      {"pixels past the end", LibraryBuilder().add(9, 0, 1, image_resource(8, 2, 1, 1, hex("A5"))).build(), 0},
      {"character of unknown size", LibraryBuilder().add(2, 0, 1, std::string(18, '\0')).add(3, 0, 2, unknown_character).build(), 1},
      {"script longer than 65,535", LibraryBuilder().add(1, 0, 1, script_resource(0, 1, 65512)).build(), 0},
      {"map longer than 65,535", LibraryBuilder().add(2, 0, 1, wide_map).build(), 0},
      {"image longer than 65,535",
       LibraryBuilder().add(10, 0, 1, image_resource(255, 255, 3, 2, std::string(64u * 255 * 3, '\x5A'))).build(), 0},
      {"effect longer than 65,535",
       LibraryBuilder()
           .add(5, 0, 1, effect_resource("", std::vector<std::string>(5, image_resource(255, 255, 1, 1, std::string(32u * 255, 'p')))))
           .build(),
       0},
  };
  for (const auto& c : cases) {
    // linear is preset so that any write to it during a refusal shows.
    std::string linear = "untouched", error;
    EXPECT_FALSE(convert_library(c.paged, Polarity::kNormal, &linear, &error)) << c.name;
    EXPECT_EQ(linear, "untouched") << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // Refusals of the whole file come before any entry is read and name none.
    if (c.entry >= 0) {
      EXPECT_NE(error.find(names_entry(static_cast<std::size_t>(c.entry))), std::string::npos) << c.name;
    }
  }
}

TEST(ConvertLibrary, RefusesAnOutputPast16MiB) {
  // One 255 x 128 map (65,298 bytes) named by many entries: 256 records end
  // below 16 MiB, the 257th passes it.
  std::string map(18, '\0');
  // 255 x 128 cells: 18 + 65,280 = 65,298 bytes, a record of 65,300.
  map[16] = static_cast<char>(255);
  map[17] = static_cast<char>(128);
  map.resize(18 + 2 * 255 * 128, 'm');
  LibraryBuilder builder;
  builder.add(2, 0, 0, map);
  // The further entries name the same body, so each adds another 65,300 bytes of output without
  // growing the input.
  for (int i = 1; i < 256; ++i) builder.add_entry(2, 0, 0, {1, 0});
  std::string linear, error;
  ASSERT_TRUE(convert_library(builder.build(), Polarity::kNormal, &linear, &error)) << error;
  // 256 records end at 16,733,184, below 16,777,216; the 257th would end at 16,798,484.
  EXPECT_EQ(linear.size(), 0x4000u + 256 * 65300);
  builder.add_entry(2, 0, 0, {1, 0});
  EXPECT_FALSE(convert_library(builder.build(), Polarity::kNormal, &linear, &error));
  // The refusal starts with the name of entry 256, the first that does not fit.
  EXPECT_EQ(error.rfind(names_entry(256), 0), 0u);
}

TEST(WriteLinearLibrary, PlannedOffsetsAndPiecesThroughTheSink) {
  // Twenty maps of 100 x 100 cells (20,018 bytes): the output goes out in several pieces.
  std::string map(18, '\0');
  map[16] = 100;
  map[17] = 100;
  // 18 + 20,000 = 20,018 bytes, a record of 20,020; twenty of them after 0x4000 give 416,784
  // bytes.
  map += counting_bytes(20000);
  LibraryBuilder builder;
  for (std::uint8_t id = 0; id < 20; ++id) builder.add(2, 0, id, map);
  const std::string paged = builder.build();
  LinearPlan plan;
  std::string error;
  ASSERT_TRUE(plan_linear_library(paged, &plan, &error)) << error;
  EXPECT_EQ(plan.entries.size(), 20u);
  EXPECT_EQ(plan.record_lengths.front(), 20018u);
  EXPECT_EQ(plan.output_size, 0x4000u + 20 * 20020);

  std::string joined;
  int pieces = 0;
  auto sink = [&](std::string_view piece, std::string*) {
    joined.append(piece);
    ++pieces;
    return true;
  };
  ASSERT_TRUE(write_linear_library(paged, plan, Polarity::kNormal, sink, &error)) << error;
  // The first piece is sent after 13 records, at 0x4000 + 13 x 20,020 = 276,644 bytes, the first
  // size past 256 KiB; the last 7 records follow in a second piece.
  EXPECT_GT(pieces, 1);
  EXPECT_EQ(joined.size(), plan.output_size);
  EXPECT_BYTES_EQ(hex("00 40 00 34 8E 00"), joined.substr(0x2000, 6));  // 0x4000 + 20,020
  // The last record: the prefix 0x4E32 = 20,018, then the map.
  EXPECT_BYTES_EQ(hex("32 4E") + map, joined.substr(0x4000 + 19 * 20020));

  auto refusing = [](std::string_view, std::string* sink_error) {
    *sink_error = "full";
    return false;
  };
  // A refusing sink stops the write at its first piece, and its error is passed on unchanged.
  EXPECT_FALSE(write_linear_library(paged, plan, Polarity::kNormal, refusing, &error));
  EXPECT_EQ(error, "full");
}

}  // namespace
}  // namespace zadkit::libconvert

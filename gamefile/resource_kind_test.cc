/*
 * Checks the kind table, the default file names, each size rule on hand-built first bytes, and
 * read_body's refusals at the library's end. The body helper makes a zero-filled buffer with
 * chosen bytes set, so each case shows exactly which bytes a rule reads.
 */
#include "gamefile/resource_kind.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {

using zadkit::testing::hex;

// A body of `size` zero bytes with the given bytes set.
std::string body(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint8_t>> bytes) {
  std::string b(size, '\0');
  // Positions must lie below size; the cases keep to that.
  for (auto [at, value] : bytes) b[at] = static_cast<char>(value);
  return b;
}

TEST(ResourceKinds, ExtensionsAndCaptionsInKindOrder) {
  const char* extensions[] = {".gut", ".map", ".ars", ".mrs", ".srs", ".grs",
                              ".til", ".acp", ".gdp", ".ggj", ".pic", ".mlr"};
  for (unsigned kind = 1; kind <= 12; ++kind) {
    ASSERT_NE(find_kind(kind), nullptr);
    EXPECT_EQ(find_kind(kind)->kind, kind);
    EXPECT_EQ(find_kind(kind)->extension, extensions[kind - 1]);
    // Which kinds are pictures, effects or sized is a static_assert beside the table.
    EXPECT_NE(is_image_kind(kind), has_size_rule(kind) || kind == kEffectKind) << kind;
  }
  // Edges just outside 1 to 12, and the top of the byte range.
  for (unsigned kind : {0u, 13u, 255u}) {
    EXPECT_EQ(find_kind(kind), nullptr);
    EXPECT_EQ(kind_caption(kind), "");
    EXPECT_FALSE(has_size_rule(kind));
  }
  EXPECT_BYTES_EQ(hex("BE E7 C7 E9 BD C5 B1 BE"), kind_caption(1));   // "剧情脚本"
  EXPECT_BYTES_EQ(hex("54 49 4C 45 D7 CA D4 B4"), kind_caption(7));   // "TILE资源"
  EXPECT_BYTES_EQ(hex("20 C1 B4 D7 CA D4 B4"), kind_caption(12));     // " 链资源", leading blank
}

TEST(ResourceKinds, DefaultResourceFileNames) {
  // Type comes before id, both in decimal without padding.
  EXPECT_EQ(resource_file_name(3, 3, 12), "3-12.ars");
  EXPECT_EQ(resource_file_name(3, 1, 2), "1-2.ars");
  EXPECT_EQ(resource_file_name(1, 0, 255), "0-255.gut");
  EXPECT_EQ(resource_file_name(12, 10, 1), "10-1.mlr");
}

// Extra bytes set outside the read positions, such as byte 15 or 18 for maps and bytes 0 and 23
// for scripts, must not change the size. Cases one byte short of what a rule reads give
// kTruncated.
TEST(ResourceSize, RulesOverTheFirstBytes) {
  struct Case {
    unsigned kind;
    std::string bytes;
    SizeStatus status;
    std::uint32_t size;
  } cases[] = {
      {1, body(26, {{24, 0x0A}, {25, 0x01}}), SizeStatus::kSized, 290},
      {1, body(26, {{24, 0xFF}, {25, 0xFF}, {0, 9}, {23, 9}}), SizeStatus::kSized, 65559},
      {1, body(25, {}), SizeStatus::kTruncated, 0},
      {2, body(18, {{16, 20}, {17, 15}, {15, 99}}), SizeStatus::kSized, 618},
      {2, body(19, {{16, 20}, {17, 15}, {18, 99}}), SizeStatus::kSized, 618},
      {2, body(18, {{16, 0}, {17, 200}}), SizeStatus::kSized, 18},
      {2, body(18, {{16, 255}, {17, 255}}), SizeStatus::kSized, 130068},
      {2, body(17, {}), SizeStatus::kTruncated, 0},
      {3, body(1, {{0, 1}}), SizeStatus::kSized, 58},
      {3, body(1, {{0, 2}}), SizeStatus::kSized, 23},
      {3, body(1, {{0, 3}}), SizeStatus::kSized, 48},
      {3, body(1, {{0, 4}}), SizeStatus::kSized, 23},
      {3, body(1, {{0, 0}}), SizeStatus::kUnknownCharacterKind, 0},
      {3, body(1, {{0, 5}}), SizeStatus::kUnknownCharacterKind, 0},
      {3, "", SizeStatus::kTruncated, 0},
      {4, "", SizeStatus::kSized, 128},
      {6, body(3, {{0, 0xFF}}), SizeStatus::kSized, 134},
      {12, body(3, {{0, 1}, {2, 200}}), SizeStatus::kSized, 403},
      {12, body(3, {{0, 2}, {2, 200}}), SizeStatus::kSized, 4004},
      {12, body(3, {{0, 0}, {2, 255}}), SizeStatus::kSized, 5104},
      {12, body(3, {{0, 1}, {2, 0}}), SizeStatus::kSized, 3},
      {12, body(2, {{0, 1}}), SizeStatus::kTruncated, 0},
      {5, body(30, {}), SizeStatus::kNoRule, 0},
      {7, body(30, {}), SizeStatus::kNoRule, 0},
      {11, body(30, {}), SizeStatus::kNoRule, 0},
      {0, body(30, {}), SizeStatus::kNoRule, 0},
      {13, body(30, {}), SizeStatus::kNoRule, 0},
      {255, body(30, {}), SizeStatus::kNoRule, 0},
  };
  for (const auto& c : cases) {
    ResourceSize size = resource_size(c.kind, c.bytes);
    EXPECT_EQ(size.status, c.status) << "kind " << c.kind << " bytes " << c.bytes.size();
    EXPECT_EQ(size.bytes, c.size) << "kind " << c.kind << " bytes " << c.bytes.size();
  }
}

TEST(ReadBody, BodyMustLieWithinTheLibrary) {
  // 128 bytes at offset 100 of a 228-byte library, with marked first and last bytes to show that
  // the body is the exact slice.
  std::string library = std::string(100, '\0') + body(128, {{0, 0xAB}, {127, 0xCD}});
  BodyResult magic = read_body(library, 4, 100);
  ASSERT_TRUE(magic.ok()) << magic.error;
  EXPECT_EQ(magic.body.size(), 128u);
  EXPECT_EQ(magic.body.front(), '\xAB');
  EXPECT_EQ(magic.body.back(), '\xCD');

  using Outcome = BodyResult::Outcome;
  EXPECT_EQ(read_body(library, 4, 101).outcome, Outcome::kBodyPastEnd);   // one byte short
  EXPECT_EQ(read_body(library, 4, 228).outcome, Outcome::kStartPastEnd);  // start at the end
  EXPECT_EQ(read_body(library, 6, 100).outcome, Outcome::kBodyPastEnd);   // 134 bytes do not fit
  // Kind 7 is a picture, refused before any of its bytes are read.
  EXPECT_EQ(read_body(library, 7, 100).outcome, Outcome::kNoSizeRule);
  // From 210 only 18 bytes remain, short of the 26 a script needs to read its size.
  EXPECT_EQ(read_body(library, 1, 210).outcome, Outcome::kHeadPastEnd);   // size bytes past the end
  std::string character = body(48, {{0, 9}});
  // A kind 3 body whose byte 0 is 9, outside 1 to 4.
  BodyResult unknown = read_body(character, 3, 0);
  // size keeps the status from resource_size even when the read is refused.
  EXPECT_EQ(unknown.size.status, SizeStatus::kUnknownCharacterKind);
  // "角色资源的第 0 字节是 9"
  EXPECT_EQ(unknown.error.rfind(hex("BD C7 C9 AB D7 CA D4 B4 B5 C4 B5 DA 20 30 20 D7 D6 BD DA CA C7 20 39"), 0), 0u);
}

}  // namespace
}  // namespace zadkit::gamefile

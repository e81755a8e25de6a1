/*
 * Checks the stamping of compiled scripts at three levels: the bare 24-byte header, the lenient
 * reading of type and index arguments, and whole stamphead runs on files in a temporary folder.
 * The header cases fix the byte layout: type, index, then the 22-byte description field. The
 * file-level cases check the written output byte for byte. They also check that an output reaching
 * the input by any path is refused and leaves the input unchanged.
 */
#include "script/stamp.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/testing.h"

namespace zadkit::script {
namespace {

using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// stamp_script copies the image after the header byte for byte, so the expected output is the
// header followed by exactly these bytes.
const std::string kImage = hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00");
// stamphead run by hand: its output is a name the user gave.
constexpr platform::TargetName kByHand = platform::TargetName::kNamedByUser;

TEST(StampScript, PutsTheHeaderInFrontOfTheImage) {
  // 2 bytes of type and index, 8 description bytes and 14 zero bytes make the 24-byte header.
  EXPECT_BYTES_EQ(hex("01 01 D3 CE CF B7 BF AA CA BC 00 00 00 00 00 00 00 00 00 00 00 00 00 00") + kImage,
                  stamp_script(1, 1, hex("D3 CE CF B7 BF AA CA BC"), kImage));
}

// A 30-byte description keeps 21 bytes; one of exactly 21 bytes still ends in one 0 byte; 20 'a'
// plus a two-byte character is 22 bytes, so the character's first byte is the 21st and its second
// is cut.
TEST(ScriptHeader, CutsTheDescriptionAfter21Bytes) {
  struct Case {
    std::string description;
    std::string field;  // the 22 bytes at offset 2
  } cases[] = {
      // 启动脚本
      {hex("C6 F4 B6 AF BD C5 B1 BE"), hex("C6 F4 B6 AF BD C5 B1 BE 00 00 00 00 00 00 00 00 00 00 00 00 00 00")},
      {"", std::string(22, '\0')},
      {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstu" + std::string(1, '\0')},
      {"abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu" + std::string(1, '\0')},
      // ten GBK characters, then one whose first byte is the 21st: that byte alone stays.
      {"aaaaaaaaaaaaaaaaaaaa" + hex("C6 F4"), "aaaaaaaaaaaaaaaaaaaa" + hex("C6 00")},
  };
  for (const auto& c : cases) {
    std::string header = script_header(7, 200, c.description);
    ASSERT_EQ(header.size(), kScriptHeaderBytes);
    // Type 7 is stored as 07 and index 200 as C8.
    EXPECT_BYTES_EQ(hex("07 C8") + c.field, header);
  }
}

// Worked values: "300" keeps 300 mod 256 = 44; "-1" keeps the low byte 255; "99999999999"
// saturates to 2147483647, low byte FF, and its negative to -2147483648, low byte 00; "0x10" stops
// at the x after reading 0; "- 5" has no digit right after its sign.
TEST(HeaderNumber, ReadsLenientlyAndKeepsTheLowByte) {
  struct Case {
    const char* argument;
    uint8_t value;
  } cases[] = {{"1", 1},     {"255", 255}, {"256", 0},   {"300", 44},     {"-1", 255},          {"abc", 0},
               {"", 0},      {" \t7", 7},  {"+3", 3},    {"12abc", 12},   {"99999999999", 0xFF}, {"-99999999999", 0},
               {"- 5", 0},   {"0x10", 0}};
  for (const auto& c : cases) EXPECT_EQ(header_number(c.argument), c.value) << c.argument;
}

TEST(StampHeader, WritesTheStampedScript) {
  TempDir dir;
  write_file(dir / "in.gut", kImage);
  StampOutcome outcome =
      stamp_header({(dir / "in.gut").string(), (dir / "out.gut").string(), "2", "-1", "\xE6\xB8\xB8\xE6\x88\x8F"},
                   kByHand);
  EXPECT_EQ(outcome.outcome, StampOutcome::Outcome::kStamped);
  // Index "-1" is stored as FF; the six UTF-8 description bytes become four GBK bytes, then 18
  // zero bytes fill the field.
  EXPECT_BYTES_EQ(hex("02 FF D3 CE CF B7") + std::string(18, '\0') + kImage, read_file(dir / "out.gut"));

  write_file(dir / "empty.gut", "");
  outcome = stamp_header({(dir / "empty.gut").string(), (dir / "out.gut").string(), "1", "1", ""}, kByHand);
  EXPECT_EQ(outcome.outcome, StampOutcome::Outcome::kStamped);
  // An empty input still yields a whole header and nothing after it.
  EXPECT_BYTES_EQ(hex("01 01") + std::string(22, '\0'), read_file(dir / "out.gut"));
}

TEST(StampHeader, RefusesAnOutputThatIsTheInput) {
  TempDir dir;
  write_file(dir / "a.gut", kImage);
  std::filesystem::create_hard_link(dir / "a.gut", dir / "b.gut");
  std::filesystem::create_symlink(dir / "a.gut", dir / "c.gut");
  const std::string input = (dir / "a.gut").string();
  // The same file under four names: the input's own path, the same path through ".", a hard link
  // and a symbolic link.
  for (const std::string& output : {input, (dir / "." / "a.gut").string(), (dir / "b.gut").string(),
                                    (dir / "c.gut").string()}) {
    StampOutcome outcome = stamp_header({input, output, "1", "1", "x"}, kByHand);
    EXPECT_EQ(outcome.outcome, StampOutcome::Outcome::kOutputIsInput);
    // A refused run must not have touched the input.
    EXPECT_BYTES_EQ(kImage, read_file(dir / "a.gut"));
  }
}

}  // namespace
}  // namespace zadkit::script

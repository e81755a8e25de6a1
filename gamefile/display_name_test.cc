#include "gamefile/display_name.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// 36 bytes before the name field, the 8-byte field, byte 44, then the
// compensation area `tail`.
std::string package(std::string_view field, std::string_view tail) {
  return hex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F"
             "20 21 22 23") +
         std::string(field) + hex("77") + std::string(tail);
}

unsigned long long byte_sum(const std::string& bytes) {
  unsigned long long sum = 0;
  for (char c : bytes) sum += static_cast<unsigned char>(c);
  return sum;
}

TEST(DisplayName, AddsADeficitFromOffset45On) {
  // Field of eight "A" (sum 520), new name "AB" (131): 389 goes to the area.
  std::string bytes = package(hex("41 41 41 41 41 41 41 41"), hex("10 20 30"));
  unsigned long long before = byte_sum(bytes);
  EXPECT_EQ(rewrite_display_name(bytes, "AB"), DisplayNameOutcome::kCompensated);
  EXPECT_BYTES_EQ(package(hex("41 42 00 00 00 00 00 00"), hex("FF B6 30")), bytes);
  EXPECT_EQ(byte_sum(bytes), before);
}

TEST(DisplayName, TakesAnExcessFromOffset45On) {
  // Field of zeros, new name BA C3 (381): bytes 45 and 46 give all, 47 the rest.
  std::string bytes = package(std::string(8, '\0'), hex("64 C8 80 09"));
  unsigned long long before = byte_sum(bytes);
  EXPECT_EQ(rewrite_display_name(bytes, hex("BA C3")), DisplayNameOutcome::kCompensated);
  EXPECT_BYTES_EQ(package(hex("BA C3 00 00 00 00 00 00"), hex("00 00 2F 09")), bytes);
  EXPECT_EQ(byte_sum(bytes), before);
}

TEST(DisplayName, EqualSumsChangeOnlyTheField) {
  std::string bytes = package(hex("42 41 00 00 00 00 00 00"), hex("10"));
  EXPECT_EQ(rewrite_display_name(bytes, "AB"), DisplayNameOutcome::kEqualSums);
  EXPECT_BYTES_EQ(package(hex("41 42 00 00 00 00 00 00"), hex("10")), bytes);

  // Eight bytes fill the field without a terminator; an empty name clears it.
  bytes = package(std::string(8, '\0'), hex("FF FF FF FF FF FF FF FF FF"));
  EXPECT_EQ(rewrite_display_name(bytes, "ABCDEFGH"), DisplayNameOutcome::kCompensated);
  EXPECT_EQ(bytes.substr(36, 9), "ABCDEFGH\x77");
  EXPECT_EQ(rewrite_display_name(bytes, ""), DisplayNameOutcome::kCompensated);
  EXPECT_BYTES_EQ(package(std::string(8, '\0'), hex("FF FF FF FF FF FF FF FF FF")), bytes);
}

TEST(DisplayName, RefusesWhatCannotBeDoneAndChangesNothing) {
  struct Case {
    std::string bytes;
    std::string name;
    DisplayNameOutcome outcome;
  } cases[] = {
      // Every byte from 45 on at 255: a deficit has nowhere to go.
      {package("AAAAAAAA", hex("FF FF")), "A", DisplayNameOutcome::kCannotAbsorb},
      // Every byte at 0, or no byte at all: an excess cannot be taken.
      {package(std::string(8, '\0'), hex("00 00")), "A", DisplayNameOutcome::kCannotAbsorb},
      {package(std::string(8, '\0'), ""), "A", DisplayNameOutcome::kCannotAbsorb},
      // Just enough room is enough.
      {package(std::string(8, '\0'), hex("20 21")), "A", DisplayNameOutcome::kCompensated},
      {std::string(43, '\0'), "A", DisplayNameOutcome::kTooShort},
      {package("", ""), "123456789", DisplayNameOutcome::kNameTooLong},
  };
  for (auto& c : cases) {
    std::string bytes = c.bytes;
    EXPECT_EQ(rewrite_display_name(bytes, c.name), c.outcome) << c.name;
    if (c.outcome != DisplayNameOutcome::kCompensated) {
      EXPECT_EQ(bytes, c.bytes) << c.name;
    }
  }
}

TEST(DisplayName, ReplacesTheFileWholeOrLeavesIt) {
  TempDir dir;
  std::string original = package(hex("41 41 41 41 41 41 41 41"), hex("10 20 30"));
  write_file(dir / "a.bda", original);
  auto result = write_display_name(dir / "a.bda", "AB");
  EXPECT_EQ(result.status, DisplayNameFileResult::Status::kWritten);
  EXPECT_BYTES_EQ(package(hex("41 42 00 00 00 00 00 00"), hex("FF B6 30")), read_file(dir / "a.bda"));

  write_file(dir / "full.bda", package("AAAAAAAA", hex("FF")));
  result = write_display_name(dir / "full.bda", "");
  EXPECT_EQ(result.status, DisplayNameFileResult::Status::kRefused);
  EXPECT_EQ(result.outcome, DisplayNameOutcome::kCannotAbsorb);
  EXPECT_EQ(read_file(dir / "full.bda"), package("AAAAAAAA", hex("FF")));

  // A package the user made read-only, and a FIFO, are refused before they are
  // read; one past the bound of whole-file reads is not read. Each failure
  // names the file and why.
  write_file(dir / "read-only.bda", original);
  std::filesystem::permissions(dir / "read-only.bda", std::filesystem::perms::owner_read);
  ASSERT_EQ(mkfifo((dir / "fifo.bda").c_str(), 0600), 0);
  write_file(dir / "huge.bda", "");
  std::filesystem::resize_file(dir / "huge.bda", (64u << 20) + 1);  // sparse
  struct Case {
    std::filesystem::path package;
    std::string error;
  } cases[] = {
      {dir / "none.bda", (dir / "none.bda").string() + ": No such file or directory"},
      {dir.path(), dir.path().string() + ": Is a directory"},
      {dir / "read-only.bda", (dir / "read-only.bda").string() + ": Permission denied"},
      {dir / "fifo.bda", (dir / "fifo.bda").string() + ": " + hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE")},  // 不是普通文件
      // 文件太大(超过 64 MiB)
      {dir / "huge.bda", (dir / "huge.bda").string() + ": " + hex("CE C4 BC FE CC AB B4 F3 28 B3 AC B9 FD 20") + "64 MiB)"},
  };
  for (const Case& c : cases) {
    result = write_display_name(c.package, "AB");
    EXPECT_EQ(result.status, DisplayNameFileResult::Status::kCannotOpen) << c.error;
    EXPECT_BYTES_EQ(c.error, result.error);
  }
  EXPECT_EQ(read_file(dir / "read-only.bda"), original);
  EXPECT_EQ(std::filesystem::file_size(dir / "huge.bda"), (64u << 20) + 1);
  // Nothing is left beside the packages.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5);
}

}  // namespace
}  // namespace zadkit::gamefile

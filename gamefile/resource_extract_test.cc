/*
 * Checks extract_resource against libraries built in memory. Bodies must be sized by their kind's
 * rule and copied byte for byte. The tests also check what remains of the output when extraction
 * stops after opening it. Finally they check the system error numbers reported when the library
 * cannot be read or the output cannot be written.
 */
#include "gamefile/resource_extract.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {
using testing::LibraryBuilder;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
using Outcome = ExtractResult::Outcome;

TEST(ExtractResource, WritesTheFirstMatchingBodySizedByItsKind) {
  TempDir dir;
  // Bytes 16 and 17 are 2 and 3, so the map rule gives 18 + 2 * 2 * 3 = 30 bytes: the 18 header
  // bytes and the 12 bytes of 0x44, without the trailing after.
  std::string map = hex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 02 03") + std::string(12, '\x44');
  // The kind 3 body starts with sub-kind 2, sized 23: the 02 byte and 22 bytes of 0x66. The later
  // entry with the same kind, type and id is never reached, since the first match wins.
  write_file(dir / "g.lib", LibraryBuilder()
                                .add(3, 1, 2, hex("02") + std::string(22, '\x66') + "after")
                                .add(2, 5, 6, map + "after")
                                .add(2, 5, 6, "a later twin")
                                .build());
  struct Case {
    std::uint8_t kind, type, id;
    std::string body;
  } cases[] = {{3, 1, 2, hex("02") + std::string(22, '\x66')}, {2, 5, 6, map}};
  for (const auto& c : cases) {
    ExtractResult result = extract_resource(dir / "g.lib", c.kind, c.type, c.id, dir / "out");
    EXPECT_EQ(result.outcome, Outcome::kDone);
    EXPECT_EQ(result.bytes, c.body.size());
    EXPECT_BYTES_EQ(c.body, read_file(dir / "out"));
  }
}

// An extraction that stops once the output is open leaves a new output
// created and empty, and an output that was there as it was.
TEST(ExtractResource, StopsWithANewOutputEmptyAndAnOldOneAsItWas) {
  TempDir dir;
  // One entry for each way to stop: a picture kind, a character with an unknown sub-kind and a
  // script cut to 100 bytes. A fourth case looks up kind 4 id 9, which no entry has.
  write_file(dir / "g.lib", LibraryBuilder()
                                .add(7, 0, 1, testing::image_resource(8, 1, 1, 1, hex("A5")))
                                .add(3, 0, 2, hex("09 00"))
                                .add(1, 0, 3, testing::script_resource(0, 3, 500).substr(0, 100))
                                .build());
  struct Case {
    std::uint8_t kind, id;
    Outcome outcome;
  } cases[] = {{7, 1, Outcome::kUnsupportedKind},
               {3, 2, Outcome::kUnreadableBody},  // character sub-kind 9: no size
               {1, 3, Outcome::kUnreadableBody},  // body past the end of the library
               {4, 9, Outcome::kNotFound}};
  for (const auto& c : cases) {
    // Each case runs both with no output and over an old one.
    for (const bool existed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << int(c.kind) << (existed ? " over an old output" : " new output"));
      std::filesystem::remove(dir / "out");
      if (existed) write_file(dir / "out", "old");
      ExtractResult result = extract_resource(dir / "g.lib", c.kind, 0, c.id, dir / "out");
      EXPECT_EQ(result.outcome, c.outcome);
      EXPECT_EQ(read_file(dir / "out"), existed ? "old" : "");
      EXPECT_TRUE(std::filesystem::exists(dir / "out"));
      if (c.outcome == Outcome::kUnreadableBody) {
        EXPECT_FALSE(result.error.empty());
      }
    }
  }
  // No temporary file of the writer stays next to the output.
  EXPECT_EQ(zadkit::testing::names_in(dir.path()), (std::vector<std::string>{"g.lib", "out"}));
}

TEST(ExtractResource, ReportsTheSystemErrorNumber) {
  TempDir dir;
  ExtractResult missing = extract_resource(dir / "none.lib", 1, 0, 1, dir / "out");
  EXPECT_EQ(missing.outcome, Outcome::kCannotReadLibrary);
  EXPECT_EQ(missing.error_number, ENOENT);
  // The library is read before the output is opened, so a failed read creates no output.
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));

  write_file(dir / "g.lib", LibraryBuilder().add(4, 0, 1, std::string(128, 'm')).build());
  ExtractResult unwritable = extract_resource(dir / "g.lib", 4, 0, 1, dir / "no-folder" / "out");
  EXPECT_EQ(unwritable.outcome, Outcome::kCannotWriteOutput);
  EXPECT_EQ(unwritable.error_number, ENOENT);
  // A folder given as the library is refused with EISDIR.
  EXPECT_EQ(extract_resource(dir.path(), 4, 0, 1, dir / "out").error_number, EISDIR);
  // A device is no library: refused, never read on.
  EXPECT_EQ(extract_resource("/dev/zero", 4, 0, 1, dir / "out").error_number, EINVAL);
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

}  // namespace
}  // namespace zadkit::gamefile

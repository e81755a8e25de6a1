/*
 * Checks the layout reading and the cut against libraries built by LibraryBuilder and game files
 * of chosen lengths: extract_library_part at the 0x48000 boundary and with paths that cannot be
 * read or written, library_part in memory, find_resource for the first match, the rounded entry
 * count and damaged tables, walk_entries in order and on failure, and the GBK text of
 * describe_entry.
 */
#include "gamefile/game_library.h"

#include <gtest/gtest.h>

#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {

using testing::Address;
using testing::LibraryBuilder;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
using Outcome = CutResult::Outcome;

// The first two rows sit exactly on the boundary, so the game file is too short: a new target is
// created empty, an earlier one keeps its three bytes. A 10-byte part replaces a longer earlier
// target completely.
TEST(ExtractLibraryPart, CutsFromTheLibraryOffsetOnwards) {
  struct Case {
    std::size_t game_size;
    const char* earlier_target;  // nullptr: no target yet
    Outcome outcome;
    std::size_t target_size;
  } cases[] = {
      {0x48000, nullptr, Outcome::kGameFileTooShort, 0},    // created, left empty
      {0x48000, "old", Outcome::kGameFileTooShort, 3},      // left as it was
      {0x48001, nullptr, Outcome::kDone, 1},
      {0x48000 + 10, "a much longer earlier target", Outcome::kDone, 10},
      {100, nullptr, Outcome::kGameFileTooShort, 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string game = testing::counting_bytes(c.game_size, 7);
    write_file(dir / "g.gam", game);
    if (c.earlier_target) write_file(dir / "g.lib", c.earlier_target);
    CutResult result = extract_library_part(dir / "g.gam", dir / "g.lib");
    EXPECT_EQ(result.outcome, c.outcome) << c.game_size;
    // The target exists in every row, the too-short ones included.
    ASSERT_TRUE(std::filesystem::exists(dir / "g.lib")) << c.game_size;
    std::string target = read_file(dir / "g.lib");
    EXPECT_EQ(target.size(), c.target_size) << c.game_size;
    if (c.outcome == Outcome::kDone) {
      EXPECT_EQ(target, game.substr(kLibraryOffset));
    } else if (c.earlier_target) {
      EXPECT_EQ(target, c.earlier_target);
    }
  }
}

// Each failure names the file and the system's reason.
TEST(ExtractLibraryPart, ReportsFilesThatCannotBeOpenedOrWritten) {
  TempDir dir;
  // This game file has a five-byte library part, so only the paths chosen below can make a case
  // fail.
  write_file(dir / "g.gam", std::string(kLibraryOffset + 5, 'x'));
  struct Case {
    std::filesystem::path game, target;
    Outcome outcome;
    std::string error;
  } cases[] = {
      {dir / "none.gam", dir / "g.lib", Outcome::kCannotOpenGameFile,
       (dir / "none.gam").string() + ": No such file or directory"},
      {dir.path(), dir / "g.lib", Outcome::kCannotOpenGameFile, dir.path().string() + ": Is a directory"},
      {dir / "g.gam", dir / "no-folder" / "g.lib", Outcome::kCannotWriteTarget,
       (dir / "no-folder" / "g.lib").string() + ": No such file or directory"},
      {dir / "g.gam", dir.path(), Outcome::kCannotWriteTarget, dir.path().string() + ": Is a directory"},
  };
  for (const Case& c : cases) {
    CutResult result = extract_library_part(c.game, c.target);
    EXPECT_EQ(result.outcome, c.outcome) << c.error;
    EXPECT_BYTES_EQ(c.error, result.error);
  }
  // Nothing but the game file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(LibraryPart, InMemory) {
  // Exactly kLibraryOffset bytes is not longer than the offset, so there is no part.
  EXPECT_FALSE(library_part(std::string(kLibraryOffset, 'a')));
  EXPECT_EQ(library_part(testing::make_game_file("LIB")), "LIB");
}

// start() is page * 0x4000 + offset: {1, 0x0010} gives 0x4010 and {2, 0x1234} gives 0x8000 +
// 0x1234 = 0x9234. Entry 5's address entry lies at 0x2000 + 5 * 3 = 0x200F, the page byte first,
// then the offset with its low byte first.
TEST(FindResource, FirstMatchingEntryWithItsStart) {
  std::string library = LibraryBuilder()
                            .add_entry(3, 1, 2, {0, 0x4000})
                            .add_entry(3, 1, 3, {1, 0x0010})
                            .add_entry(3, 1, 3, {1, 0x0020})  // same name later: never chosen
                            .add_entry(4, 0, 1, {0, 0})       // start inside the head, as it stands
                            .add_entry(1, 2, 3, {0, 0})
                            .add_entry(7, 9, 9, {2, 0x1234})
                            .build();
  // Index entry 5 has its address entry at 0x200F.
  EXPECT_EQ(library.substr(0x200F, 3), hex("02 34 12"));
  struct Case {
    std::uint8_t kind, type, id;
    ResourceLookup::Outcome outcome;
    std::size_t number;
    std::uint32_t start;
  } cases[] = {
      {3, 1, 2, ResourceLookup::Outcome::kFound, 0, 0x4000},
      {3, 1, 3, ResourceLookup::Outcome::kFound, 1, 0x4010},
      {4, 0, 1, ResourceLookup::Outcome::kFound, 3, 0},
      {7, 9, 9, ResourceLookup::Outcome::kFound, 5, 0x9234},
      {3, 2, 1, ResourceLookup::Outcome::kNotFound, 0, 0},  // the bytes must match in their places
      {9, 9, 7, ResourceLookup::Outcome::kNotFound, 0, 0},
  };
  for (const auto& c : cases) {
    ResourceLookup lookup = find_resource(library, c.kind, c.type, c.id);
    EXPECT_EQ(lookup.outcome, c.outcome) << int(c.kind) << " " << int(c.type) << " " << int(c.id);
    if (c.outcome != ResourceLookup::Outcome::kFound) continue;
    EXPECT_EQ(lookup.entry.number, c.number);
    EXPECT_EQ(lookup.entry.start(), c.start);
  }
}

// table_bytes 10 gives 10 / 3 = 3 entries, so ids 1 to 3 are searched and id 4 is not.
TEST(FindResource, EntryCountComesFromTableBytesRoundedDown) {
  // Four entries are written, but table_bytes 10 names three; the fourth is not looked at.
  LibraryBuilder builder;
  for (std::uint8_t id = 1; id <= 4; ++id) builder.add_entry(2, 0, id, {1, id});
  std::string library = builder.table_bytes(10).build();
  EXPECT_EQ(find_resource(library, 2, 0, 3).outcome, ResourceLookup::Outcome::kFound);
  EXPECT_EQ(find_resource(library, 2, 0, 4).outcome, ResourceLookup::Outcome::kNotFound);

  // table_bytes 0 means no entries: the search finds nothing, and the walk succeeds with an empty
  // list rather than failing.
  std::string empty = LibraryBuilder().add_entry(2, 0, 1, {1, 0}).table_bytes(0).build();
  EXPECT_EQ(find_resource(empty, 2, 0, 1).outcome, ResourceLookup::Outcome::kNotFound);
  std::string none;
  ASSERT_TRUE(walk_entries(empty, &none));
  EXPECT_TRUE(walk_entries(empty, &none)->empty());
}

TEST(FindResource, LibraryEndingInsideItsTablesIsDamaged) {
  std::string library = LibraryBuilder().add_entry(2, 0, 1, {1, 0}).add_entry(2, 0, 2, {1, 0}).build();
  // Cut inside the second address entry: the first entry is still found.
  std::string cut = library.substr(0, 0x2004);
  // The cut file is 0x2004 bytes: address entry 0 (0x2000 to 0x2002) is whole, entry 1 (0x2003 to
  // 0x2005) is not.
  EXPECT_EQ(find_resource(cut, 2, 0, 1).outcome, ResourceLookup::Outcome::kFound);
  ResourceLookup damaged = find_resource(cut, 2, 0, 2);
  EXPECT_EQ(damaged.outcome, ResourceLookup::Outcome::kDamaged);
  EXPECT_FALSE(damaged.error.empty());
  // A search that matches nothing reads no address entry.
  EXPECT_EQ(find_resource(cut, 9, 9, 9).outcome, ResourceLookup::Outcome::kNotFound);
  // Thirteen bytes cannot hold the u16 at 12. With 20 bytes, index entry 1 (19 to 21) runs past
  // the end, so even a search that matches nothing is damaged.
  EXPECT_EQ(find_resource(library.substr(0, 13), 2, 0, 1).outcome, ResourceLookup::Outcome::kDamaged);
  // An index that runs past the end of a short file.
  EXPECT_EQ(find_resource(library.substr(0, 20), 9, 9, 9).outcome, ResourceLookup::Outcome::kDamaged);
}

TEST(WalkEntries, EveryEntryInIndexOrder) {
  std::string library = LibraryBuilder()
                            .add_entry(12, 1, 2, {3, 0x0102})
                            .add_entry(0, 0, 0, {0, 0})
                            .add_entry(255, 254, 253, {255, 0xFFFF})
                            .build();
  std::string error;
  auto entries = walk_entries(library, &error);
  ASSERT_TRUE(entries) << error;
  ASSERT_EQ(entries->size(), 3u);
  const auto& last = (*entries)[2];
  EXPECT_EQ(last.number, 2u);
  EXPECT_EQ(last.index.kind, 255);
  EXPECT_EQ(last.index.type, 254);
  EXPECT_EQ(last.index.id, 253);
  // 255 * 0x4000 + 0xFFFF = 0x3FC000 + 0xFFFF = 0x40BFFF.
  EXPECT_EQ(last.start(), 0x40BFFFu);  // the highest start an entry can name
  EXPECT_EQ((*entries)[0].start(), 3u * 0x4000 + 0x102);
  EXPECT_EQ((*entries)[0].index.kind, 12);

  // 0x2008 bytes hold address entries 0 and 1 but not entry 2 (0x2006 to 0x2008), so the walk
  // fails at entry 2.
  EXPECT_FALSE(walk_entries(library.substr(0, 0x2008), &error));
  EXPECT_NE(error.find(hex("CB F7 D2 FD CF EE 20 32")), std::string::npos);  // "索引项 2"
  // Five bytes cannot hold table_bytes at 12.
  EXPECT_FALSE(walk_entries("short", &error));
}

// Entry 5 with kind 3, type 1 and id 2, compared byte for byte as GBK.
TEST(DescribeEntry, NamesNumberKindTypeAndId) {
  LibraryEntry entry;
  entry.number = 5;
  entry.index = {3, 1, 2};
  EXPECT_BYTES_EQ(hex("CB F7 D2 FD CF EE 20 35 20 28 D6 D6 C0 E0 20 33 2C 20 C0 E0 D0 CD 20 31 2C 20 49 44 20 32 29"),
                  describe_entry(entry));
}

}  // namespace
}  // namespace zadkit::gamefile

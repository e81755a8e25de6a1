/*
 * Google Test cases for ResourceLibrary covering the exact .rlb byte layout, byte-for-byte round
 * trips, table growth and the 10,000-entry limit, GBK name cutting, refusal of damaged files,
 * shared and overlapping blocks, and the delete, replace and export rules. Files are written into
 * a TempDir. Libraries are built either by adding files or by opening bytes made with the
 * rlb_bytes and shared_block_rlb helpers, and checks read entries back through count, entry and
 * entries.
 */
#include "imagelib/resource_library.h"

#include <gtest/gtest.h>

#include "imagelib/test_bmp.h"
#include "imagelib/test_rlb.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"

namespace zadkit::imagelib {
namespace {

namespace fs = std::filesystem;
using testing::rlb_bytes;
using testing::RlbInput;
using testing::solid_bmp;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// Lists only the first count() names, in table order.
std::vector<std::string> names_of(const ResourceLibrary& library) {
  std::vector<std::string> names;
  for (const ResourceEntry& entry : library.entries()) names.push_back(entry.name);
  return names;
}

// Adds files of the given names holding `data` (or their name when empty).
void add_files(ResourceLibrary& library, const TempDir& dir, const std::vector<std::string>& names,
              const std::string& data = "") {
  for (const std::string& name : names) {
    // By default each file holds its own name, so entry data tells the entries apart after they
    // move or the table grows.
    write_file(dir / name, data.empty() ? name : data);
    ASSERT_TRUE(library.add_picture_file(dir / name).ok()) << name;
  }
}

TEST(ResourceLibrary, EmptyLibrarySavesFourBytesAndOpensEmpty) {
  TempDir dir;
  ResourceLibrary library;
  ASSERT_TRUE(library.save_library(dir / "empty.rlb").ok());
  // An empty library is nothing but a count of 0.
  EXPECT_BYTES_EQ(hex("00 00 00 00"), read_file(dir / "empty.rlb"));

  ResourceLibrary opened;
  LibraryResult result = opened.open_library(dir / "empty.rlb");
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(opened.count(), 0);
}

TEST(ResourceLibrary, SavesOffsetsDirectoryAndBlocks) {
  TempDir dir;
  ResourceLibrary library;
  write_file(dir / "one.bmp", std::string(1000, 'x'));
  write_file(dir / "two.bmp", std::string(2000, 'y'));
  ASSERT_TRUE(library.add_picture_file(dir / "one.bmp").ok());
  ASSERT_TRUE(library.add_picture_file(dir / "two.bmp").ok());
  ASSERT_TRUE(library.save_library(dir / "two.rlb").ok());

  const std::string bytes = read_file(dir / "two.rlb");
  // The 76-byte header, plus 4 + 1000, plus 4 + 2000, gives 3084 bytes.
  ASSERT_EQ(bytes.size(), 3084u);
  // The offsets are 76 (0x4C) and 76 + 4 + 1000 = 1080 (0x438), then two 32-byte records with
  // zero-padded names and zero tile sizes, then the first block's size of 1000.
  EXPECT_BYTES_EQ(hex("02 00 00 00  4C 00 00 00  38 04 00 00"
                      "6F 6E 65 2E 62 6D 70 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"
                      "74 77 6F 2E 62 6D 70 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"
                      "E8 03 00 00"),
                  bytes.substr(0, 80));
  // The first block's data starts at 76 + 4 = 80.
  EXPECT_EQ(bytes.substr(80, 1000), std::string(1000, 'x'));
  EXPECT_BYTES_EQ(hex("D0 07 00 00"), bytes.substr(1080, 4));
  EXPECT_EQ(bytes.substr(1084), std::string(2000, 'y'));
}

TEST(ResourceLibrary, TileSizesSurviveOpenAndSave) {
  TempDir dir;
  const std::string original = rlb_bytes({{"tiles.bmp", 16, 8, solid_bmp(32, 32, 0xFFFFFF)}, {"plain.bin", 0, 0, "data"}});
  write_file(dir / "in.rlb", original);
  ResourceLibrary library;
  LibraryResult opened = library.open_library(dir / "in.rlb");
  ASSERT_TRUE(opened.ok());
  EXPECT_EQ(library.entry(0).split_height, 16);
  EXPECT_EQ(library.entry(0).split_width, 8);
  ASSERT_TRUE(library.save_library(dir / "in.rlb").ok());
  // Saving reproduces the rlb_bytes input exactly, so that helper and serialize_library agree on
  // the layout.
  EXPECT_BYTES_EQ(original, read_file(dir / "in.rlb"));
}

TEST(ResourceLibrary, PicturesAreMadeOnlyFromBmpData) {
  TempDir dir;
  ResourceLibrary library;
  write_file(dir / "white.bmp", solid_bmp(3, 2, 0xFFFFFF));
  write_file(dir / "notes.txt", "not a picture");
  // Starts with "BM", so read_bmp_size is tried, but it does not find a picture size.
  write_file(dir / "broken.bmp", "BM and nothing a decoder takes");
  for (const char* name : {"white.bmp", "notes.txt", "broken.bmp"}) ASSERT_TRUE(library.add_picture_file(dir / name).ok());
  EXPECT_TRUE(library.entry(0).has_picture);
  EXPECT_FALSE(library.entry(1).has_picture);
  EXPECT_FALSE(library.entry(2).has_picture);
  EXPECT_EQ(library.entry(1).data(), "not a picture");

  // Entries without a picture are saved and opened like the others.
  ASSERT_TRUE(library.save_library(dir / "mixed.rlb").ok());
  ResourceLibrary opened;
  ASSERT_TRUE(opened.open_library(dir / "mixed.rlb").ok());
  EXPECT_EQ(names_of(opened), (std::vector<std::string>{"white.bmp", "notes.txt", "broken.bmp"}));
  EXPECT_EQ(opened.entry(1).data(), "not a picture");
  // has_picture is not stored in the file; it is worked out again when the library is opened.
  EXPECT_TRUE(opened.entry(0).has_picture);
}

TEST(ResourceLibrary, TableGrowsByHundredSlots) {
  ResourceLibrary library;
  EXPECT_EQ(library.capacity(), 0);
  EXPECT_EQ(library.allocate_entry().index, 0);
  // The first allocation fills slot 0 of an empty table, so the table grows at once.
  EXPECT_EQ(library.capacity(), 100);
  for (int i = 1; i < 99; ++i) ASSERT_EQ(library.allocate_entry().index, i);
  EXPECT_EQ(library.capacity(), 100);
  EXPECT_EQ(library.allocate_entry().index, 99);  // the 100th entry
  // Entry 99 takes the last of the 100 slots, which triggers the next growth.
  EXPECT_EQ(library.capacity(), 200);
  EXPECT_EQ(library.count(), 100);
  library.clear_library();
  EXPECT_EQ(library.count(), 0);
  // Clearing releases the table as well as the entries.
  EXPECT_EQ(library.capacity(), 0);
}

TEST(ResourceLibrary, GrowthKeepsEntriesInOrder) {
  TempDir dir;
  ResourceLibrary library;
  std::vector<std::string> names;
  for (int i = 0; i < 101; ++i) names.push_back("p" + std::to_string(i) + ".bmp");
  add_files(library, dir, names);
  // 101 entries pass the growth from 100 to 200 slots, which moves the existing entries.
  EXPECT_EQ(library.capacity(), 200);
  EXPECT_EQ(names_of(library), names);
  EXPECT_EQ(library.entry(57).data(), "p57.bmp");
}

TEST(ResourceLibrary, HoldsAtMostTenThousandEntries) {
  ResourceLibrary library;
  for (int i = 0; i < kMaxEntries; ++i) ASSERT_EQ(library.allocate_entry().index, i);
  Allocation refused = library.allocate_entry();
  // The 10,001st allocation is refused and count stays at kMaxEntries.
  EXPECT_EQ(refused.index, -1);
  EXPECT_EQ(refused.outcome, Allocation::Outcome::kLibraryFull);
  EXPECT_EQ(library.count(), kMaxEntries);
}

TEST(ResourceLibrary, NamesAreCutAtCharacterBoundaries) {
  const std::string zhong = hex("D6 D0");  // one two-byte GBK character
  auto repeat = [](const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
  };
  struct Case {
    std::string name, kept;
  };
  for (const Case& c : {
           // 40 bytes of ASCII are cut to 31. Sixteen two-byte characters make 32 bytes; the 16th
           // would end at byte 32, so 15 are kept. With one leading byte, 1 + 30 = 31 fits.
           Case{std::string(31, 'a'), std::string(31, 'a')},
           Case{std::string(40, 'a'), std::string(31, 'a')},
           Case{repeat(zhong, 16), repeat(zhong, 15)},              // 32 bytes: 30 kept
           Case{"a" + repeat(zhong, 16), "a" + repeat(zhong, 15)},  // 33 bytes: 31 kept
       }) {
    EXPECT_BYTES_EQ(c.kept, fit_entry_name(c.name));
  }

  TempDir dir;
  ResourceLibrary library;
  // The first name is converted to GBK from the test source's text; the second is 28 + 4 = 32
  // bytes, one more than fits.
  add_files(library, dir, {"中文名字.bmp", std::string(28, 'n') + ".bmp"});
  // Four two-byte GBK characters followed by .bmp, 12 bytes in all.
  EXPECT_BYTES_EQ(hex("D6 D0 CE C4 C3 FB D7 D6 2E 62 6D 70"), library.entry(0).name);
  // Cut to 31 bytes, losing the final "p".
  EXPECT_EQ(library.entry(1).name, std::string(28, 'n') + ".bm");
  write_file(dir / "\xF0\x9F\x98\x80.bmp", "x");  // no GBK form
  LibraryResult refused = library.add_picture_file(dir / "\xF0\x9F\x98\x80.bmp");
  EXPECT_EQ(refused.outcome, LibraryResult::Outcome::kNameOutsideGbk);
  // The reported character is the one GBK cannot hold, and the failed add leaves count at 2.
  EXPECT_EQ(refused.character, U'\U0001F600');
  EXPECT_EQ(library.count(), 2);
}

TEST(ResourceLibrary, SavedNamesKeepTwentyFourBytes) {
  TempDir dir;
  ResourceLibrary library;
  const std::string exact = std::string(20, 'e') + ".bmp";       // 24 bytes: no terminator in the file
  const std::string longer = std::string(23, 'l') + "\xD6\xD0";  // 25 bytes: cut inside the character
  for (const std::string& name : {exact, longer}) {
    write_file(dir.path() / platform::path_from_gbk(name), "x");
    ASSERT_TRUE(library.add_picture_file(dir.path() / platform::path_from_gbk(name)).ok());
  }
  // 25 bytes are within the 31-byte limit, so the name is kept whole in memory.
  EXPECT_EQ(library.entry(1).name, longer);
  ASSERT_TRUE(library.save_library(dir / "names.rlb").ok());
  // Record 0's name lies at 4 + 4 × 2 = 12 and fills all 24 bytes.
  EXPECT_EQ(read_file(dir / "names.rlb").substr(12, 24), exact);
  ResourceLibrary opened;
  ASSERT_TRUE(opened.open_library(dir / "names.rlb").ok());
  EXPECT_EQ(opened.entry(0).name, exact);
  // Storing cuts the name at 24 bytes, inside the two-byte character, so only its lead byte comes
  // back.
  EXPECT_EQ(opened.entry(1).name, std::string(23, 'l') + "\xD6");
}

TEST(ResourceLibrary, DamagedFilesAreRefusedAndChangeNothing) {
  using Damage = RlbDirectory::Outcome;
  // The header is 76 bytes; a's block covers 76..83 and b's covers 84..89, so the file is 90 bytes
  // long. Entry 1's offset is at byte 8, and b's size is at byte 84.
  const std::string good = rlb_bytes({{"a", 0, 0, "aaaa"}, {"b", 0, 0, "bb"}});  // blocks at 76 and 84
  auto with = [&](size_t at, const std::string& bytes) {
    std::string out = good;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  struct Case {
    std::string bytes;
    Damage damage;
    size_t entry = 0;
  };
  const Case cases[] = {
      {"", Damage::kCountMismatch},
      {hex("01 00 00"), Damage::kCountMismatch},
      {hex("FF FF FF FF"), Damage::kCountMismatch},                        // -1 entries
      {hex("00 00 00 80") + std::string(64, '\0'), Damage::kCountMismatch},  // most negative count
      {hex("11 27 00 00"), Damage::kTooManyEntries},                       // 10,001 entries
      {good.substr(0, 75), Damage::kCountMismatch},                        // directory cut short
      {with(8, hex("5A 00 00 00")), Damage::kBlockPastEnd, 1},             // offset at the last byte
      {with(8, hex("FF FF FF FF")), Damage::kBlockPastEnd, 1},             // offset far past the end
      {with(84, hex("03 00 00 00")), Damage::kBlockPastEnd, 1},            // size one byte too long
      {with(84, hex("FF FF FF FF")), Damage::kBlockPastEnd, 1},
  };
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"keep.bmp"});
  ASSERT_TRUE(library.save_library(dir / "keep.rlb").ok());
  for (const Case& c : cases) {
    // Each refusal must leave the library holding keep.bmp and report which check failed and, for
    // a block, which entry.
    LibraryResult result = library.open_library_bytes(c.bytes);
    EXPECT_EQ(result.outcome, LibraryResult::Outcome::kDamaged);
    EXPECT_EQ(result.damage, c.damage);
    EXPECT_EQ(result.entry, c.entry);
    EXPECT_EQ(names_of(library), std::vector<std::string>{"keep.bmp"});
  }
  // The largest library that opens.
  std::vector<RlbInput> most(kMaxEntries, RlbInput{"x", 0, 0, "d"});
  ASSERT_TRUE(library.open_library_bytes(rlb_bytes(most)).ok());
  EXPECT_EQ(library.count(), kMaxEntries);
  // The opened library replaced keep.bmp and is now full, so adding one more is refused.
  EXPECT_EQ(library.add_picture_file(dir / "keep.bmp").outcome, LibraryResult::Outcome::kLibraryFull);
  // Overlapping and shared blocks are fine: readers go by the offsets.
  std::string shared = with(8, hex("4C 00 00 00"));
  ASSERT_TRUE(library.open_library_bytes(shared).ok());
  EXPECT_EQ(library.entry(1).data(), "aaaa");
}

TEST(ResourceLibrary, EntriesPointingAtOneBlockShareItsBytes) {
  struct Case {
    const char* what;
    std::string data;
    bool has_picture;
  };
  const Case cases[] = {
      {"a picture of 64 KiB", solid_bmp(128, 128, 0x00FF00), true},
      {"a 4-byte stream claiming 5,600 x 5,600 pixels",
       testing::run_length_bmp(5600, 5600, {0, 0xFFFFFF}, hex("FF 01 00 01")), false},
  };
  for (const Case& c : cases) {
    ResourceLibrary library;
    // Every one of the 10,000 entries points at one block, which is read once and shared.
    ASSERT_TRUE(library.open_library_bytes(testing::shared_block_rlb(kMaxEntries, c.data)).ok()) << c.what;
    ASSERT_EQ(library.count(), kMaxEntries);
    for (int i : {0, 1, kMaxEntries - 1}) {
      EXPECT_EQ(library.entry(i).data(), c.data) << c.what;
      // Equal data pointers show a single buffer, not 10,000 copies.
      EXPECT_EQ(library.entry(i).data().data(), library.entry(0).data().data()) << c.what;  // one copy
      // read_bmp_size does not take the run-length case, so it has no picture, while its data is
      // still shared.
      EXPECT_EQ(library.entry(i).has_picture, c.has_picture) << c.what;
    }
  }
  // Blocks that overlap share one read of the file as well: b's block lies
  // inside a's data (80 to 89), its size 2 at 80, its data at 84.
  std::string overlapping = rlb_bytes({{"a", 0, 0, "0123456789"}, {"b", 0, 0, "x"}});
  // b's offset becomes 80, inside a's data; a's first four data bytes are overwritten with size 2,
  // so b's data is at 84..85.
  overlapping.replace(8, 4, hex("50 00 00 00"));
  overlapping.replace(80, 4, hex("02 00 00 00"));
  ResourceLibrary library;
  ASSERT_TRUE(library.open_library_bytes(overlapping).ok());
  EXPECT_EQ(library.entry(1).data(), "45");
  // Both blocks fall into one span starting at 80, so b's data begins 4 bytes into a's buffer.
  EXPECT_EQ(library.entry(1).data().data(), library.entry(0).data().data() + 4);
}

TEST(ResourceLibrary, FileThatCannotBeOpenedChangesNothingSilently) {
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"keep.bmp"});
  // Opening a missing file is kCannotOpen and keeps the entry already loaded.
  EXPECT_EQ(library.open_library(dir / "missing.rlb").outcome, LibraryResult::Outcome::kCannotOpen);
  EXPECT_EQ(library.count(), 1);
  // add_picture_file gives back the slot it allocated, so count stays 1.
  EXPECT_EQ(library.add_picture_file(dir / "missing.bmp").outcome, LibraryResult::Outcome::kCannotOpen);
  EXPECT_EQ(library.count(), 1);
}

TEST(ResourceLibrary, DeleteMovesTheLastEntryIntoTheGap) {
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"A", "B", "C", "D", "E"});
  EXPECT_TRUE(library.delete_entry(1));
  // E, the last entry, moves into the gap at index 1.
  EXPECT_EQ(names_of(library), (std::vector<std::string>{"A", "E", "C", "D"}));
  EXPECT_TRUE(library.delete_entry(3));  // the last entry: nothing moves
  EXPECT_EQ(names_of(library), (std::vector<std::string>{"A", "E", "C"}));
  // Index 7 is past count, so nothing changes.
  EXPECT_FALSE(library.delete_entry(7));

  ResourceLibrary single;
  add_files(single, dir, {"only"});
  // With a single entry, the deleted entry is also the last, so only its slot is reset.
  EXPECT_TRUE(single.delete_entry(0));
  EXPECT_EQ(single.count(), 0);
}

TEST(ResourceLibrary, ReplaceTakesTheNewFileAndResetsTileSize) {
  TempDir dir;
  write_file(dir / "in.rlb", rlb_bytes({{"old.bmp", 16, 16, "old data"}, {"keep.bmp", 8, 8, "keep"}}));
  write_file(dir / "new.bmp", solid_bmp(2, 2, 0x00FF00));
  ResourceLibrary library;
  ASSERT_TRUE(library.open_library(dir / "in.rlb").ok());
  // A failed read changes nothing, including the name and tile sizes.
  EXPECT_FALSE(library.replace_entry(0, dir / "missing.bmp").ok());
  EXPECT_EQ(library.entry(0).name, "old.bmp");
  EXPECT_TRUE(library.replace_entry(0, dir / "new.bmp").ok());
  EXPECT_EQ(library.entry(0).name, "new.bmp");
  // The new file's entry starts from a fresh ResourceEntry, so the old 16 × 16 tile size is gone.
  EXPECT_EQ(library.entry(0).split_height, 0);
  EXPECT_EQ(library.entry(0).split_width, 0);
  EXPECT_TRUE(library.entry(0).has_picture);
  // The other entry keeps the tile size it was opened with.
  EXPECT_EQ(library.entry(1).split_height, 8);
}

TEST(ResourceLibrary, ExportWritesBesideTheLibrary) {
  TempDir dir;
  fs::create_directory(dir / "lib");
  const std::string rlb = rlb_bytes({{"pic.bmp", 0, 0, "BM picture"}, {"../escape.bmp", 0, 0, "up"}, {"in.rlb", 0, 0, "x"}});
  write_file(dir / "lib" / "in.rlb", rlb);
  ResourceLibrary library;
  ASSERT_TRUE(library.open_library(dir / "lib" / "in.rlb").ok());

  LibraryResult exported = library.export_entry(0, dir / "lib", dir / "lib" / "in.rlb");
  EXPECT_TRUE(exported.ok());
  EXPECT_EQ(read_file(dir / "lib" / "pic.bmp"), "BM picture");
  // The result path is the written file, the folder joined to the entry name.
  EXPECT_EQ(exported.path, dir / "lib" / "pic.bmp");

  // A name read from a file never leads out of the library's folder.
  EXPECT_EQ(library.export_entry(1, dir / "lib", dir / "lib" / "in.rlb").outcome, LibraryResult::Outcome::kUnsafeName);
  EXPECT_FALSE(fs::exists(dir / "escape.bmp"));
  EXPECT_FALSE(fs::exists(dir / "lib" / "escape.bmp"));
  // Nor over the library itself.
  LibraryResult itself = library.export_entry(2, dir / "lib", dir / "lib" / "in.rlb");
  // Entry 2's name leads to the library's own file, so the write is refused.
  EXPECT_EQ(itself.outcome, LibraryResult::Outcome::kOutputIsLibrary);
  EXPECT_EQ(itself.path, dir / "lib" / "in.rlb");
  // The library file is byte-for-byte unchanged.
  EXPECT_EQ(read_file(dir / "lib" / "in.rlb"), rlb);

  fs::remove_all(dir / "lib");
  LibraryResult failed = library.export_entry(0, dir / "lib", dir / "lib" / "in.rlb");
  // With the folder removed, the atomic write fails, and the result still names the file it would
  // have written.
  EXPECT_EQ(failed.outcome, LibraryResult::Outcome::kCannotWrite);
  EXPECT_EQ(failed.path, dir / "lib" / "pic.bmp");
}

TEST(ResourceLibrary, ExportTakesOnlyPlainFileNames) {
  struct Case {
    std::string name;  // GBK, as a .rlb file holds it
    bool exported;
  };
  const Case cases[] = {
      {"../escape.bmp", false},
      {"sub/pic.bmp", false},
      {"sub\\pic.bmp", false},
      {".bashrc", false},
      {"..", false},
      {".", false},
      {"", false},
      {"a..b.bmp", true},
      {hex("81 5C 2E 62 6D 70"), true},  // 乗.bmp: its second byte is the backslash's
  };
  for (const Case& c : cases) {
    TempDir dir;
    fs::create_directories(dir / "lib" / "sub");
    write_file(dir / "lib" / "in.rlb", rlb_bytes({{c.name, 0, 0, "BM picture"}}));
    ResourceLibrary library;
    ASSERT_TRUE(library.open_library(dir / "lib" / "in.rlb").ok());
    LibraryResult result = library.export_entry(0, dir / "lib", dir / "lib" / "in.rlb");
    EXPECT_EQ(result.ok(), c.exported) << c.name;
    EXPECT_EQ(result.outcome == LibraryResult::Outcome::kUnsafeName, !c.exported) << c.name;
    std::vector<std::string> written = zadkit::testing::names_in(dir / "lib");
    if (c.exported) {
      EXPECT_EQ(read_file(dir / "lib" / platform::path_from_gbk(c.name)), "BM picture") << c.name;
    } else {
      // A refusal writes nothing: the folder holds only in.rlb and the empty sub folder.
      EXPECT_EQ(written, (std::vector<std::string>{"in.rlb", "sub"})) << c.name;
      EXPECT_TRUE(fs::is_empty(dir / "lib" / "sub")) << c.name;
      // Nor is anything written beside lib.
      EXPECT_EQ(zadkit::testing::names_in(dir.path()), std::vector<std::string>{"lib"}) << c.name;
    }
  }
}

TEST(ResourceLibrary, SaveThatFailsSaysSoAndKeepsTheOldFile) {
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"a.bmp"});
  LibraryResult failed = library.save_library(dir / "missing-folder" / "x.rlb");
  // A missing folder makes the atomic write fail with kCannotWrite.
  EXPECT_EQ(failed.outcome, LibraryResult::Outcome::kCannotWrite);
  ASSERT_TRUE(library.save_library(dir / "x.rlb").ok());
  // The count (4), one directory record and offset (36), the size field (4), and the data "a.bmp"
  // (5 bytes).
  EXPECT_EQ(fs::directory_entry(dir / "x.rlb").file_size(), 4u + 36u + 4u + 5u);
  size_t files = 0;
  for ([[maybe_unused]] const auto& item : fs::directory_iterator(dir.path())) ++files;
  // The atomic writes, including the failed one, leave no temporary file behind.
  EXPECT_EQ(files, 2u);  // a.bmp and x.rlb: nothing left aside
}

}  // namespace
}  // namespace zadkit::imagelib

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

std::vector<std::string> names_of(const ResourceLibrary& library) {
  std::vector<std::string> names;
  for (const ResourceEntry& entry : library.entries()) names.push_back(entry.name);
  return names;
}

// Adds files of the given names holding `data` (or their name when empty).
void add_files(ResourceLibrary& library, const TempDir& dir, const std::vector<std::string>& names,
              const std::string& data = "") {
  for (const std::string& name : names) {
    write_file(dir / name, data.empty() ? name : data);
    ASSERT_TRUE(library.add_picture_file(dir / name).ok) << name;
  }
}

TEST(ResourceLibrary, EmptyLibrarySavesFourBytesAndOpensEmpty) {
  TempDir dir;
  ResourceLibrary library;
  ASSERT_TRUE(library.save_library(dir / "empty.rlb").ok);
  EXPECT_BYTES_EQ(hex("00 00 00 00"), read_file(dir / "empty.rlb"));

  ResourceLibrary opened;
  LibraryOutcome result = opened.open_library(dir / "empty.rlb");
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(opened.count(), 0);
}

TEST(ResourceLibrary, SavesOffsetsDirectoryAndBlocks) {
  TempDir dir;
  ResourceLibrary library;
  write_file(dir / "one.bmp", std::string(1000, 'x'));
  write_file(dir / "two.bmp", std::string(2000, 'y'));
  ASSERT_TRUE(library.add_picture_file(dir / "one.bmp").ok);
  ASSERT_TRUE(library.add_picture_file(dir / "two.bmp").ok);
  ASSERT_TRUE(library.save_library(dir / "two.rlb").ok);

  const std::string bytes = read_file(dir / "two.rlb");
  ASSERT_EQ(bytes.size(), 3084u);
  EXPECT_BYTES_EQ(hex("02 00 00 00  4C 00 00 00  38 04 00 00"
                      "6F 6E 65 2E 62 6D 70 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"
                      "74 77 6F 2E 62 6D 70 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00  00 00 00 00  00 00 00 00"
                      "E8 03 00 00"),
                  bytes.substr(0, 80));
  EXPECT_EQ(bytes.substr(80, 1000), std::string(1000, 'x'));
  EXPECT_BYTES_EQ(hex("D0 07 00 00"), bytes.substr(1080, 4));
  EXPECT_EQ(bytes.substr(1084), std::string(2000, 'y'));
}

TEST(ResourceLibrary, TileSizesSurviveOpenAndSave) {
  TempDir dir;
  const std::string original = rlb_bytes({{"tiles.bmp", 16, 8, solid_bmp(32, 32, 0xFFFFFF)}, {"plain.bin", 0, 0, "data"}});
  write_file(dir / "in.rlb", original);
  ResourceLibrary library;
  LibraryOutcome opened = library.open_library(dir / "in.rlb");
  ASSERT_TRUE(opened.ok);
  EXPECT_EQ(opened.message, "");
  EXPECT_EQ(library.entry(0).split_height, 16);
  EXPECT_EQ(library.entry(0).split_width, 8);
  ASSERT_TRUE(library.save_library(dir / "in.rlb").ok);
  EXPECT_BYTES_EQ(original, read_file(dir / "in.rlb"));
}

TEST(ResourceLibrary, PicturesAreMadeOnlyFromBmpData) {
  TempDir dir;
  ResourceLibrary library;
  write_file(dir / "white.bmp", solid_bmp(3, 2, 0xFFFFFF));
  write_file(dir / "notes.txt", "not a picture");
  write_file(dir / "broken.bmp", "BM and nothing a decoder takes");
  for (const char* name : {"white.bmp", "notes.txt", "broken.bmp"}) ASSERT_TRUE(library.add_picture_file(dir / name).ok);
  EXPECT_TRUE(library.entry(0).has_picture);
  EXPECT_FALSE(library.entry(1).has_picture);
  EXPECT_FALSE(library.entry(2).has_picture);
  EXPECT_EQ(library.entry(1).data(), "not a picture");

  // Entries without a picture are saved and opened like the others.
  ASSERT_TRUE(library.save_library(dir / "mixed.rlb").ok);
  ResourceLibrary opened;
  ASSERT_TRUE(opened.open_library(dir / "mixed.rlb").ok);
  EXPECT_EQ(names_of(opened), (std::vector<std::string>{"white.bmp", "notes.txt", "broken.bmp"}));
  EXPECT_EQ(opened.entry(1).data(), "not a picture");
  EXPECT_TRUE(opened.entry(0).has_picture);
}

TEST(ResourceLibrary, TableGrowsByHundredSlots) {
  ResourceLibrary library;
  EXPECT_EQ(library.capacity(), 0);
  EXPECT_EQ(library.allocate_entry().index, 0);
  EXPECT_EQ(library.capacity(), 100);
  for (int i = 1; i < 99; ++i) ASSERT_EQ(library.allocate_entry().index, i);
  EXPECT_EQ(library.capacity(), 100);
  EXPECT_EQ(library.allocate_entry().index, 99);  // the 100th entry
  EXPECT_EQ(library.capacity(), 200);
  EXPECT_EQ(library.count(), 100);
  library.clear_library();
  EXPECT_EQ(library.count(), 0);
  EXPECT_EQ(library.capacity(), 0);
}

TEST(ResourceLibrary, GrowthKeepsEntriesInOrder) {
  TempDir dir;
  ResourceLibrary library;
  std::vector<std::string> names;
  for (int i = 0; i < 101; ++i) names.push_back("p" + std::to_string(i) + ".bmp");
  add_files(library, dir, names);
  EXPECT_EQ(library.capacity(), 200);
  EXPECT_EQ(names_of(library), names);
  EXPECT_EQ(library.entry(57).data(), "p57.bmp");
}

TEST(ResourceLibrary, HoldsAtMostTenThousandEntries) {
  ResourceLibrary library;
  for (int i = 0; i < kMaxEntries; ++i) ASSERT_EQ(library.allocate_entry().index, i);
  Allocation refused = library.allocate_entry();
  EXPECT_EQ(refused.index, -1);
  // 资源库最多容纳10000个条目，无法再添加!
  EXPECT_BYTES_EQ(hex("D7 CA D4 B4 BF E2 D7 EE B6 E0 C8 DD C4 C9 31 30 30 30 30 B8 F6 CC F5 C4 BF A3 AC CE DE B7 A8"
                      "D4 D9 CC ED BC D3 21"),
                  refused.message);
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
           Case{std::string(31, 'a'), std::string(31, 'a')},
           Case{std::string(40, 'a'), std::string(31, 'a')},
           Case{repeat(zhong, 16), repeat(zhong, 15)},              // 32 bytes: 30 kept
           Case{"a" + repeat(zhong, 16), "a" + repeat(zhong, 15)},  // 33 bytes: 31 kept
       }) {
    EXPECT_BYTES_EQ(c.kept, fit_entry_name(c.name));
  }

  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"中文名字.bmp", std::string(28, 'n') + ".bmp"});
  EXPECT_BYTES_EQ(hex("D6 D0 CE C4 C3 FB D7 D6 2E 62 6D 70"), library.entry(0).name);
  EXPECT_EQ(library.entry(1).name, std::string(28, 'n') + ".bm");
  write_file(dir / "\xF0\x9F\x98\x80.bmp", "x");  // no GBK form
  LibraryOutcome refused = library.add_picture_file(dir / "\xF0\x9F\x98\x80.bmp");
  EXPECT_FALSE(refused.ok);
  // 文件名含有GBK无法表示的字符!
  EXPECT_BYTES_EQ(hex("CE C4 BC FE C3 FB BA AC D3 D0 47 42 4B CE DE B7 A8 B1 ED CA BE B5 C4 D7 D6 B7 FB 21"),
                  refused.message);
  EXPECT_EQ(library.count(), 2);
}

TEST(ResourceLibrary, SavedNamesKeepTwentyFourBytes) {
  TempDir dir;
  ResourceLibrary library;
  const std::string exact = std::string(20, 'e') + ".bmp";       // 24 bytes: no terminator in the file
  const std::string longer = std::string(23, 'l') + "\xD6\xD0";  // 25 bytes: cut inside the character
  for (const std::string& name : {exact, longer}) {
    write_file(dir.path() / platform::path_from_gbk(name), "x");
    ASSERT_TRUE(library.add_picture_file(dir.path() / platform::path_from_gbk(name)).ok);
  }
  EXPECT_EQ(library.entry(1).name, longer);
  ASSERT_TRUE(library.save_library(dir / "names.rlb").ok);
  EXPECT_EQ(read_file(dir / "names.rlb").substr(12, 24), exact);
  ResourceLibrary opened;
  ASSERT_TRUE(opened.open_library(dir / "names.rlb").ok);
  EXPECT_EQ(opened.entry(0).name, exact);
  EXPECT_EQ(opened.entry(1).name, std::string(23, 'l') + "\xD6");
}

TEST(ResourceLibrary, DamagedFilesAreRefusedAndChangeNothing) {
  const std::string count_mismatch =
      hex("D7 CA D4 B4 BF E2 CE C4 BC FE D2 D1 CB F0 BB B5 A3 BA CC F5 C4 BF CA FD D3 EB CE C4 BC FE B3 A4 B6 C8 B2"
          "BB B7 FB 21");
  const std::string second_past_end =
      hex("D7 CA D4 B4 BF E2 CE C4 BC FE D2 D1 CB F0 BB B5 A3 BA B5 DA 32 CF EE B5 C4 CA FD BE DD B3 AC B3 F6 CE"
          "C4 BC FE C4 A9 CE B2 21");
  const std::string too_many =
      hex("D7 CA D4 B4 BF E2 CE C4 BC FE B5 C4 CC F5 C4 BF B3 AC B9 FD 31 30 30 30 30 B8 F6 A3 AC CE DE B7 A8 B4"
          "F2 BF AA 21");
  const std::string good = rlb_bytes({{"a", 0, 0, "aaaa"}, {"b", 0, 0, "bb"}});  // blocks at 76 and 84
  auto with = [&](size_t at, const std::string& bytes) {
    std::string out = good;
    out.replace(at, bytes.size(), bytes);
    return out;
  };
  struct Case {
    std::string bytes, message;
  };
  const Case cases[] = {
      {"", count_mismatch},
      {hex("01 00 00"), count_mismatch},
      {hex("FF FF FF FF"), count_mismatch},                        // -1 entries
      {hex("00 00 00 80") + std::string(64, '\0'), count_mismatch},  // most negative count
      {hex("11 27 00 00"), too_many},                              // 10,001 entries
      {good.substr(0, 75), count_mismatch},                        // directory cut short
      {with(8, hex("5A 00 00 00")), second_past_end},              // offset at the last byte
      {with(8, hex("FF FF FF FF")), second_past_end},              // offset far past the end
      {with(84, hex("03 00 00 00")), second_past_end},             // size one byte too long
      {with(84, hex("FF FF FF FF")), second_past_end},
  };
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"keep.bmp"});
  ASSERT_TRUE(library.save_library(dir / "keep.rlb").ok);
  for (const Case& c : cases) {
    LibraryOutcome result = library.open_library_bytes(c.bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_BYTES_EQ(c.message, result.message);
    EXPECT_EQ(names_of(library), std::vector<std::string>{"keep.bmp"});
  }
  // The largest library that opens.
  std::vector<RlbInput> most(kMaxEntries, RlbInput{"x", 0, 0, "d"});
  ASSERT_TRUE(library.open_library_bytes(rlb_bytes(most)).ok);
  EXPECT_EQ(library.count(), kMaxEntries);
  EXPECT_EQ(library.add_picture_file(dir / "keep.bmp").message.substr(0, 6), hex("D7 CA D4 B4 BF E2"));
  // Overlapping and shared blocks are fine: readers go by the offsets.
  std::string shared = with(8, hex("4C 00 00 00"));
  ASSERT_TRUE(library.open_library_bytes(shared).ok);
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
    ASSERT_TRUE(library.open_library_bytes(testing::shared_block_rlb(kMaxEntries, c.data)).ok) << c.what;
    ASSERT_EQ(library.count(), kMaxEntries);
    for (int i : {0, 1, kMaxEntries - 1}) {
      EXPECT_EQ(library.entry(i).data(), c.data) << c.what;
      EXPECT_EQ(library.entry(i).data().data(), library.entry(0).data().data()) << c.what;  // one copy
      EXPECT_EQ(library.entry(i).has_picture, c.has_picture) << c.what;
    }
  }
  // Blocks that overlap share one read of the file as well: b's block lies
  // inside a's data (80 to 89), its size 2 at 80, its data at 84.
  std::string overlapping = rlb_bytes({{"a", 0, 0, "0123456789"}, {"b", 0, 0, "x"}});
  overlapping.replace(8, 4, hex("50 00 00 00"));
  overlapping.replace(80, 4, hex("02 00 00 00"));
  ResourceLibrary library;
  ASSERT_TRUE(library.open_library_bytes(overlapping).ok);
  EXPECT_EQ(library.entry(1).data(), "45");
  EXPECT_EQ(library.entry(1).data().data(), library.entry(0).data().data() + 4);
}

TEST(ResourceLibrary, FileThatCannotBeOpenedChangesNothingSilently) {
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"keep.bmp"});
  LibraryOutcome result = library.open_library(dir / "missing.rlb");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(library.count(), 1);
  EXPECT_FALSE(library.add_picture_file(dir / "missing.bmp").ok);
  EXPECT_EQ(library.add_picture_file(dir / "missing.bmp").message, "");
  EXPECT_EQ(library.count(), 1);
}

TEST(ResourceLibrary, DeleteMovesTheLastEntryIntoTheGap) {
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"A", "B", "C", "D", "E"});
  EXPECT_TRUE(library.delete_entry(1));
  EXPECT_EQ(names_of(library), (std::vector<std::string>{"A", "E", "C", "D"}));
  EXPECT_TRUE(library.delete_entry(3));  // the last entry: nothing moves
  EXPECT_EQ(names_of(library), (std::vector<std::string>{"A", "E", "C"}));
  EXPECT_FALSE(library.delete_entry(7));

  ResourceLibrary single;
  add_files(single, dir, {"only"});
  EXPECT_TRUE(single.delete_entry(0));
  EXPECT_EQ(single.count(), 0);
}

TEST(ResourceLibrary, ReplaceTakesTheNewFileAndResetsTileSize) {
  TempDir dir;
  write_file(dir / "in.rlb", rlb_bytes({{"old.bmp", 16, 16, "old data"}, {"keep.bmp", 8, 8, "keep"}}));
  write_file(dir / "new.bmp", solid_bmp(2, 2, 0x00FF00));
  ResourceLibrary library;
  ASSERT_TRUE(library.open_library(dir / "in.rlb").ok);
  EXPECT_FALSE(library.replace_entry(0, dir / "missing.bmp").ok);
  EXPECT_EQ(library.entry(0).name, "old.bmp");
  EXPECT_TRUE(library.replace_entry(0, dir / "new.bmp").ok);
  EXPECT_EQ(library.entry(0).name, "new.bmp");
  EXPECT_EQ(library.entry(0).split_height, 0);
  EXPECT_EQ(library.entry(0).split_width, 0);
  EXPECT_TRUE(library.entry(0).has_picture);
  EXPECT_EQ(library.entry(1).split_height, 8);
}

TEST(ResourceLibrary, ExportWritesBesideTheLibrary) {
  TempDir dir;
  fs::create_directory(dir / "lib");
  const std::string rlb = rlb_bytes({{"pic.bmp", 0, 0, "BM picture"}, {"../escape.bmp", 0, 0, "up"}, {"in.rlb", 0, 0, "x"}});
  write_file(dir / "lib" / "in.rlb", rlb);
  ResourceLibrary library;
  ASSERT_TRUE(library.open_library(dir / "lib" / "in.rlb").ok);

  LibraryOutcome exported = library.export_entry(0, dir / "lib", dir / "lib" / "in.rlb");
  EXPECT_TRUE(exported.ok);
  EXPECT_EQ(read_file(dir / "lib" / "pic.bmp"), "BM picture");
  const std::string shown = (dir / "lib" / "pic.bmp").string();
  EXPECT_BYTES_EQ(hex("CE C4 BC FE 20") + shown + hex("0A B5 BC B3 F6 B3 C9 B9 A6 21"), exported.message);

  // A name read from a file never leads out of the library's folder.
  ASSERT_TRUE(library.export_entry(1, dir / "lib", dir / "lib" / "in.rlb").ok);
  EXPECT_EQ(read_file(dir / "lib" / "escape.bmp"), "up");
  EXPECT_FALSE(fs::exists(dir / "escape.bmp"));
  // Nor over the library itself.
  LibraryOutcome itself = library.export_entry(2, dir / "lib", dir / "lib" / "in.rlb");
  EXPECT_FALSE(itself.ok);
  EXPECT_BYTES_EQ(hex("CE C4 BC FE 20") + (dir / "lib" / "in.rlb").string() + hex("0A B4 B4 BD A8 CA A7 B0 DC 21"),
                  itself.message);  // 文件 …\n创建失败!
  EXPECT_EQ(read_file(dir / "lib" / "in.rlb"), rlb);

  fs::remove_all(dir / "lib");
  LibraryOutcome failed = library.export_entry(0, dir / "lib", dir / "lib" / "in.rlb");
  EXPECT_FALSE(failed.ok);
  EXPECT_BYTES_EQ(hex("CE C4 BC FE 20") + shown + hex("0A B4 B4 BD A8 CA A7 B0 DC 21"), failed.message);
}

TEST(ResourceLibrary, SaveThatFailsSaysSoAndKeepsTheOldFile) {
  TempDir dir;
  ResourceLibrary library;
  add_files(library, dir, {"a.bmp"});
  LibraryOutcome failed = library.save_library(dir / "missing-folder" / "x.rlb");
  EXPECT_FALSE(failed.ok);
  EXPECT_BYTES_EQ(hex("B1 A3 B4 E6 D7 CA D4 B4 BF E2 CE C4 BC FE CA A7 B0 DC 21"), failed.message);  // 保存资源库文件失败!
  ASSERT_TRUE(library.save_library(dir / "x.rlb").ok);
  EXPECT_EQ(fs::directory_entry(dir / "x.rlb").file_size(), 4u + 36u + 4u + 5u);
  size_t files = 0;
  for ([[maybe_unused]] const auto& item : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 2u);  // a.bmp and x.rlb: nothing left aside
}

}  // namespace
}  // namespace zadkit::imagelib

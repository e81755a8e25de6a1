/*
 * Tests the device image library conversions end to end. Each test writes a .rlb file built from
 * test pictures, runs one of the Convert commands into a fixture folder, and compares the output
 * with expected offset tables and records. kRecord3x5 and kRecord40x1 are reused across tests, and
 * their 9188 counterparts show the byte-order swap and the inverted data bytes. Other tests check
 * what stays on disk when a conversion fails: refused outputs, unreadable or damaged inputs, a
 * full disk, an unusable temporary folder, and concurrent 9188 runs that share one temporary
 * folder.
 */
#include "imagelib/device_library.h"

#include <gtest/gtest.h>

#include <thread>
#include <tuple>


#include "imagelib/test_bmp.h"
#include "imagelib/test_rlb.h"
#include "platform/testing/testing.h"

namespace zadkit::imagelib {
namespace {

namespace fs = std::filesystem;
using testing::make_bmp;
using testing::rlb_bytes;
using testing::solid_bmp;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

using Outcome = ConvertResult::Outcome;
using Problem = EntryProblem::Kind;

// The entries a conversion left out, as (kind, entry, name).
std::vector<std::tuple<Problem, size_t, std::string>> problems_of(const ConvertResult& result) {
  std::vector<std::tuple<Problem, size_t, std::string>> problems;
  // Tuples compare with == and gtest prints them on failure, so a whole list of problems can be
  // checked in one EXPECT_EQ.
  for (const EntryProblem& p : result.problems) problems.emplace_back(p.kind, p.entry, p.name);
  return problems;
}

// 3 x 5 in four greys: one byte a row, so the record ends with a pad byte.
std::string grey_bmp_3x5() {
  const uint32_t grey[4] = {0x000000, 0x646464, 0x969696, 0xFFFFFF};
  // Fifteen indexes into grey, one for each pixel of the 3 x 5 picture.
  const int values[15] = {0, 3, 2, 1, 2, 2, 2, 1, 2, 3, 0, 2, 0, 3, 2};
  std::vector<uint32_t> rgb;
  for (int v : values) rgb.push_back(grey[v]);
  return make_bmp(3, 5, rgb);
}

// L = 0x12 = 18: the 12-byte header (width 3, height 5) and six data bytes, which are five
// one-byte rows plus the pad byte.
const std::string kRecord3x5 = hex("12 00 00 00  03 00 05 00 00 00 01 00 00 00 00 00  38 68 98 C8 38 00");
// L = 0x16 = 22: the header, then 40 white pixels at 2 bits each, which is 80 bits = 10 bytes of
// 0xFF.
const std::string kRecord40x1 = hex("16 00 00 00  28 00 01 00 00 00 01 00 00 00 00 00") + std::string(10, '\xFF');
// The 9188 form of kRecord3x5: L and the header's width and height are big-endian, and each data
// byte is inverted, so 0x38 becomes 0xC7 and the pad 0x00 becomes 0xFF.
const std::string kRecord3x5For9188 = hex("00 00 00 12  00 03 00 05 00 00 00 01 00 00 00 00  C7 97 67 37 C7 FF");
// Inverting turns the ten white 0xFF bytes into 0x00.
const std::string kRecord40x1For9188 = hex("00 00 00 16  00 28 00 01 00 00 00 01 00 00 00 00") + std::string(10, '\0');

// Each test gets two fresh folders: dir_ for .rlb inputs and outputs, and temp_ as the temporary
// folder seen through TEMP.
class DeviceLibrary : public ::testing::Test {
 protected:
  // Writes the entries as in.rlb in dir_, replacing any earlier one, and returns its path.
  fs::path write_rlb(const std::vector<testing::RlbInput>& entries) {
    write_file(dir_ / "in.rlb", rlb_bytes(entries));
    return dir_ / "in.rlb";
  }
  TempDir dir_;
  // Declared before temp_folder_ so that it is constructed first, because temp_folder_'s
  // initializer reads temp_.path().
  TempDir temp_;
  // The temporary folder of the 9188 intermediate.
  zadkit::testing::ScopedEnv temp_folder_{"TEMP", temp_.path().string()};
};

TEST_F(DeviceLibrary, GreyLibraryInBothByteOrders) {
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()}, {"b.bmp", 0, 0, solid_bmp(40, 1, 0xFFFFFF)}});
  ConvertResult grey = convert_to_9288(dir_ / "out.lib", rlb);
  EXPECT_EQ(grey.outcome, Outcome::kDone);
  EXPECT_TRUE(grey.problems.empty());
  // Offsets point at each record's L field: 4 + 2 * 4 = 12 (0x0C) for the first record, and 12 + 4
  // + 18 = 34 (0x22) for the second.
  const std::string little = hex("02 00 00 00  0C 00 00 00  22 00 00 00") + kRecord3x5 + kRecord40x1;
  EXPECT_BYTES_EQ(little, read_file(dir_ / "out.lib"));

  ConvertResult big = convert_to_9188(dir_ / "out9188.lib", rlb);
  EXPECT_EQ(big.outcome, Outcome::kDone);
  EXPECT_TRUE(big.problems.empty());
  // The same layout, with N and the offsets big-endian.
  EXPECT_BYTES_EQ(hex("00 00 00 02  00 00 00 0C  00 00 00 22") + kRecord3x5For9188 + kRecord40x1For9188,
                  read_file(dir_ / "out9188.lib"));
  EXPECT_TRUE(fs::is_empty(temp_.path()));  // the intermediate is gone
}

TEST_F(DeviceLibrary, ColourLibrary) {
  std::vector<uint32_t> rgb = {0xFF00FF, 0xFFFFFF};
  const fs::path rlb = write_rlb({{"c.bmp", 0, 0, make_bmp(2, 1, rgb, {32, true, 0x80})}});
  ConvertResult colour = convert_to_9388(dir_ / "out.lib", rlb);
  EXPECT_TRUE(colour.done());
  // Each pixel is 16 bits, low byte first: 0xFF00FF packs into 5-6-5 bits as 0xF81F and white as
  // 0xFFFF, so L = 12 + 4 = 16.
  EXPECT_BYTES_EQ(hex("01 00 00 00  08 00 00 00  10 00 00 00  02 00 01 00 00 01 01 00 00 00 00 00  1F F8 FF FF"),
                  read_file(dir_ / "out.lib"));
}

TEST_F(DeviceLibrary, EntriesWithoutRecordHaveOffsetZero) {
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()},
                            {"notes.txt", 0, 0, "no picture"},
                            {"b.bmp", 0, 0, solid_bmp(40, 1, 0xFFFFFF)}});
  ASSERT_TRUE(convert_to_9288(dir_ / "out.lib", rlb).done());
  // The text entry keeps its slot with offset 0. The table is 4 + 3 * 4 = 16 bytes, so b.bmp's
  // record starts at 16 + 22 = 38 (0x26).
  EXPECT_BYTES_EQ(hex("03 00 00 00  10 00 00 00  00 00 00 00  26 00 00 00") + kRecord3x5 + kRecord40x1,
                  read_file(dir_ / "out.lib"));
  ASSERT_TRUE(convert_to_9188(dir_ / "out9188.lib", rlb).done());
  EXPECT_BYTES_EQ(hex("00 00 00 03  00 00 00 10  00 00 00 00  00 00 00 26") + kRecord3x5For9188 + kRecord40x1For9188,
                  read_file(dir_ / "out9188.lib"));
}

TEST_F(DeviceLibrary, PictureTheDecoderRefusesEndsTheLoop) {
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()},
                            {"bad.bmp", 0, 0, "BM but no bitmap"},
                            {"b.bmp", 0, 0, solid_bmp(40, 1, 0xFFFFFF)}});
  // The same input goes through both forms, and the refusal at entry 1 must look the same in each.
  for (bool form9188 : {false, true}) {
    ConvertResult result = form9188 ? convert_to_9188(dir_ / "out.lib", rlb) : convert_to_9288(dir_ / "out.lib", rlb);
    EXPECT_TRUE(result.done());
    EXPECT_EQ(problems_of(result), (std::vector<std::tuple<Problem, size_t, std::string>>{{Problem::kNoPicture, 1, "bad.bmp"}}));
    // Both the refused entry and b.bmp after it have offset 0, because the conversion stopped at
    // bad.bmp; only a.bmp's record follows the table.
    const std::string head = form9188 ? hex("00 00 00 03  00 00 00 10  00 00 00 00  00 00 00 00") + kRecord3x5For9188
                                      : hex("03 00 00 00  10 00 00 00  00 00 00 00  00 00 00 00") + kRecord3x5;
    EXPECT_BYTES_EQ(head, read_file(dir_ / "out.lib"));
  }
}

TEST_F(DeviceLibrary, PicturesTheFileDoesNotHoldAreRefusedTheSameEveryTime) {
  const std::string whole = solid_bmp(40, 1, 0xFFFFFF);  // 54 + 120 bytes
  std::string far_offset = whole;
  // Bytes 10 to 13 of a BMP file hold the offset of the pixel data; 0x100 = 256 points past the
  // end of the 174-byte file.
  far_offset.replace(10, 4, hex("00 01 00 00"));
  const std::string huge = testing::run_length_bmp(5600, 5600, {0, 0xFFFFFF}, hex("FF 01 00 01"));
  // Three refused inputs: the file cut two bytes short, the far data offset, and a 5600 x 5600
  // run-length picture.
  for (const std::string& bmp : {whole.substr(0, whole.size() - 2), far_offset, huge}) {
    const fs::path rlb = write_rlb({{"a.bmp", 0, 0, bmp}, {"b.bmp", 0, 0, whole}});
    // Each input is converted twice, and both runs must report the same problem and write the same
    // bytes.
    for (int run = 0; run < 2; ++run) {
      ConvertResult result = convert_to_9288(dir_ / "out.lib", rlb);
      EXPECT_TRUE(result.done());
      EXPECT_EQ(problems_of(result), (std::vector<std::tuple<Problem, size_t, std::string>>{{Problem::kNoPicture, 0, "a.bmp"}}));
      // a.bmp ends the conversion, so b.bmp gets no record either, and the output is only the
      // 12-byte table with two zero offsets.
      EXPECT_BYTES_EQ(hex("02 00 00 00  00 00 00 00  00 00 00 00"), read_file(dir_ / "out.lib"));
    }
  }
}

TEST_F(DeviceLibrary, EntriesSharingOneBlockGetOneRecordEach) {
  // Ten thousand entries that refer to one data block; each one still gets its own copy of the
  // record.
  write_file(dir_ / "shared.rlb", testing::shared_block_rlb(10000, solid_bmp(40, 1, 0xFFFFFF)));
  ASSERT_TRUE(convert_to_9288(dir_ / "out.lib", dir_ / "shared.rlb").done());
  const std::string out = read_file(dir_ / "out.lib");
  // table = 4 + 40000 = 40004 bytes and record = 4 + 22 = 26 bytes, so the output is 40004 +
  // 260000 bytes.
  const size_t table = 4 + 4 * 10000, record = kRecord40x1.size();
  ASSERT_EQ(out.size(), table + 10000 * record);
  for (size_t i : {size_t{0}, size_t{1}, size_t{9999}}) {
    const auto offset = static_cast<uint32_t>(table + i * record);
    // The offset's bytes, low byte first; for example, entry 9999 is at 40004 + 9999 * 26 =
    // 299978.
    const std::string slot = {static_cast<char>(offset & 0xFF), static_cast<char>((offset >> 8) & 0xFF),
                              static_cast<char>((offset >> 16) & 0xFF), static_cast<char>(offset >> 24)};
    EXPECT_BYTES_EQ(slot, out.substr(4 + 4 * i, 4));
    EXPECT_BYTES_EQ(kRecord40x1, out.substr(offset, record));
  }
}

TEST_F(DeviceLibrary, RecordsThatDoNotFitAreLeftOutWithAMessage) {
  const fs::path rlb = write_rlb({{"big.bmp", 0, 0, solid_bmp(1024, 512, 0xFFFFFF, {1, false, 0})},
                            {"b.bmp", 0, 0, solid_bmp(40, 1, 0xFFFFFF)},
                            {"neg.bmp", -16, 16, solid_bmp(32, 32, 0xFFFFFF)}});
  ConvertResult colour = convert_to_9388(dir_ / "out.lib", rlb);
  EXPECT_TRUE(colour.done());
  EXPECT_EQ(problems_of(colour), (std::vector<std::tuple<Problem, size_t, std::string>>{
                                     {Problem::kTooLargeForBuffer, 0, "big.bmp"},
                                     {Problem::kNegativeTileSize, 2, "neg.bmp"}}));
  const std::string out = read_file(dir_ / "out.lib");
  // Only b.bmp has a record, at 0x10. Its L = 0x5C = 92 is the 12-byte header plus 40 pixels at 2
  // bytes each.
  EXPECT_BYTES_EQ(hex("03 00 00 00  00 00 00 00  10 00 00 00  00 00 00 00  5C 00 00 00  28 00 01 00 00 00 01 00"),
                  out.substr(0, 28));
  // Table 16, L field 4 and record 92: nothing is written for the two entries that were left out.
  EXPECT_EQ(out.size(), 16u + 4u + 92u);
  // The same big picture fits as four greys.
  ConvertResult grey = convert_to_9288(dir_ / "grey.lib", rlb);
  // One entry is still left out, and the first offset 0x10 shows that big.bmp got its record this
  // time.
  EXPECT_EQ(grey.problems.size(), 1u);
  EXPECT_BYTES_EQ(hex("03 00 00 00  10 00 00 00"), read_file(dir_ / "grey.lib").substr(0, 8));
}

TEST_F(DeviceLibrary, LibraryNeverSavedLeavesEmptyOutput) {
  // An empty path, as for a library that was never saved: the 9288 form leaves an empty output
  // file.
  ConvertResult result = convert_to_9288(dir_ / "out.lib", "");
  EXPECT_EQ(result.outcome, Outcome::kCannotOpenLibrary);
  EXPECT_EQ(read_file(dir_ / "out.lib"), "");

  // The 9188 form writes nothing: no output, and nothing left in the temporary folder.
  ConvertResult big = convert_to_9188(dir_ / "out9188.lib", dir_ / "missing.rlb");
  EXPECT_EQ(big.outcome, Outcome::kCannotOpenLibrary);
  EXPECT_FALSE(fs::exists(dir_ / "out9188.lib"));
  EXPECT_TRUE(fs::is_empty(temp_.path()));
}

TEST_F(DeviceLibrary, OutputThatIsTheLibraryItselfIsRefused) {
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()}});
  const std::string before = read_file(rlb);
  // The symlink is a second name for the same file, so the refusal cannot rest on comparing path
  // strings alone.
  fs::create_symlink(rlb, dir_ / "link.lib");
  for (const fs::path& output : {rlb, dir_ / "link.lib"}) {
    for (auto convert : {convert_to_9288, convert_to_9388, convert_to_9188}) {
      EXPECT_EQ(convert(output, rlb).outcome, Outcome::kOutputIsLibrary);
      EXPECT_EQ(read_file(rlb), before);
    }
  }
}

TEST_F(DeviceLibrary, DamagedRlbIsRefused) {
  // Six bytes that RlbDirectory refuses with kCountMismatch; the output is still left as an empty
  // file, since no file was there before.
  write_file(dir_ / "bad.rlb", hex("05 00 00 00 01 02"));
  ConvertResult result = convert_to_9388(dir_ / "out.lib", dir_ / "bad.rlb");
  EXPECT_EQ(result.outcome, Outcome::kLibraryDamaged);
  EXPECT_EQ(result.damage, RlbDirectory::Outcome::kCountMismatch);
  EXPECT_EQ(read_file(dir_ / "out.lib"), "");
}

TEST_F(DeviceLibrary, OutputThatCannotBeCreated) {
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()}});
  // The parent folder does not exist, so the output cannot be created.
  EXPECT_EQ(convert_to_9288(dir_ / "no-folder" / "out.lib", rlb).outcome, Outcome::kCannotCreateOutput);

  // The 9188 rewrite: an output it cannot put in place (here a folder holds
  // the name) is reported, and nothing written aside stays behind.
  fs::create_directories(dir_ / "taken" / "out.lib");
  EXPECT_EQ(convert_to_9188(dir_ / "taken" / "out.lib", rlb).outcome, Outcome::kCannotCreateOutput);
  EXPECT_TRUE(fs::is_directory(dir_ / "taken" / "out.lib"));
  // Only the folder itself remains in taken, so no file written aside was left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "taken"), fs::directory_iterator()), 1);
  EXPECT_EQ(convert_to_9188(dir_ / "no-folder" / "out.lib", rlb).outcome, Outcome::kCannotCreateOutput);
  // The 9188 conversion does not create the missing parent folder either.
  EXPECT_FALSE(fs::exists(dir_ / "no-folder"));
}

using Convert = ConvertResult (*)(const fs::path&, const fs::path&);
// Names a Convert command so that SCOPED_TRACE can tell which form a failed check came from.
struct Form {
  const char* name;
  Convert convert;
};
// Indexes 0 and 1 are the forms without an intermediate; EmptyOutputOnlyWhereNoFileWas uses only
// those two.
constexpr Form kForms[] = {{"9288", convert_to_9288}, {"9388", convert_to_9388}, {"9188", convert_to_9188}};

TEST_F(DeviceLibrary, OutputTheUserMayNotWriteIsRefusedWithTheReason) {
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()}});
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    const fs::path output = dir_ / (std::string(form.name) + ".lib");
    write_file(output, "old");
    // Read-only for everyone, so the platform's writer refuses to replace it.
    fs::permissions(output, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ConvertResult result = form.convert(output, rlb);
    EXPECT_EQ(result.outcome, Outcome::kCannotCreateOutput);
    EXPECT_NE(result.error.find(output.string()), std::string::npos) << result.error;
    // The reason is the system's error text, placed next to the path in error.
    EXPECT_NE(result.error.find("Permission denied"), std::string::npos) << result.error;
    EXPECT_BYTES_EQ("old", read_file(output));
  }
}

TEST_F(DeviceLibrary, AFullDiskKeepsTheOldLibraryAndSaysWhy) {
  // A 64 KiB file system mounted at dir_/disk, if the host allows one.
  zadkit::testing::SmallDisk disk(dir_ / "disk", 64 * 1024);
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
  // Ten records of 16 KiB in either form: more than the disk holds.
  write_file(dir_ / "big.rlb", testing::shared_block_rlb(10, solid_bmp(256, 256, 0xFFFFFF)));
  for (const Form& form : kForms) {
    SCOPED_TRACE(form.name);
    write_file(dir_ / "disk" / "out.lib", "old");
    ConvertResult result = form.convert(dir_ / "disk" / "out.lib", dir_ / "big.rlb");
    EXPECT_EQ(result.outcome, Outcome::kCannotWriteOutput);
    EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
    EXPECT_BYTES_EQ("old", read_file(dir_ / "disk" / "out.lib"));
    // The failed write leaves no aside file on the disk next to out.lib.
    EXPECT_EQ(zadkit::testing::names_in(dir_ / "disk"), std::vector<std::string>{"out.lib"});
  }
  // The 9188 intermediate on the full disk: the output stays as it was.
  zadkit::testing::ScopedEnv full_temp("TEMP", (dir_ / "disk").string());
  // This output lies outside the small disk, so only the intermediate in TEMP runs out of space.
  write_file(dir_ / "out.lib", "old");
  ConvertResult result = convert_to_9188(dir_ / "out.lib", dir_ / "big.rlb");
  EXPECT_EQ(result.outcome, Outcome::kCannotWriteOutput);
  EXPECT_NE(result.error.find("No space left on device"), std::string::npos) << result.error;
  EXPECT_BYTES_EQ("old", read_file(dir_ / "out.lib"));
}

TEST_F(DeviceLibrary, EmptyOutputOnlyWhereNoFileWas) {
  write_file(dir_ / "bad.rlb", hex("05 00 00 00 01 02"));
  // Both a missing and a damaged .rlb, each converted into a new name and over an existing file.
  for (const fs::path& rlb : {dir_ / "missing.rlb", dir_ / "bad.rlb"}) {
    // Only 9288 and 9388, because the 9188 form left no output at all for a missing .rlb in
    // LibraryNeverSavedLeavesEmptyOutput.
    for (const Form& form : {kForms[0], kForms[1]}) {
      SCOPED_TRACE(form.name);
      // Removed first so that each pass starts with no file of that name.
      fs::remove(dir_ / "new.lib");
      EXPECT_FALSE(form.convert(dir_ / "new.lib", rlb).done());
      EXPECT_EQ(read_file(dir_ / "new.lib"), "");
      EXPECT_TRUE(fs::exists(dir_ / "new.lib"));
      write_file(dir_ / "old.lib", "old library");
      EXPECT_FALSE(form.convert(dir_ / "old.lib", rlb).done());
      EXPECT_BYTES_EQ("old library", read_file(dir_ / "old.lib"));
    }
  }
}

TEST_F(DeviceLibrary, EachConversionHasAnIntermediateOfItsOwn) {
  // A file at the intermediate's name in the temporary folder is nobody's
  // business of this conversion.
  write_file(temp_ / "tmp.lib", hex("01 00 00 00  08 00 00 00") + kRecord40x1);
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()}});
  ASSERT_TRUE(convert_to_9188(dir_ / "out.lib", rlb).done());
  EXPECT_BYTES_EQ(hex("00 00 00 01  00 00 00 08") + kRecord3x5For9188, read_file(dir_ / "out.lib"));
  // The stray tmp.lib keeps its bytes and is the only name left in the folder, so the conversion
  // worked in a folder of its own.
  EXPECT_BYTES_EQ(hex("01 00 00 00  08 00 00 00") + kRecord40x1, read_file(temp_ / "tmp.lib"));
  EXPECT_EQ(zadkit::testing::names_in(temp_.path()), std::vector<std::string>{"tmp.lib"});

  // Two conversions at once, as from two windows: each output holds its own
  // library's records.
  const fs::path other = dir_ / "other.rlb";
  write_file(other, rlb_bytes({{"b.bmp", 0, 0, solid_bmp(40, 1, 0xFFFFFF)}}));
  // Five rounds of two 9188 conversions that share one temporary folder.
  for (int round = 0; round < 5; ++round) {
    ConvertResult first, second;
    std::thread a([&] { first = convert_to_9188(dir_ / "a.lib", rlb); });
    std::thread b([&] { second = convert_to_9188(dir_ / "b.lib", other); });
    a.join();
    b.join();
    ASSERT_TRUE(first.done() && second.done());
    EXPECT_BYTES_EQ(hex("00 00 00 01  00 00 00 08") + kRecord3x5For9188, read_file(dir_ / "a.lib"));
    EXPECT_BYTES_EQ(hex("00 00 00 01  00 00 00 08") + kRecord40x1For9188, read_file(dir_ / "b.lib"));
  }
  // No per-conversion folder is left behind after the threaded runs.
  EXPECT_EQ(zadkit::testing::names_in(temp_.path()), std::vector<std::string>{"tmp.lib"});
}

TEST_F(DeviceLibrary, TemporaryFolderThatCannotBeUsedIsNamedWithTheReason) {
  const fs::path rlb = write_rlb({{"a.bmp", 0, 0, grey_bmp_3x5()}});
  // TEMP names a folder that does not exist.
  zadkit::testing::ScopedEnv missing("TEMP", (dir_ / "missing").string());
  ConvertResult result = convert_to_9188(dir_ / "out.lib", rlb);
  EXPECT_EQ(result.outcome, Outcome::kTempFolderUnusable);
  EXPECT_NE(result.error.find((dir_ / "missing").string() + ": No such file or directory"), std::string::npos)
      << result.error;
  // The failure comes before the output is touched.
  EXPECT_FALSE(fs::exists(dir_ / "out.lib"));
}

TEST(Rewrite9188, RefusesIntermediateThatIsNoLibraryOfOurs) {
  // N = 1, offset 8 right after the table, then one complete record.
  const std::string good = hex("01 00 00 00  08 00 00 00") + kRecord3x5;
  EXPECT_TRUE(rewrite_9188(good).has_value());
  // Each of these cases must come back as nullopt instead of being rewritten.
  for (const std::string& bytes : {
           std::string(hex("01 00")),
           std::string(hex("02 00 00 00  08 00 00 00")),                                 // table past the end
           std::string(hex("01 00 00 00  09 00 00 00")) + kRecord3x5,                    // record cut short
           std::string(hex("01 00 00 00  08 00 00 00  04 00 00 00  01 02 03 04")),       // shorter than a header
           std::string(hex("01 00 00 00  02 00 00 00")) + kRecord3x5,                    // inside the table
           std::string(hex("02 00 00 00  0C 00 00 00  0C 00 00 00")) + kRecord3x5,       // one record twice
       }) {
    EXPECT_FALSE(rewrite_9188(bytes).has_value());
  }
}

}  // namespace
}  // namespace zadkit::imagelib

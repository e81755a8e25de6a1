/*
 * Each test calls the editor text functions on literal bytes or on files in a temporary folder and
 * compares the result byte for byte, with GBK bytes written in hex. The notes tests point the user
 * data folder at the temporary folder through XDG_DATA_HOME only while notes_path runs, then keep
 * using the path it returned.
 */
#include "wizard/editor_text.h"

#include <gtest/gtest.h>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "wizard/notice.h"

namespace zadkit::wizard {
namespace {
using platform::gbk;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

TEST(EditorText, LinesEndAtCrLfOrLoneCrAndEachGetsCrLf) {
  struct Case {
    const char* bytes;
    const char* text;
  } cases[] = {
      {"", ""},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\r\nb", "a\r\nb\r\n"},        // the last line without a line end
      {"a\nb\n", "a\nb\n\r\n"},        // LF alone stays inside the line
      {"a\rb", "a\r\nb\r\n"},          // a lone CR ends a line
      {"\r\n\r\n", "\r\n\r\n"},        // empty lines
      {"a\r\n\nb", "a\r\n\nb\r\n"},    // the LF after a CR LF begins the next line
      {"a\r\r\n", "a\r\n\r\n"},
  };
  // The bytes are passed as C strings, so no case may hold a NUL byte.
  for (const auto& c : cases) EXPECT_EQ(text_from_lines(c.bytes), c.text) << c.bytes;
}

TEST(EditorText, ScriptFileThatCannotBeReadSaysWhy) {
  TempDir dir;
  write_file(dir / "1-1.txt", "GOTO a\r\na:");
  TextRead read = read_text_file(dir / "1-1.txt");
  EXPECT_EQ(read.outcome, TextRead::Outcome::kRead);
  // "a:" has no line end, so text_from_lines gives it CR LF.
  EXPECT_EQ(read.text, "GOTO a\r\na:\r\n");

  // After this loop `read` holds the folder's result, which is why the next check sees the
  // writer's words rather than the system's reason.
  for (const auto& path : {dir / "missing.txt", dir.path()}) {
    read = read_text_file(path);
    EXPECT_EQ(read.outcome, TextRead::Outcome::kCannotOpen) << path;
    EXPECT_EQ(read.text, "");
    EXPECT_FALSE(read.reason.empty());
  }
  EXPECT_BYTES_EQ(hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE"), read.reason);  // 不是普通文件, for the folder

  // The read loop takes 65536-byte chunks while the size is at most 16 MiB: 256 full chunks reach
  // exactly the limit, one more read gets a single byte, and the size of limit + 1 gives
  // kTooLarge.
  std::filesystem::resize_file(dir / "1-1.txt", kMaxTextFileBytes + 1);  // sparse, no bytes written
  EXPECT_EQ(read_text_file(dir / "1-1.txt").outcome, TextRead::Outcome::kTooLarge);
}

TEST(EditorText, NotesLiveInTheUserDataFolderAndGainOneLinePerRoundTrip) {
  TempDir dir;
  std::optional<std::filesystem::path> path;
  {
    zadkit::testing::ScopedEnv data_home("XDG_DATA_HOME", dir.path().string());
    path = notes_path();
  }
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, dir / "zadkit" / "note.dat");

  // With no file, read_text_file gives kCannotOpen, and load_notes turns that into a default
  // TextRead because the file does not exist.
  EXPECT_EQ(load_notes(path).text, "");  // no file yet
  EXPECT_EQ(load_notes(path).outcome, TextRead::Outcome::kRead);
  // Even an empty pad is written with its one CR LF.
  EXPECT_TRUE(write_notes(path, load_notes(path).text, nullptr));
  EXPECT_EQ(read_file(*path), "\r\n");

  write_file(*path, "a\r\n");
  // "a\r\n" loads unchanged and is written back with one more CR LF, so each round trip adds one
  // empty line.
  EXPECT_TRUE(write_notes(path, load_notes(path).text, nullptr));
  EXPECT_EQ(read_file(*path), "a\r\n\r\n");
  EXPECT_TRUE(write_notes(path, load_notes(path).text, nullptr));
  EXPECT_EQ(read_file(*path), "a\r\n\r\n\r\n");
}

TEST(EditorText, NotesThatCannotBeWrittenSayWhy) {
  TempDir dir;
  write_file(dir / "file", "x");  // a file where the folder should be
  std::string reason;
  // create_directories fails because "file" is a regular file, so write_notes returns its reason
  // before opening anything.
  EXPECT_FALSE(write_notes(dir / "file" / "note.dat", "todo", &reason));
  EXPECT_FALSE(reason.empty());
  // This branch returns false without setting `reason`.
  EXPECT_FALSE(write_notes(std::nullopt, "todo", &reason));  // no user data folder
  EXPECT_EQ(read_file(dir / "file"), "x");
}

TEST(EditorText, LengthCaption) {
  struct Case {
    size_t bytes;
    const char* number;
    const char* kilobytes;
  } cases[] = {{0, "0", "0"},         {2, "2", "0.001953125"},  {512, "512", "0.5"},
               {1536, "1536", "1.5"}, {2048, "2048", "2"},      {3072, "3072", "3"},
               {1, "1", "0.0009765625"}, {70001, "70001", "68.3603515625"}};
  // 70001 is 68 * 1024 + 369, and 369 * 10^10 / 1024 is 3603515625, giving "68.3603515625". For 2
  // bytes, 19531250 is padded to ten digits and loses its trailing zero, giving "0.001953125".
  for (const auto& c : cases) {
    EXPECT_EQ(length_caption(c.bytes), "Talewright" + hex("2D 2D 2D CE C4 BC FE B3 A4 B6 C8 3A 20 20") + c.number +
                                           hex("20 D7 D6 BD DA 2C 20 20") + c.kilobytes + " KB")
        << c.bytes;  // Talewright---文件长度:  N 字节,  Q KB
  }
}

TEST(EditorText, ShowgutLine) {
  EXPECT_EQ(showgut_line(kShowgutCommand, ""), "SHOWGUT toppic botpic \"\"");
  EXPECT_EQ(showgut_line("SHOWGUT 3 4 ", hex("C4 E3 BA C3")), "SHOWGUT 3 4 \"" + hex("C4 E3 BA C3") + "\"");
  // No blank is added before the quote, and a CR LF inside the caption is kept as it is.
  EXPECT_EQ(showgut_line("SHOWGUT 3 4", "a\r\nb"), "SHOWGUT 3 4\"a\r\nb\"");
}

}  // namespace
}  // namespace zadkit::wizard

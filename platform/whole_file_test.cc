/*
 * Runs read_whole_file, read_file_start and read_failure_reason on real files made in a temporary
 * folder: a missing path, a folder, a FIFO, a device, a sparse file one byte past the default
 * bound and ordinary files. Each case is read twice, once into a string and once into a FileBytes,
 * and both reads must agree on outcome, message and reason. read_failure_reason is called straight
 * after each failure, because it reads errno.
 */
#include "platform/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// A failed read leaves the caller's string as it was. This holds whether opening fails (the
// missing path) or the path is refused for not being a regular file (the folder).
TEST(WholeFile, FailedReadsKeepWhatWasThere) {
  TempDir dir;
  std::string error;
  std::filesystem::create_directory(dir / "folder");
  std::string bytes = "kept";
  EXPECT_FALSE(read_whole_file(dir / "missing", &bytes, &error));
  EXPECT_FALSE(read_whole_file(dir / "folder", &bytes, &error));
  EXPECT_EQ(bytes, "kept");
}

TEST(WholeFile, FileBytesHoldTheWholeFile) {
  TempDir dir;
  std::string error;
  // The contents are an empty file, the two bytes 0x00 and 0xFF (so a zero byte must not end the
  // data) and 300000 bytes. Each round uses a fresh FileBytes.
  for (const std::string& content : {std::string(), std::string("\0\xFF", 2), std::string(300000, 'q')}) {
    write_file(dir / "in", content);
    FileBytes file;
    ASSERT_TRUE(read_whole_file(dir / "in", &file, &error)) << error;
    EXPECT_EQ(file.bytes(), content);
  }
  // One FileBytes serves both failures. Only the return value is checked here.
  FileBytes missing;
  EXPECT_FALSE(read_whole_file(dir / "missing", &missing, &error));
  EXPECT_FALSE(read_whole_file(dir.path(), &missing, &error));
}

TEST(WholeFile, ReadsOnlyRegularFilesWithinTheirBound) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  write_file(dir / "five", "12345");
  write_file(dir / "huge", "");
  // resize_file lengthens the file without writing data, so this case uses no real disk space, yet
  // the bound must still refuse it.
  std::filesystem::resize_file(dir / "huge", kDefaultReadLimit + 1);  // sparse
  const std::string too_large = hex("CE C4 BC FE CC AB B4 F3 28 B3 AC B9 FD 20");  // "文件太大(超过 "
  const std::string no_file = hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE");           // "不是普通文件"
  struct Case {
    std::filesystem::path path;
    std::uint64_t limit;
    bool read;
    std::string message_start;
    std::string reason;  // read_failure_reason() after the failure
  } cases[] = {
      {dir / "five", 5, true, "", ""},
      // "文件太大,无法读取: "; 文件太大(超过 4 字节)
      {dir / "five", 4, false, hex("CE C4 BC FE CC AB B4 F3 2C CE DE B7 A8 B6 C1 C8 A1 3A 20"),
       too_large + "4" + hex("20 D7 D6 BD DA 29")},
      {dir / "huge", kDefaultReadLimit, false, hex("CE C4 BC FE CC AB B4 F3 2C CE DE B7 A8 B6 C1 C8 A1 3A 20"),
       too_large + "64 MiB)"},
      // "不是普通文件,无法读取: " (a FIFO would block, /dev/zero never ends)
      {dir / "fifo", kDefaultReadLimit, false, no_file + hex("2C CE DE B7 A8 B6 C1 C8 A1 3A 20"), no_file},
      {"/dev/zero", kDefaultReadLimit, false, no_file + hex("2C CE DE B7 A8 B6 C1 C8 A1 3A 20"), no_file},
      // "无法打开文件: " and the system's reason after the name
      {dir / "missing", kDefaultReadLimit, false, hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE 3A 20"),
       "No such file or directory"},
      {dir.path(), kDefaultReadLimit, false, hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE 3A 20"), "Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string bytes, error;
    const bool read = read_whole_file(c.path, &bytes, &error, c.limit);
    // The reason is taken before any other call can change errno.
    const std::string reason = read ? "" : read_failure_reason(c.limit);
    EXPECT_EQ(read, c.read);
    // rfind(prefix, 0) == 0 means the message starts with the prefix. For the successful case the
    // prefix is empty and always matches.
    EXPECT_EQ(error.rfind(c.message_start, 0), 0u);
    EXPECT_BYTES_EQ(c.reason, reason);
    FileBytes held;
    std::string held_error;
    const bool held_read = read_whole_file(c.path, &held, &held_error, c.limit);
    const std::string held_reason = held_read ? "" : read_failure_reason(c.limit);
    EXPECT_EQ(held_read, c.read);
    // The FileBytes overload must word its error exactly as the string overload does.
    EXPECT_EQ(held_error, error);
    EXPECT_BYTES_EQ(c.reason, held_reason);
  }
  std::string bytes, error;
  EXPECT_FALSE(read_whole_file(dir / "missing", &bytes, &error));
  EXPECT_NE(error.find(": No such file or directory"), std::string::npos) << error;
  // The bound's refusal is told apart from every other failure.
  errno = 0;
  EXPECT_FALSE(read_whole_file(dir / "five", &bytes, &error, 4));
  EXPECT_EQ(errno, EFBIG);
  FileBytes held;
  errno = 0;
  EXPECT_FALSE(read_whole_file(dir / "five", &held, &error, 4));
  EXPECT_EQ(errno, EFBIG);
  // The start of a file is read on the same terms.
  for (const std::filesystem::path& path : {dir / "fifo", std::filesystem::path("/dev/zero")}) {
    // Even with a bound of 10, the FIFO and the device are refused rather than read up to the
    // bound.
    EXPECT_FALSE(read_file_start(path, 10, &bytes, &error));
    EXPECT_EQ(error.rfind(hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE 2C CE DE B7 A8 B6 C1 C8 A1 3A 20"), 0), 0u);
  }
}

TEST(WholeFile, FileStartStopsAtTheLimit) {
  TempDir dir;
  const std::string content(70000, 'x');
  write_file(dir / "in", content);
  struct Case {
    std::size_t limit;
    std::size_t expected;
  };
  // Bounds around the 70000-byte file. A bound of 0 reads nothing, a bound below the size cuts the
  // file there, and a bound at or above the size gives the whole file. npos, the largest size_t,
  // also gives all 70000 bytes.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{65536, 65536}, Case{69999, 69999}, Case{70000, 70000},
                        Case{70001, 70000}, Case{std::string::npos, 70000}}) {
    SCOPED_TRACE(c.limit);
    std::string bytes, error;
    ASSERT_TRUE(read_file_start(dir / "in", c.limit, &bytes, &error)) << error;
    EXPECT_EQ(bytes, content.substr(0, c.expected));
  }
  std::string bytes, error;
  EXPECT_FALSE(read_file_start(dir / "missing", 10, &bytes, &error));
  EXPECT_FALSE(read_file_start(dir.path(), 10, &bytes, &error));
  // Only the last failure's message is checked, and only for not being empty.
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace zadkit::platform

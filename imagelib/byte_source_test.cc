/*
 * Checks that both sources accept exactly the ranges within ten bytes, and that FileSource opens
 * only regular files.
 */
#include "imagelib/byte_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/testing.h"

namespace zadkit::imagelib {
namespace {

using zadkit::testing::TempDir;
using zadkit::testing::write_file;

TEST(ByteSource, ReadsOnlyWhatIsThere) {
  TempDir dir;
  write_file(dir / "bytes", "0123456789");
  FileSource file;
  ASSERT_TRUE(file.open(dir / "bytes"));
  MemorySource memory("0123456789");
  for (ByteSource* source : {static_cast<ByteSource*>(&file), static_cast<ByteSource*>(&memory)}) {
    EXPECT_EQ(source->size(), 10u);
    struct Case {
      uint64_t offset;
      size_t length;
      const char* bytes;  // null: refused
    };
    for (const Case& c : {Case{0, 10, "0123456789"}, Case{7, 3, "789"}, Case{10, 0, ""}, Case{3, 2, "34"},
                          Case{8, 3, nullptr}, Case{11, 0, nullptr}, Case{UINT64_MAX, 1, nullptr}}) {
      std::string out(c.length, '\0');
      EXPECT_EQ(source->read(c.offset, c.length, out.data()), c.bytes != nullptr) << c.offset << "+" << c.length;
      if (c.bytes) {
        EXPECT_EQ(out, c.bytes);
      }
    }
  }
}

TEST(ByteSource, FileSourceOpensRegularFilesOnly) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  FileSource source;
  // A missing file and a pipe are refused, and so is the folder itself.
  for (const char* name : {"missing", "pipe", ""}) EXPECT_FALSE(source.open(dir / name)) << name;  // "": the folder
  EXPECT_FALSE(source.open(""));
  // A device is refused although it can be read.
  EXPECT_FALSE(source.open("/dev/zero"));
}

}  // namespace
}  // namespace zadkit::imagelib

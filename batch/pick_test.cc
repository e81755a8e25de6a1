/*
 * Checks the folder name each dialog choice yields, and which entries of a temporary folder a
 * folder pick keeps and in what order.
 */
#include "batch/pick.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::batch {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

TEST(PickTest, FilesNameTheirFolder) {
  // A single file's folder loses its trailing separator, several files keep it, and the root stays
  // "/" either way.
  const struct {
    std::vector<fs::path> files;
    std::string folder;
  } cases[] = {
      {{"/s/a/1-1.txt"}, "/s/a"},
      {{"/s/a/1-1.txt", "/s/a/1-2.txt"}, "/s/a/"},
      {{"/1-1.txt"}, "/"},
      {{"/1-1.txt", "/1-2.txt"}, "/"},  // no doubled separator in the root
      {{}, ""},
  };
  for (const auto& c : cases) {
    Pick pick = pick_files(c.files);
    EXPECT_EQ(c.folder, pick.script_folder);
    EXPECT_EQ(c.files, pick.items);
  }
}

TEST(PickTest, AFolderGivesItsTxtFilesOnly) {
  TempDir dir;
  // Only "1-1.txt", "2 5.txt" and ".txt" end in exactly ".txt".
  for (const char* name : {"1-1.txt", "1-2.TXT", "readme.doc", "2 5.txt", "txt", ".txt"}) write_file(dir / name, "");
  // A directory with a matching name must still be skipped.
  fs::create_directory(dir / "sub.txt");
  fs::create_directory(dir / "sub");
  // A file in a subfolder must not be found, because the scan only looks directly in the folder.
  write_file(dir / "sub" / "3-1.txt", "");

  Pick pick = pick_folder(dir.path().string());
  EXPECT_EQ(dir.path().string(), pick.script_folder);
  // ".txt" sorts before the names that start with digits.
  EXPECT_EQ((std::vector<fs::path>{dir / ".txt", dir / "1-1.txt", dir / "2 5.txt"}), pick.items);
  EXPECT_EQ(pick.items, pick_folder(dir.path().string() + "/").items);  // no doubled separator
}

}  // namespace
}  // namespace zadkit::batch

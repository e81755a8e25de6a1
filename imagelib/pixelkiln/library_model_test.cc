/*
 * Tests LibraryModel, which holds a list of entries read from or saved to a .rlb file, a selected
 * line, a saved state and a status text for the tile size. Each test builds its files in a
 * TempDir, with rlb_bytes for libraries and solid_bmp for pictures. It then drives the model
 * through its public calls and checks the lines, the selection, the saved state and the GBK texts
 * the calls return, byte for byte. Message texts are written as hex bytes, with their wording
 * given in comments beside them.
 */
#include "imagelib/pixelkiln/library_model.h"

#include <gtest/gtest.h>

#include <functional>

#include "imagelib/test_bmp.h"
#include "imagelib/test_rlb.h"
#include "platform/testing/testing.h"

namespace zadkit::pixelkiln {
namespace {

namespace fs = std::filesystem;
using imagelib::testing::rlb_bytes;
using imagelib::testing::RlbInput;
using imagelib::testing::solid_bmp;
using zadkit::testing::InFolder;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// The status text before any picture has been drawn; both the model's split_text() and the free
// split_text_at_start() must give it.
const std::string kSplitAtStart = hex("B7 D6 B8 EE A3 BA");  // 分割：

// Writes files of the given names (holding their name unless `data` is given)
// and adds them in one command.
Messages add_files(LibraryModel& model, const TempDir& dir, const std::vector<std::string>& names,
                   const std::string& data = "") {
  std::vector<fs::path> paths;
  for (const std::string& name : names) {
    // With data empty, each file holds its own name, so no two files share content; a non-empty
    // data gives every file the same bytes.
    write_file(dir / name, data.empty() ? name : data);
    paths.push_back(dir / name);
  }
  // All paths go to add_pictures in one call, so the returned Messages cover the whole batch.
  return model.add_pictures(paths);
}

TEST(LibraryModel, SaveAsksForAPathFirstAndOpenSelectsLineZero) {
  TempDir dir;
  LibraryModel model;
  EXPECT_TRUE(model.needs_path());
  std::string error = "old";
  EXPECT_FALSE(model.save_library(&error));
  // The preset "old" shows that the error text is overwritten even though no file was written.
  EXPECT_EQ(error, "");
  EXPECT_TRUE(fs::is_empty(dir.path()));
  EXPECT_TRUE(model.save_library_as(dir / "empty.rlb", &error));
  EXPECT_FALSE(model.needs_path());
  // An empty model saves as exactly these four zero bytes.
  EXPECT_BYTES_EQ(hex("00 00 00 00"), read_file(dir / "empty.rlb"));

  LibraryModel opened;
  EXPECT_EQ(opened.open_library(dir / "empty.rlb"), Messages{});
  EXPECT_EQ(opened.selected(), -1);
  EXPECT_EQ(opened.library_path(), dir / "empty.rlb");

  write_file(dir / "two.rlb", rlb_bytes({{"a.bmp", 0, 0, "a"}, {"b.bmp", 0, 0, "b"}}));
  opened.open_library(dir / "two.rlb");
  EXPECT_EQ(opened.selected(), 0);
  // Each line is the 1-based entry number, padded to four digits, then a space and the entry name.
  EXPECT_EQ(opened.list_lines(), (std::vector<std::string>{"0001 a.bmp", "0002 b.bmp"}));
}

TEST(LibraryModel, TheListDiffersFromItsFileAfterEachEditUntilSavedOrOpened) {
  TempDir dir;
  write_file(dir / "a.bmp", "a");
  LibraryModel model;
  EXPECT_EQ(model.saved_state(), SavedState::kNeverSaved);
  EXPECT_FALSE(model.modified());
  // The same path is added twice; the list is now modified, yet with no file it stays kNeverSaved.
  model.add_pictures({dir / "a.bmp", dir / "a.bmp"});
  EXPECT_TRUE(model.modified());
  EXPECT_EQ(model.saved_state(), SavedState::kNeverSaved);
  std::string error;
  ASSERT_TRUE(model.save_library_as(dir / "two.rlb", &error));
  EXPECT_EQ(model.saved_state(), SavedState::kSaved);

  struct Case {
    const char* what;
    std::function<void(LibraryModel&)> edit;
    SavedState after;
  };
  // Each case edits a freshly opened copy of two.rlb and gives the state expected after it. Edits
  // that fail or do nothing (a file that is not there, no selection) leave kSaved. A failed open
  // or a failed save-as keeps the modification.
  const Case cases[] = {
      {"add", [&](LibraryModel& m) { m.add_pictures({dir / "a.bmp"}); }, SavedState::kModified},
      {"add a missing file", [&](LibraryModel& m) { m.add_pictures({dir / "missing.bmp"}); }, SavedState::kSaved},
      {"replace", [&](LibraryModel& m) { m.replace_entry(dir / "a.bmp"); }, SavedState::kModified},
      {"replace by a missing file", [&](LibraryModel& m) { m.replace_entry(dir / "missing.bmp"); }, SavedState::kSaved},
      {"delete", [](LibraryModel& m) { m.delete_entry(); }, SavedState::kModified},
      {"delete without a selection", [](LibraryModel& m) { m.select(-1), m.delete_entry(); }, SavedState::kSaved},
      {"edit, then save", [&](LibraryModel& m) { m.delete_entry(), m.save_library(&error); }, SavedState::kSaved},
      {"edit, then save as", [&](LibraryModel& m) { m.delete_entry(), m.save_library_as(dir / "one.rlb", &error); },
       SavedState::kSaved},
      {"edit, then open", [&](LibraryModel& m) { m.delete_entry(), m.open_library(dir / "two.rlb"); },
       SavedState::kSaved},
      {"edit, then fail to open", [&](LibraryModel& m) { m.delete_entry(), m.open_library(dir / "missing.rlb"); },
       SavedState::kModified},
      // The new path's file does not hold the list, whatever the old one held.
      {"save under a path that cannot be written",
       [&](LibraryModel& m) { m.save_library_as(dir / "missing-folder" / "x.rlb", &error); }, SavedState::kModified},
  };
  for (const Case& c : cases) {
    // edited.rlb is restored before each case, because the "edit, then save" case writes into it
    // and would change the starting point of later cases.
    fs::copy_file(dir / "two.rlb", dir / "edited.rlb", fs::copy_options::overwrite_existing);
    LibraryModel opened;
    ASSERT_EQ(opened.open_library(dir / "edited.rlb"), Messages{});
    ASSERT_EQ(opened.saved_state(), SavedState::kSaved);
    c.edit(opened);
    EXPECT_EQ(opened.saved_state(), c.after) << c.what;
    // modified() must agree with saved_state(): true only for kModified.
    EXPECT_EQ(opened.modified(), c.after == SavedState::kModified) << c.what;
  }
}

TEST(LibraryModel, PreviewSetsTheStatusTextOfPicturesOnly) {
  TempDir dir;
  // The first entry is a 3x2 white picture with a tile size of 16 by 8; the second is text, which
  // cannot be drawn.
  write_file(dir / "in.rlb", rlb_bytes({{"tiles.bmp", 16, 8, solid_bmp(3, 2, 0xFFFFFF)}, {"notes.txt", 4, 4, "text"}}));
  LibraryModel model;
  EXPECT_BYTES_EQ(kSplitAtStart, model.split_text());
  EXPECT_BYTES_EQ(kSplitAtStart, split_text_at_start());
  model.open_library(dir / "in.rlb");
  // Opening alone leaves the status text as it was; only drawing a picture changes it.
  EXPECT_BYTES_EQ(kSplitAtStart, model.split_text());  // nothing drawn yet

  auto colour = model.draw_preview();
  ASSERT_TRUE(colour.has_value());
  // Six pixels (3 by 2), each the white colour with its top byte set to FF.
  EXPECT_EQ(colour->pixels(), std::vector<uint32_t>(6, 0xFFFFFFFFu));
  // After drawing, the text gains the drawn entry's tile width and height, 16 and 8.
  EXPECT_BYTES_EQ(hex("B7 D6 B8 EE A3 BA 31 36 20 2A 20 38"), model.split_text());  // 分割：16 * 8
  model.set_view_mode(ViewMode::kFourGrey);
  // In the four-grey view the same white pixels come out as 0xFFC0C0C0.
  EXPECT_EQ(model.draw_preview()->pixels(), std::vector<uint32_t>(6, 0xFFC0C0C0u));

  model.select(1);  // no picture: the status text stays
  EXPECT_FALSE(model.draw_preview().has_value());
  EXPECT_BYTES_EQ(hex("B7 D6 B8 EE A3 BA 31 36 20 2A 20 38"), model.split_text());
  // An index past the last line clears the selection to -1 rather than keeping the old one.
  model.select(5);
  EXPECT_EQ(model.selected(), -1);
  EXPECT_FALSE(model.draw_preview().has_value());
}

// 101 files are added in one call, and the selection moves to the last of them, index 100.
TEST(LibraryModel, AddingSelectsTheLastLine) {
  TempDir dir;
  LibraryModel model;
  std::vector<std::string> names;
  for (int i = 0; i < 101; ++i) names.push_back("p" + std::to_string(i) + ".bmp");
  EXPECT_EQ(add_files(model, dir, names), Messages{});
  EXPECT_EQ(model.selected(), 100);
  EXPECT_EQ(model.list_line(11), "0012 p11.bmp");
  // A file that cannot be opened is skipped silently.
  EXPECT_EQ(model.add_pictures({dir / "missing.bmp"}), Messages{});
  // The count is unchanged after the file that could not be opened.
  EXPECT_EQ(model.library().count(), 101);
}

// Each name holding a character outside GBK (an emoji here) is refused with its own message, and
// nothing is added. The message writes that character as its code point.
TEST(LibraryModel, NamesGbkCannotHoldAreRefusedNamingTheFile) {
  TempDir dir;
  LibraryModel model;
  const std::vector<std::string> names = {"smile\xF0\x9F\x98\x80.bmp", "grin\xF0\x9F\x98\x81.bmp"};
  const Messages messages = add_files(model, dir, names);
  // 文件名含有GBK无法表示的字符!\n<folder>/smile[U+1F600].bmp, and the same for the other.
  const std::string text = hex("CE C4 BC FE C3 FB BA AC D3 D0 47 42 4B CE DE B7 A8 B1 ED CA BE B5 C4 D7 D6 B7 FB 21 0A");
  // One message per refused file, in the order the names were given.
  EXPECT_EQ(messages, (Messages{text + (dir / "smile[U+1F600].bmp").string(), text + (dir / "grin[U+1F601].bmp").string()}));
  EXPECT_EQ(model.library().count(), 0);
}

TEST(LibraryModel, FullLibraryStopsTheAddWithOneMessage) {
  TempDir dir;
  // A library of exactly imagelib::kMaxEntries entries, so that any further add finds it full.
  std::vector<RlbInput> most(imagelib::kMaxEntries, RlbInput{"x", 0, 0, "d"});
  write_file(dir / "most.rlb", rlb_bytes(most));
  LibraryModel model;
  model.open_library(dir / "most.rlb");
  const Messages messages = add_files(model, dir, {"a.bmp", "b.bmp", "c.bmp"});
  // The full library stops the whole batch with a single message, not one per file.
  ASSERT_EQ(messages.size(), 1u);
  // 资源库最多容纳10000个条目，无法再添加!
  EXPECT_BYTES_EQ(hex("D7 CA D4 B4 BF E2 D7 EE B6 E0 C8 DD C4 C9 31 30 30 30 30 B8 F6 CC F5 C4 BF A3 AC CE DE B7 A8"
                      "D4 D9 CC ED BC D3 21"),
                  messages[0]);
  EXPECT_EQ(model.library().count(), imagelib::kMaxEntries);
  EXPECT_EQ(model.selected(), 0);
}

TEST(LibraryModel, DeleteKeepsTheLineNumberClampedToTheLast) {
  TempDir dir;
  LibraryModel model;
  // Five entries A to E. The expected lines show the deleted line's place taken by the last entry:
  // deleting B from A B C D E gives A E C D, not A C D E.
  add_files(model, dir, {"A", "B", "C", "D", "E"});
  struct Case {
    int select;
    int selected_after;
    std::vector<std::string> lines;
  };
  for (const Case& c : {
           Case{1, 1, {"0001 A", "0002 E", "0003 C", "0004 D"}},
           Case{3, 2, {"0001 A", "0002 E", "0003 C"}},  // the last line: the selection moves up
           Case{-1, -1, {"0001 A", "0002 E", "0003 C"}},  // no selection: nothing happens
       }) {
    model.select(c.select);
    model.delete_entry();
    EXPECT_EQ(model.selected(), c.selected_after);
    EXPECT_EQ(model.list_lines(), c.lines);
  }
  LibraryModel single;
  add_files(single, dir, {"only"});
  // Deleting the only entry leaves an empty list and no selection.
  single.delete_entry();
  EXPECT_EQ(single.selected(), -1);
  EXPECT_EQ(single.library().count(), 0);
}

TEST(LibraryModel, ReplaceResetsTheTileSizeShownAfterDrawing) {
  TempDir dir;
  write_file(dir / "in.rlb", rlb_bytes({{"old.bmp", 16, 16, "old"}, {"keep.bmp", 8, 8, "keep"}}));
  write_file(dir / "new.bmp", solid_bmp(2, 2, 0x00FF00));
  LibraryModel model;
  model.open_library(dir / "in.rlb");
  model.select(-1);
  // With no selection, replace_entry returns no messages and entry 0 keeps its name.
  EXPECT_EQ(model.replace_entry(dir / "new.bmp"), Messages{});  // no selection: nothing
  EXPECT_EQ(model.library().entry(0).name, "old.bmp");
  model.select(0);
  model.replace_entry(dir / "new.bmp");
  EXPECT_EQ(model.selected(), 0);
  // The replaced line takes the new file's name and keeps its place and the selection.
  EXPECT_EQ(model.list_line(0), "0001 new.bmp");
  ASSERT_TRUE(model.draw_preview().has_value());
  // The new entry's tile size reads 0 by 0, not the 16 by 16 of the entry it replaced.
  EXPECT_BYTES_EQ(hex("B7 D6 B8 EE A3 BA 30 20 2A 20 30"), model.split_text());  // 分割：0 * 0
}

TEST(LibraryModel, ExportGoesBesideTheLibraryOrIntoTheCurrentFolder) {
  TempDir dir;
  fs::create_directory(dir / "lib");
  fs::create_directory(dir / "work");
  fs::create_directory(dir / "home");
  LibraryModel model;
  // The file holds known bytes, so each exported copy can be compared with them directly.
  add_files(model, dir, {"pic.bmp"}, "BM picture");
  {
    // With no library path yet, the export goes to the current folder, which InFolder sets to work
    // for this block only.
    InFolder work(dir / "work");
    const Messages exported = model.export_entry();
    EXPECT_EQ(read_file(dir / "work" / "pic.bmp"), "BM picture");
    // 文件 pic.bmp\n导出成功!
    EXPECT_EQ(exported, Messages{hex("CE C4 BC FE 20 70 69 63 2E 62 6D 70 0A B5 BC B3 F6 B3 C9 B9 A6 21")});
  }
  std::string error;
  ASSERT_TRUE(model.save_library_as(dir / "lib" / "in.rlb", &error));
  // Once the library is saved, exports go beside its file, in lib.
  model.export_entry();
  EXPECT_EQ(read_file(dir / "lib" / "pic.bmp"), "BM picture");
  model.select(-1);
  // With no selection, export creates no file and returns no message.
  EXPECT_EQ(model.export_entry(), Messages{});

  // A name that is no plain file name is refused, naming it: 文件 <path>\n创建失败!\n
  // 条目名“.bashrc”含有路径分隔符、以“.”开头或为空，不能用作文件名。
  write_file(dir / "home" / "in.rlb", rlb_bytes({{".bashrc", 0, 0, "rm -rf ~"}}));
  // The only entry is named .bashrc; such a name must never become a file in the library's folder.
  model.open_library(dir / "home" / "in.rlb");
  EXPECT_EQ(model.export_entry(),
            Messages{hex("CE C4 BC FE 20") + (dir / "home" / ".bashrc").string() +
                     hex("0A B4 B4 BD A8 CA A7 B0 DC 21 0A CC F5 C4 BF C3 FB A1 B0") + ".bashrc" +
                     hex("A1 B1 BA AC D3 D0 C2 B7 BE B6 B7 D6 B8 F4 B7 FB A1 A2 D2 D4 A1 B0 2E A1 B1 BF AA CD B7 BB F2 CE AA"
                         "BF D5 A3 AC B2 BB C4 DC D3 C3 D7 F7 CE C4 BC FE C3 FB A1 A3")});
  // Only the library remains in home, so the refused name created no file.
  EXPECT_EQ(zadkit::testing::names_in(dir / "home"), std::vector<std::string>{"in.rlb"});
}

TEST(LibraryModel, FailedOpenAndSaveKeepWhatTheUserHas) {
  TempDir dir;
  LibraryModel model;
  add_files(model, dir, {"keep.bmp"});
  std::string error;
  ASSERT_TRUE(model.save_library_as(dir / "keep.rlb", &error));
  write_file(dir / "damaged.rlb", hex("05 00 00 00"));
  // The damaged file gives one message.
  EXPECT_EQ(model.open_library(dir / "damaged.rlb").size(), 1u);
  // A file that is not there gives no message; like the damaged one, it leaves the path and the
  // list as they were.
  EXPECT_EQ(model.open_library(dir / "missing.rlb"), Messages{});
  EXPECT_EQ(model.library_path(), dir / "keep.rlb");
  EXPECT_EQ(model.list_lines(), std::vector<std::string>{"0001 keep.bmp"});

  // A path that cannot be written is still taken, as the user chose it.
  EXPECT_FALSE(model.save_library_as(dir / "missing-folder" / "x.rlb", &error));
  EXPECT_FALSE(error.empty());
  // Even though it failed, save_library_as has taken the chosen path as the library's path.
  EXPECT_EQ(model.library_path(), dir / "missing-folder" / "x.rlb");
}

void make_read_only(const fs::path& file) {
  // Only read bits remain, so the model's writes to this file are refused.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// What the platform's writer says about a file the user may not write (GBK):
// 无法写入文件: <path>: Permission denied
std::string refused(const fs::path& file) {
  return hex("CE DE B7 A8 D0 B4 C8 EB CE C4 BC FE 3A 20") + file.string() + ": Permission denied";
}

TEST(LibraryModel, FilesTheUserMadeReadOnlyAreRefusedWithTheReason) {
  TempDir dir;
  // TEMP points at the test folder for the whole test, so a conversion that uses the temporary
  // folder stays inside the TempDir.
  zadkit::testing::ScopedEnv temp("TEMP", dir.path().string());
  const std::string library = rlb_bytes({{"pic.bmp", 0, 0, solid_bmp(2, 2, 0xFFFFFF)}});
  write_file(dir / "in.rlb", library);
  make_read_only(dir / "in.rlb");
  LibraryModel model;
  ASSERT_EQ(model.open_library(dir / "in.rlb"), Messages{});

  // S on the opened library. 保存资源库文件失败!\n…
  std::string error;
  EXPECT_FALSE(model.save_library(&error));
  EXPECT_EQ(error, hex("B1 A3 B4 E6 D7 CA D4 B4 BF E2 CE C4 BC FE CA A7 B0 DC 21 0A") + refused(dir / "in.rlb"));
  // The refused save leaves the read-only file's bytes untouched.
  EXPECT_BYTES_EQ(library, read_file(dir / "in.rlb"));

  // E onto a read-only file of the entry's name. 文件 <path>\n创建失败!\n…
  write_file(dir / "pic.bmp", "mine");
  make_read_only(dir / "pic.bmp");
  const std::string shown = (dir / "pic.bmp").string();
  EXPECT_EQ(model.export_entry(), Messages{hex("CE C4 BC FE 20") + shown + hex("0A B4 B4 BD A8 CA A7 B0 DC 21 0A") +
                                           refused(dir / "pic.bmp")});
  // The user's read-only file keeps its content.
  EXPECT_EQ(read_file(dir / "pic.bmp"), "mine");

  // Every conversion onto a read-only library. 打开目标机型库文件失败！\n…
  write_file(dir / "out.lib", "old");
  make_read_only(dir / "out.lib");
  // All three device forms fail in the same way when creating the output, naming the file and the
  // reason, and they leave its content as it was.
  for (DeviceForm form : {DeviceForm::k9188, DeviceForm::k9288, DeviceForm::k9388}) {
    EXPECT_EQ(model.convert(form, dir / "out.lib"),
              Messages{hex("B4 F2 BF AA C4 BF B1 EA BB FA D0 CD BF E2 CE C4 BC FE CA A7 B0 DC A3 A1 0A") +
                       refused(dir / "out.lib")});
    EXPECT_EQ(read_file(dir / "out.lib"), "old");
  }
}

TEST(LibraryModel, AConversionThatLeftEntriesOutNeverSaysItSucceeded) {
  TempDir dir;
  zadkit::testing::ScopedEnv temp("TEMP", dir.path().string());
  // Pieces of the summary message, joined below with the counts between them.
  const std::string incomplete = hex("D7 AA BB BB CE B4 CD EA B3 C9 A3 A1");  // 转换未完成！
  const std::string of = hex("CF EE D6 D0 D3 D0");                       // 项中有
  const std::string not_converted = hex("CF EE C3 BB D3 D0 D7 AA BB BB A1 A3");  // 项没有转换。
  const std::string entry = hex("B5 DA");                                 // 第

  // A picture the decoder refuses ends the conversion there, naming it.
  write_file(dir / "broken.rlb", rlb_bytes({{"a.bmp", 0, 0, solid_bmp(2, 2, 0xFFFFFF)},
                                            {"bad.bmp", 0, 0, "BM but no bitmap"},
                                            {"c.bmp", 0, 0, solid_bmp(2, 2, 0xFFFFFF)}}));
  LibraryModel model;
  model.open_library(dir / "broken.rlb");
  // For each form, the bad second picture stops the conversion. First comes a message naming entry
  // 2, then the summary: 2 of 3 not converted, the stopped entry and the one after it.
  for (DeviceForm form : {DeviceForm::k9188, DeviceForm::k9288, DeviceForm::k9388}) {
    // 创建HBITMAP对象失败!\n第2项(bad.bmp), then 转换未完成！3项中有2项没有转换。
    EXPECT_EQ(model.convert(form, dir / "out.lib"),
              (Messages{hex("B4 B4 BD A8 48 42 49 54 4D 41 50 B6 D4 CF F3 CA A7 B0 DC 21 0A") + entry +
                            hex("32 CF EE 28") + "bad.bmp)",
                        incomplete + "3" + of + "2" + not_converted}));
  }

  // Twelve records refused: ten are named, the rest counted.
  std::vector<RlbInput> refused;
  // A tile width of -1 gets each of the twelve records refused for a negative size.
  for (int i = 0; i < 12; ++i) refused.push_back({"n" + std::to_string(i) + ".bmp", -1, 1, solid_bmp(1, 1, 0)});
  write_file(dir / "refused.rlb", rlb_bytes(refused));
  model.open_library(dir / "refused.rlb");
  std::string lines;
  for (int i = 0; i < 10; ++i) {
    // 第N项(nI.bmp)：分割尺寸为负数，未转换!
    lines += entry + std::to_string(i + 1) + hex("CF EE 28") + "n" + std::to_string(i) + ".bmp" + hex("29 A3 BA") +
             hex("B7 D6 B8 EE B3 DF B4 E7 CE AA B8 BA CA FD A3 AC CE B4 D7 AA BB BB 21 0A");
  }
  // The two records past the ten that are listed are only counted.
  lines += hex("A1 AD A1 AD C1 ED D3 D0") + "2" + hex("CF EE CE B4 D7 AA BB BB 21");  // ……另有2项未转换!
  // The summary says 12 of 12, since every record was refused.
  EXPECT_EQ(model.convert(DeviceForm::k9288, dir / "out.lib"),
            (Messages{lines, incomplete + "12" + of + "12" + not_converted}));
}

}  // namespace
}  // namespace zadkit::pixelkiln

/*
 * Exercises the window through scripted dialogs on small packages in a temporary folder. A package
 * here is 36 bytes of 0x01, the 8-byte name field, a 0x77 byte and a tail. Each test checks the
 * bytes written, the messages with their titles, and that the start button is enabled afterwards.
 * The expected bytes show how the byte sum is kept: tail bytes are raised toward 0xFF or lowered
 * toward 0, front first, until the difference is absorbed.
 */
#include "gamefile/titlesmith/titlesmith_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::titlesmith {
namespace {
using platform::window::Buttons;
using platform::window::DialogKind;
using platform::window::ScriptedDialogs;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
namespace wt = platform::window::testing;

const std::string kSuccess = hex("B3 C9 B9 A6");                 // 成功
const std::string kHint = hex("CC E1 CA BE");                    // 提示
const std::string kTooLong = hex("CA E4 C8 EB B3 A4 B6 C8 B3 AC B1 EA A3 A1");  // 输入长度超标！

// 36 bytes, the name field, byte 44 (0x77) and the compensation area.
std::string package(std::string_view field, std::string_view tail) {
  return std::string(36, '\x01') + std::string(field) + hex("77") + std::string(tail);
}

class TitlesmithTest : public ::testing::Test {
 protected:
  void SetUp() override { form.show(); }
  // The streamed operand is only evaluated when the check fails, so front() is read only from a
  // non-empty list.
  void TearDown() override { EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front(); }

  void open_package(const std::filesystem::path& path) {
    // The scripted dialog returns this path when the menu action shows the open dialog.
    dialogs.choose_file(path);
    wt::trigger_menu(&form, "dakai");
  }

  TempDir dir;
  ScriptedDialogs dialogs;
  TitlesmithWindow form{dialogs};
};

TEST_F(TitlesmithTest, WritesTheNameAndCompensatesTheDifference) {
  write_file(dir / "game.bda", package("AAAAAAAA", hex("10 20 30")));
  open_package(dir / "game.bda");
  // Opening shows only the open-file dialog, with the filter and index 1 set by the constructor.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs.shown()[0].file.filter, hex("62 64 61 CE C4 BC FE 28 2A 2E 62 64 61 29 7C 2A 2E 62 64 61"));
  EXPECT_EQ(dialogs.shown()[0].file.filter_index, 1);

  wt::type_text(&form, "Text1", "AB");
  EXPECT_TRUE(wt::shows_caption(&form, "Titlesmith"));
  wt::grab_window(&form, "titlesmith");
  wt::click(&form, "Command1");
  // Worked sum: the field drops from eight 0x41 (520) to 0x41 0x42 (131), 389 less. The tail
  // absorbs it by raising 0x10 to 0xFF (+239) and 0x20 to 0xB6 (+150), leaving 0x30.
  EXPECT_BYTES_EQ(package(hex("41 42 00 00 00 00 00 00"), hex("FF B6 30")), read_file(dir / "game.bda"));
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[1].text, kSuccess);
  EXPECT_EQ(dialogs.shown()[1].title, kHint);
  EXPECT_TRUE(wt::find<QPushButton>(&form, "Command1")->isEnabled());

  // A Chinese name takes its excess from the bytes after the field.
  write_file(dir / "zero.bda", package(std::string(8, '\0'), hex("64 C8 80")));
  open_package(dir / "zero.bda");
  wt::clear_text(&form, "Text1");
  wt::type_text(&form, "Text1", QString::fromUtf8("好"));
  wt::click(&form, "Command1");
  // The two name bytes add 381 to a zero field, so the tail gives 381 back: 0x64 and 0xC8 fall to
  // 0 (-300) and 0x80 to 0x2F (-81).
  EXPECT_BYTES_EQ(package(hex("BA C3 00 00 00 00 00 00"), hex("00 00 2F")), read_file(dir / "zero.bda"));
}

TEST_F(TitlesmithTest, EqualSumsShowSuccessWithoutATitleAndCanRunAgain) {
  write_file(dir / "game.bda", package(hex("42 41 00 00 00 00 00 00"), hex("10")));
  open_package(dir / "game.bda");
  wt::type_text(&form, "Text1", "AB");
  wt::click(&form, "Command1");
  // A second run on the rewritten file finds equal sums again, showing the button works after a
  // run.
  wt::click(&form, "Command1");
  EXPECT_BYTES_EQ(package(hex("41 42 00 00 00 00 00 00"), hex("10")), read_file(dir / "game.bda"));
  EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{kSuccess, kSuccess}));
  // Equal sums: the tail stays as it was and the success message has no title.
  EXPECT_EQ(dialogs.shown()[1].title, "");
}

TEST_F(TitlesmithTest, RefusesNamesLongerThanEightBytes) {
  struct Case {
    const char* typed;
    bool refused;
  } cases[] = {{"ABCDEFGHI", true}, {"好好好好好", true}, {"好好好好", false}, {"ABCDEFGH", false}};
  for (const auto& c : cases) {
    dialogs.clear_shown();
    wt::clear_text(&form, "Text1");
    wt::type_text(&form, "Text1", QString::fromUtf8(c.typed));
    if (c.refused) {
      ASSERT_EQ(dialogs.shown().size(), 1u) << c.typed;
      EXPECT_EQ(dialogs.shown()[0].text, kTooLong);
      EXPECT_EQ(dialogs.shown()[0].title, kHint);
      // A refused name is cleared from the box.
      EXPECT_EQ(wt::text_of(&form, "Text1"), "") << c.typed;
    } else {
      EXPECT_TRUE(dialogs.shown().empty()) << c.typed;
      EXPECT_EQ(wt::text_of(&form, "Text1"), QString::fromUtf8(c.typed));
    }
  }
}

TEST_F(TitlesmithTest, StartWithoutAPackageSaysSoAndStaysEnabled) {
  // The next file dialog is cancelled, so no package is ever chosen.
  dialogs.cancel();
  wt::trigger_menu(&form, "dakai");  // a cancelled dialog chooses nothing
  wt::click(&form, "Command1");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{hex("C3 BB D3 D0 B4 F2 BF AA CE C4 BC FE")});  // 没有打开文件
  EXPECT_EQ(dialogs.shown().back().title, "");
  EXPECT_TRUE(wt::find<QPushButton>(&form, "Command1")->isEnabled());
}

TEST_F(TitlesmithTest, LeavesThePackageUnchangedWhenItCannotBeDone) {
  // No byte after the field can take more: nothing is written.
  std::string full = package("AAAAAAAA", hex("FF FF"));
  write_file(dir / "full.bda", full);
  open_package(dir / "full.bda");
  wt::click(&form, "Command1");
  EXPECT_EQ(read_file(dir / "full.bda"), full);
  // 文件中用于补偿字节和的字节不足,文件未改动!
  EXPECT_EQ(dialogs.messages().back(), hex("CE C4 BC FE D6 D0 D3 C3 D3 DA B2 B9 B3 A5 D7 D6 BD DA BA CD B5 C4 D7 D6 BD DA"
                                           "B2 BB D7 E3 2C CE C4 BC FE CE B4 B8 C4 B6 AF 21"));

  // A name that GBK cannot hold is not written.
  std::string plain = package(std::string(8, '\0'), hex("10"));
  write_file(dir / "plain.bda", plain);
  open_package(dir / "plain.bda");
  // Set directly; the length check lets it through, and the GBK check at the button refuses it.
  wt::find<QLineEdit>(&form, "Text1")->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));
  wt::click(&form, "Command1");
  // 名称中的字符 U+1F600 无法用GBK表示,文件未改动!
  EXPECT_BYTES_EQ(hex("C3 FB B3 C6 D6 D0 B5 C4 D7 D6 B7 FB 20") + "U+1F600" +
                      hex("20 CE DE B7 A8 D3 C3 47 42 4B B1 ED CA BE 2C CE C4 BC FE CE B4 B8 C4 B6 AF 21"),
                  dialogs.messages().back());
  EXPECT_EQ(read_file(dir / "plain.bda"), plain);
  wt::clear_text(&form, "Text1");

  EXPECT_TRUE(wt::find<QPushButton>(&form, "Command1")->isEnabled());
}

// A package that cannot be opened or written: the message names the file
// (a character GBK cannot hold by its code) and says why, and the package
// stays as it was.
TEST_F(TitlesmithTest, SaysWhyAPackageCannotBeWritten) {
  // Each message prefix ends in a colon and a space, followed by the path and the reason.
  const std::string cannot_open = hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE BD F8 D0 D0 D0 B4 C8 EB 3A 20");  // 无法打开文件进行写入:
  const std::string cannot_write = hex("CE C4 BC FE D0 B4 C8 EB CA A7 B0 DC 2C CE C4 BC FE CE B4 B8 C4 B6 AF 3A 20");  // 文件写入失败,文件未改动:
  // A folder whose name has a character outside GBK; the message shows the rest in GBK and the
  // character as [U+1F600].
  const std::filesystem::path shared = dir / "\xE6\xB8\xB8\xE6\x88\x8F\xF0\x9F\x98\x80";  // 游戏😀
  std::filesystem::create_directory(shared);
  // A folder with a .bda name cannot be opened as a file for writing.
  std::filesystem::create_directory(dir / "folder.bda");
  const std::string plain = package(std::string(8, '\0'), std::string(20000, '\x10'));
  // Read-only, so opening it for writing is denied.
  zadkit::testing::write_read_only_file(shared / "kept.bda", plain);
  write_file(dir / "huge.bda", "");
  // One byte over 64 MiB, made by resizing so it takes no real space.
  std::filesystem::resize_file(dir / "huge.bda", (64u << 20) + 1);  // sparse
  // The package is about 20 000 bytes, so the old and the new content together exceed the 32 768
  // bytes of this disk.
  zadkit::testing::SmallDisk disk(dir / "disk", 32 * 1024);
  struct Case {
    std::filesystem::path package;
    std::string message;
  } cases[] = {
      {dir / "folder.bda", cannot_open + (dir / "folder.bda").string() + ": Is a directory"},
      {shared / "kept.bda",
       cannot_open + dir.path().string() + "/" + hex("D3 CE CF B7") + "[U+1F600]/kept.bda: Permission denied"},
      // 文件太大(超过 64 MiB)
      {dir / "huge.bda",
       cannot_open + (dir / "huge.bda").string() + ": " + hex("CE C4 BC FE CC AB B4 F3 28 B3 AC B9 FD 20") + "64 MiB)"},
      // The new content does not fit beside the old one.
      {dir / "disk" / "full.bda", cannot_write + (dir / "disk" / "full.bda").string() + ": No space left on device"},
  };
  wt::type_text(&form, "Text1", "AB");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    if (c.package.parent_path() == dir / "disk") {
      // Skipping ends the whole test; the disk case is last, so only it and the two checks after
      // the loop are lost.
      if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
      write_file(c.package, plain);
    }
    open_package(c.package);
    wt::click(&form, "Command1");
    EXPECT_BYTES_EQ(c.message, dialogs.messages().back());
    EXPECT_EQ(dialogs.shown().back().title, kHint);
    EXPECT_TRUE(wt::find<QPushButton>(&form, "Command1")->isEnabled());
  }
  // Neither refused write changed its package.
  EXPECT_EQ(read_file(shared / "kept.bda"), plain);
  EXPECT_EQ(read_file(dir / "disk" / "full.bda"), plain);
}

}  // namespace
}  // namespace zadkit::titlesmith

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
  void TearDown() override { EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front(); }

  void open_package(const std::filesystem::path& path) {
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
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs.shown()[0].file.filter, hex("62 64 61 CE C4 BC FE 28 2A 2E 62 64 61 29 7C 2A 2E 62 64 61"));
  EXPECT_EQ(dialogs.shown()[0].file.filter_index, 1);

  wt::type_text(&form, "Text1", "AB");
  EXPECT_TRUE(wt::shows_caption(&form, "Titlesmith"));
  wt::grab_window(&form, "titlesmith");
  wt::click(&form, "Command1");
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
  EXPECT_BYTES_EQ(package(hex("BA C3 00 00 00 00 00 00"), hex("00 00 2F")), read_file(dir / "zero.bda"));
}

TEST_F(TitlesmithTest, EqualSumsShowSuccessWithoutATitleAndCanRunAgain) {
  write_file(dir / "game.bda", package(hex("42 41 00 00 00 00 00 00"), hex("10")));
  open_package(dir / "game.bda");
  wt::type_text(&form, "Text1", "AB");
  wt::click(&form, "Command1");
  wt::click(&form, "Command1");
  EXPECT_BYTES_EQ(package(hex("41 42 00 00 00 00 00 00"), hex("10")), read_file(dir / "game.bda"));
  EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{kSuccess, kSuccess}));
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
      EXPECT_EQ(wt::text_of(&form, "Text1"), "") << c.typed;
    } else {
      EXPECT_TRUE(dialogs.shown().empty()) << c.typed;
      EXPECT_EQ(wt::text_of(&form, "Text1"), QString::fromUtf8(c.typed));
    }
  }
}

TEST_F(TitlesmithTest, StartWithoutAPackageSaysSoAndStaysEnabled) {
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
  wt::find<QLineEdit>(&form, "Text1")->setText(QString::fromUtf8("\xF0\x9F\x98\x80"));
  wt::click(&form, "Command1");
  EXPECT_EQ(dialogs.messages().back(), platform::gbk("名称中有无法写入的字符!"));
  EXPECT_EQ(read_file(dir / "plain.bda"), plain);
  wt::clear_text(&form, "Text1");

  // A package that cannot be opened for writing.
  std::filesystem::create_directory(dir / "folder.bda");
  open_package(dir / "folder.bda");
  wt::click(&form, "Command1");
  // 无法打开文件进行写入: 
  EXPECT_EQ(dialogs.messages().back().rfind(hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE BD F8 D0 D0 D0 B4 C8 EB 3A 20"), 0), 0u);
  EXPECT_TRUE(wt::find<QPushButton>(&form, "Command1")->isEnabled());
}

}  // namespace
}  // namespace zadkit::titlesmith

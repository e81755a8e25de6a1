/*
 * Drives GamsplitWindow through ScriptedDialogs, which records each dialog shown and answers file
 * dialogs from what was queued. choose() queues one path for each dialog and clicks the open and
 * save buttons; each test then clicks the make button and checks the messages and the files on
 * disk. TearDown fails a test when the script reported errors.
 */
#include "gamefile/gamsplit/gamsplit_window.h"

#include <gtest/gtest.h>

#include "gamefile/game_library.h"
#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::gamsplit {
namespace {
using platform::window::DialogKind;
using platform::window::Icon;
using platform::window::ScriptedDialogs;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
namespace wt = platform::window::testing;

const std::string kDone = hex("4C 69 62 CE C4 BC FE C9 FA B3 C9 B3 C9 B9 A6 A3 A1 A3 A1");  // Lib文件生成成功！！
const std::string kDoneTitle = hex("54 61 76 69 6B D7 A3 BA D8 C4 FA A3 A1");  // Tavik祝贺您！
const std::string kWrongFile = hex("C7 EB D6 D8 D0 C2 B4 F2 BF AA D5 FD C8 B7 B5 C4 CE C4 BC FE");  // 请重新打开正确的文件
const std::string kWrongTitle = hex("CE C4 BC FE B2 BB B7 FB");  // 文件不符

class GamsplitTest : public ::testing::Test {
 protected:
  void SetUp() override { form.show(); }
  // front() is reached only when the check fails, since gtest streams the message only then, and
  // the list is not empty at that point.
  void TearDown() override { EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front(); }

  // Chooses both files through the dialogs.
  void choose(const std::filesystem::path& game, const std::filesystem::path& target) {
    dialogs.choose_file(game);
    wt::click(&form, "open_comm");
    dialogs.choose_file(target);
    wt::click(&form, "save_comm");
  }

  TempDir dir;
  ScriptedDialogs dialogs;
  GamsplitWindow form{dialogs};
};

TEST_F(GamsplitTest, WritesTheLibraryPartOverAnyEarlierTarget) {
  // The game file has a 300-byte library part; the earlier 1000-byte target must be replaced, not
  // overlaid.
  std::string game = gamefile::testing::counting_bytes(gamefile::kLibraryOffset + 300, 9);
  write_file(dir / "game.gam", game);
  write_file(dir / "game.lib", std::string(1000, 'x'));
  choose(dir / "game.gam", dir / "game.lib");
  EXPECT_EQ(wt::text_of(&form, "open_Text"), platform::window::path_text(dir / "game.gam"));
  // Only the two file dialogs have been shown before the cut.
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs.shown()[0].title, hex("B4 F2 BF AA 52 50 47 CE C4 BC FE"));  // 打开RPG文件
  EXPECT_EQ(dialogs.shown()[0].file.filter, hex("7A 61 64 52 50 47 CE C4 BC FE 7C 2A 2E 67 61 6D 7C"));
  EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::kSaveFile);
  EXPECT_EQ(dialogs.shown()[1].title, hex("C9 FA B3 C9 4C 69 62 B5 D8 D6 B7 2E 2E 2E"));  // 生成Lib地址...
  EXPECT_EQ(dialogs.shown()[1].file.filter, hex("7A 61 64 4C 69 62 CE C4 BC FE 7C 2A 2E 6C 69 62 7C"));
  EXPECT_TRUE(dialogs.shown()[1].file.file_name.empty());  // cleared before the save dialog
  wt::grab_window(&form, "gamsplit");

  wt::click(&form, "Command2");
  EXPECT_BYTES_EQ(game.substr(gamefile::kLibraryOffset), read_file(dir / "game.lib"));
  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_EQ(dialogs.shown()[2].text, kDone);
  EXPECT_EQ(dialogs.shown()[2].title, kDoneTitle);
  EXPECT_EQ(dialogs.shown()[2].icon, Icon::kInformation);
}

TEST_F(GamsplitTest, RefusesAGameFileWithoutLibraryPart) {
  // Exactly kLibraryOffset bytes has no library part, so the cut reports the wrong file and leaves
  // new.lib created empty.
  write_file(dir / "short.gam", std::string(gamefile::kLibraryOffset, 'g'));
  choose(dir / "short.gam", dir / "new.lib");
  wt::click(&form, "Command2");
  ASSERT_EQ(dialogs.messages(), std::vector<std::string>{kWrongFile});
  EXPECT_EQ(dialogs.shown().back().title, kWrongTitle);
  EXPECT_EQ(dialogs.shown().back().icon, Icon::kExclamation);
  EXPECT_EQ(read_file(dir / "new.lib"), "");  // created, left empty
}

TEST_F(GamsplitTest, AnEmptyTargetDoesNothing) {
  write_file(dir / "game.gam", std::string(gamefile::kLibraryOffset + 1, 'g'));
  dialogs.choose_file(dir / "game.gam");
  wt::click(&form, "open_comm");
  dialogs.cancel();  // the target box stays empty
  wt::click(&form, "save_comm");
  wt::click(&form, "Command2");
  // The empty target box stops the cut before any message.
  EXPECT_TRUE(dialogs.messages().empty());
}

// Each failure names the file and gives the system's reason; a character of
// the path that GBK cannot hold is named by its code, the rest of the path,
// its Chinese too, stays as it is.
TEST_F(GamsplitTest, ReportsFilesThatCannotBeOpenedOrCreated) {
  const std::string cannot_open = hex("D4 AD CE C4 BC FE CE DE B7 A8 B4 F2 BF AA 3A 20");       // 原文件无法打开:
  const std::string cannot_make = hex("C4 BF B1 EA CE C4 BC FE CE DE B7 A8 C9 FA B3 C9 3A 20");  // 目标文件无法生成:
  // The folder name holds Chinese that GBK can hold and a character it cannot; shared_text is how
  // messages name that folder.
  const std::filesystem::path shared = dir / "\xE6\xB8\xB8\xE6\x88\x8F\xF0\x9F\x98\x80";     // 游戏😀
  const std::string shared_text = dir.path().string() + "/" + hex("D3 CE CF B7") + "[U+1F600]";
  std::filesystem::create_directory(shared);
  write_file(dir / "game.gam", std::string(gamefile::kLibraryOffset + 1, 'g'));
  write_file(dir / "big.gam", std::string(gamefile::kLibraryOffset + 100000, 'g'));
  // A read-only target makes the write fail with Permission denied, and its content must stay.
  zadkit::testing::write_read_only_file(shared / "kept.lib", "kept");
  // A file past the read bound is named as such, not as one that cannot be opened.
  write_file(dir / "huge.gam", "");
  // One byte past 64 MiB, so the read limit rejects the file before its content is read.
  std::filesystem::resize_file(dir / "huge.gam", (64u << 20) + 1);  // sparse
  // big.gam's library part is 100000 bytes, which the last case expects not to fit on this small
  // file system.
  zadkit::testing::SmallDisk disk(dir / "disk", 32 * 1024);
  struct Case {
    std::filesystem::path game, target;
    std::string message;
  } cases[] = {
      {dir / "none.gam", dir / "a.lib", cannot_open + (dir / "none.gam").string() + ": No such file or directory"},
      {dir / "game.gam", dir / "no-folder" / "a.lib",
       cannot_make + (dir / "no-folder" / "a.lib").string() + ": No such file or directory"},
      {dir / "game.gam", shared / "kept.lib", cannot_make + shared_text + "/kept.lib: Permission denied"},
      // 目标文件不能是原文件!
      {dir / "game.gam", dir / "game.gam", hex("C4 BF B1 EA CE C4 BC FE B2 BB C4 DC CA C7 D4 AD CE C4 BC FE 21")},
      // 原文件超过64 MiB,不是游戏文件,不读取:
      {dir / "huge.gam", dir / "a.lib",
       hex("D4 AD CE C4 BC FE B3 AC B9 FD") + "64" +
           hex("20 4D 69 42 2C B2 BB CA C7 D3 CE CF B7 CE C4 BC FE 2C B2 BB B6 C1 C8 A1 3A 20") +
           (dir / "huge.gam").string()},
      {dir / "big.gam", dir / "disk" / "a.lib",
       cannot_make + (dir / "disk" / "a.lib").string() + ": No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // The disk case is last, so a skip there comes after every earlier case has run.
    if (c.target.parent_path() == dir / "disk" && !disk.mounted()) {
      GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
    }
    // Clearing the record leaves messages() holding only this case's message.
    dialogs.clear_shown();
    choose(c.game, c.target);
    wt::click(&form, "Command2");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(dialogs.shown().back().icon, Icon::kExclamation);
  }
  // The same-file case left game.gam whole, the read-only target kept its content, and no failed
  // case left a.lib in either folder.
  EXPECT_EQ(read_file(dir / "game.gam").size(), gamefile::kLibraryOffset + 1);
  EXPECT_EQ(read_file(shared / "kept.lib"), "kept");
  EXPECT_FALSE(std::filesystem::exists(dir / "a.lib"));
  EXPECT_FALSE(std::filesystem::exists(dir / "disk" / "a.lib"));
}

// The about window must open over the form with focus on its button and show the version; the bye
// button then hides the form.
TEST_F(GamsplitTest, AboutShowsTheVersionAndByeCloses) {
  EXPECT_TRUE(wt::shows_caption(&form, "RIR A系列RPG Gamsplit器"));
  form.move(220, 160);
  wt::click(&form, "Command3");
  auto* about = wt::find<QWidget>(&form, "Form2");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(wt::lies_over_owner(about));
  EXPECT_TRUE(wt::focus_is_on(about, "Command1"));
  EXPECT_EQ(wt::text_of(about, "Label1"), "Gamsplit 1.0");
  wt::grab_window(about, "gamsplit_about");
  wt::click(&form, "Command4");
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace zadkit::gamsplit

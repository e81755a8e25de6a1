/*
 * Drives a LibWindow the way a user would: each test queues file choices and Yes/No answers in
 * ScriptedDialogs, clicks or types into the window's children by their object names, then checks
 * the dialogs and messages that were recorded and the files on disk. The fixture writes one small
 * library as game.lib before each test, and the cut tests wrap the same bytes in a game file.
 * Expected texts are GBK bytes written as hex and compared byte for byte. The window asks in a set
 * order: a file dialog first, then a question only when the target exists, then one message.
 */
#include "gamefile/lib/lib_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>

#include "gamefile/game_library.h"
#include "gamefile/testing/library_builder.h"
#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::lib {
namespace {
using gamefile::testing::LibraryBuilder;
using platform::window::Answer;
using platform::window::Buttons;
using platform::window::DialogKind;
using platform::window::ScriptedDialogs;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
namespace wt = platform::window::testing;

// Shared message texts: the parameter refusal, the failed cut, the prefix of
// stop_with_error_number, and the suffix after a successful extraction's path.
const std::string kParameterError = hex("B2 CE CA FD B4 ED CE F3 21");         // 参数错误!
const std::string kFailed = hex("B7 A2 C9 FA B4 ED CE F3 2C B3 CC D0 F2 D6 D0 D6 B9 21");  // 发生错误,程序中止!
const std::string kStopped = hex("B3 CC D0 F2 D6 D0 D6 B9 2C B4 ED CE F3 C2 EB 3A");  // 程序中止,错误码:
const std::string kExtracted = hex("20 CC E1 C8 A1 B3 C9 B9 A6 21");          // " 提取成功!"
// 不长于 0x48000 字节,没有游戏库部分
const std::string kTooShort =
    hex("B2 BB B3 A4 D3 DA 20 30 78 34 38 30 30 30 20 D7 D6 BD DA 2C C3 BB D3 D0 D3 CE CF B7 BF E2 B2 BF B7 D6");

class LibTest : public ::testing::Test {
 protected:
  // In the extraction cases, combo position p selects the builder's first argument p+1 (position 2
  // gives kind 3), followed by type and id. Every body but the picture ends in "tail", which
  // extraction is expected to leave out. The two (3, 1, 2) entries let a test check that the first
  // one is taken.
  void SetUp() override {
    form.show();
    // A library with a script, a map, a character, a picture and twins.
    library = LibraryBuilder()
                  .add(1, 1, 1, gamefile::testing::script_resource(1, 1, 10) + "tail")
                  .add(2, 0, 4, hex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 02 01 AA BB CC DD") + "tail")
                  .add(3, 1, 2, hex("04") + std::string(22, '\x55') + "tail")
                  .add(3, 1, 2, "the later twin")
                  .add(7, 0, 1, gamefile::testing::image_resource(8, 1, 1, 1, hex("A5")))
                  .build();
    // The cut tests expect a cut to reproduce exactly these bytes.
    write_file(dir / "game.lib", library);
  }
  // The streamed text is evaluated only when the expectation fails, so front() is never read from
  // an empty list.
  void TearDown() override { EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front(); }

  // The path must be queued before the click, because the click opens the file dialog that takes
  // it.
  void choose_library(const std::filesystem::path& path) {
    dialogs.choose_file(path);
    wt::click(&form, "Command2");
  }
  void choose_game(const std::filesystem::path& path) {
    dialogs.choose_file(path);
    wt::click(&form, "Command1");
  }
  // Each box is cleared first because the boxes start with hint texts, and typing alone would add
  // to them.
  void fill(int kind_position, const char* type, const char* id) {
    wt::choose_item(&form, "Combo1", kind_position);
    wt::clear_text(&form, "Text3");
    wt::type_text(&form, "Text3", type);
    wt::clear_text(&form, "Text4");
    wt::type_text(&form, "Text4", id);
  }

  TempDir dir;
  std::string library;
  // Declared before form, which holds a reference to it: members are built in this order and
  // destroyed in reverse, so dialogs outlives the window.
  ScriptedDialogs dialogs;
  LibWindow form{dialogs};
};

TEST_F(LibTest, WindowStartsWithTheKindListAndHints) {
  auto* kinds = wt::find<QComboBox>(&form, "Combo1");
  ASSERT_NE(kinds, nullptr);
  EXPECT_EQ(kinds->count(), 12);
  // No kind is chosen at start, which lets RefusesBadParameters use position -1 as the no-kind
  // case.
  EXPECT_EQ(kinds->currentIndex(), -1);
  EXPECT_EQ(kinds->itemText(0), QString::fromUtf8("剧情脚本"));
  EXPECT_EQ(kinds->itemText(11), QString::fromUtf8(" 链资源"));
  EXPECT_EQ(wt::text_of(&form, "Text3"), QString::fromUtf8("类型"));
  EXPECT_EQ(wt::text_of(&form, "Text4"), "ID");
  EXPECT_TRUE(wt::shows_caption(&form, "LIB资源提取工具-Nubbin"));
  wt::choose_item(&form, "Combo1", 2);
  wt::grab_window(&form, "lib");
}

TEST_F(LibTest, CutsTheLibraryPartAfterAskingBeforeDeleting) {
  std::string game = gamefile::testing::make_game_file(library);
  write_file(dir / "game.gam", game);
  choose_game(dir / "game.gam");
  EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs.shown()[0].file.filter, hex("34 39 38 30 47 41 4D CE C4 BC FE 7C 2A 2E 67 61 6D"));  // 4980GAM文件|*.gam
  choose_library(dir / "cut.lib");
  EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::kSaveFile);
  EXPECT_EQ(dialogs.shown()[1].file.filter, hex("4C 49 42 CE C4 BC FE 7C 2A 2E 6C 69 62"));  // LIB文件|*.lib
  EXPECT_EQ(wt::text_of(&form, "Text2"), platform::window::path_text(dir / "cut.lib"));

  // Now the library exists, so Command3 asks before replacing it, and the queued No answers that
  // question.
  write_file(dir / "cut.lib", "earlier");
  dialogs.answer(Answer::kNo);
  wt::click(&form, "Command3");
  EXPECT_EQ(read_file(dir / "cut.lib"), "earlier");
  ASSERT_EQ(dialogs.shown().size(), 3u);  // the question and nothing more
  EXPECT_EQ(dialogs.shown()[2].text, hex("4C 49 42 CE C4 BC FE D2 D1 B4 E6 D4 DA 2C CA C7 B7 F1 C9 BE B3 FD 3F"));
  EXPECT_EQ(dialogs.shown()[2].buttons, Buttons::kYesNo);

  dialogs.answer(Answer::kYes);
  wt::click(&form, "Command3");
  // After Yes, the cut output must equal the library bytes the game file was made from.
  EXPECT_BYTES_EQ(library, read_file(dir / "cut.lib"));
  EXPECT_EQ(dialogs.messages().back(), hex("47 61 6D 73 70 6C 69 74 B3 C9 B9 A6 21"));  // Gamsplit成功!
}

TEST_F(LibTest, CutFailuresHaveTheirMessages) {
  const std::string cannot_open_game = hex("47 41 4D CE C4 BC FE CE DE B7 A8 B4 F2 BF AA 21");  // GAM文件无法打开!
  // Exactly kLibraryOffset bytes: the file opens, but the cut rejects it as having no library
  // part.
  write_file(dir / "short.gam", std::string(gamefile::kLibraryOffset, 's'));
  wt::click(&form, "Command3");  // both boxes empty: the game file is named missing
  choose_game(dir / "short.gam");
  wt::click(&form, "Command3");  // the library box empty
  choose_library(dir / "new.lib");
  wt::click(&form, "Command3");
  // With the game file removed, the same click gives the first message again, because the game
  // file is checked before the library box.
  std::filesystem::remove(dir / "short.gam");
  wt::click(&form, "Command3");
  // 发生错误,程序中止! and below it <dir>/short.gam: 不长于 0x48000 字节,没有游戏库部分
  const std::string failed = kFailed + "\n" + (dir / "short.gam").string() + ": " + kTooShort;
  // One message per click, in click order: no game file, no library, the failed cut with its
  // reason line, and no game file again.
  EXPECT_EQ(dialogs.messages(),
            (std::vector<std::string>{cannot_open_game, hex("C4 E3 BB B9 C3 BB D3 D0 D1 A1 D4 F1 4C 49 42 CE C4 BC FE 21"),
                                      failed, cannot_open_game}));  // 你还没有选择LIB文件!
}

// A cut that fails says, below the message, which file failed and why; a
// character of the path that GBK cannot hold is named by its code, the rest
// of the path stays as it is.
TEST_F(LibTest, ACutThatFailsSaysWhichFileAndWhy) {
  const std::filesystem::path shared = dir / "\xE6\xB8\xB8\xE6\x88\x8F\xF0\x9F\x98\x80";  // 游戏😀
  const std::string shared_text = dir.path().string() + "/" + hex("D3 CE CF B7") + "[U+1F600]";
  std::filesystem::create_directory(shared);
  write_file(shared / "short.gam", std::string(gamefile::kLibraryOffset, 's'));
  write_file(dir / "big.gam", gamefile::testing::make_game_file(library + std::string(100000, 'x')));
  zadkit::testing::write_read_only_file(shared / "kept.lib", "kept");
  // A 32 KiB file system: the big game file's library part holds more than 100000 bytes and cannot
  // fit, which produces the out-of-space case.
  zadkit::testing::SmallDisk disk(dir / "disk", 32 * 1024);
  struct Case {
    std::filesystem::path game, library;
    bool asked;  // the library exists: "是" to the question
    std::string reason_line;
  } cases[] = {
      {shared / "short.gam", dir / "new.lib", false, shared_text + "/short.gam: " + kTooShort},
      {dir / "big.gam", shared / "kept.lib", true, shared_text + "/kept.lib: Permission denied"},
      {dir / "big.gam", dir / "disk" / "full.lib", false,
       (dir / "disk" / "full.lib").string() + ": No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason_line);
    // This skip ends the whole test, so the disk case is last and the two cases before it have
    // already run.
    if (c.library.parent_path() == dir / "disk" && !disk.mounted()) {
      GTEST_SKIP() << "cannot mount a small file system here: " << disk.why_not();
    }
    dialogs.clear_shown();
    choose_game(c.game);
    choose_library(c.library);
    // Only kept.lib exists before its cut, so only that case is asked.
    if (c.asked) dialogs.answer(Answer::kYes);
    wt::click(&form, "Command3");
    EXPECT_BYTES_EQ(kFailed + "\n" + c.reason_line, dialogs.messages().back());
  }
  // A read-only library stays as it was, and a cut that ran out of space leaves no file behind.
  EXPECT_EQ(read_file(shared / "kept.lib"), "kept");
  EXPECT_FALSE(std::filesystem::exists(dir / "disk" / "full.lib"));
}

// The success names the resource file as the other messages name files.
TEST_F(LibTest, SuccessNamesACharacterGbkCannotHoldByItsCode) {
  const std::filesystem::path folder = dir / "\xE6\xB8\xB8\xE6\x88\x8F\xF0\x9F\x98\x80";  // 游戏😀
  std::filesystem::create_directory(folder);
  choose_library(dir / "game.lib");
  // Position 2, type 1 and id 2 pick the first (3, 1, 2) entry of the fixture library.
  fill(2, "1", "2");
  dialogs.choose_file(folder / "1-2.ars");
  wt::click(&form, "Command4");
  // <dir>/游戏[U+1F600]/1-2.ars 提取成功!
  EXPECT_BYTES_EQ(dir.path().string() + "/" + hex("D3 CE CF B7") + "[U+1F600]/1-2.ars" + kExtracted,
                  dialogs.messages().back());
}

TEST_F(LibTest, ExtractsTheFirstMatchingResourceUnderTheProposedName) {
  choose_library(dir / "game.lib");
  // "4.7" and "1.9" round down to 4 and 1, so those cases still match the (2, 0, 4) and (1, 1, 1)
  // entries.
  struct Case {
    int position;
    const char* type;
    const char* id;
    const char* proposed;
    const char* filter;  // hex of "资源文件|*" and the extension
    std::string body;
  } cases[] = {
      {2, "1", "2", "1-2.ars", "D7 CA D4 B4 CE C4 BC FE 7C 2A 2E 61 72 73", hex("04") + std::string(22, '\x55')},
      {1, "0", "4.7", "0-4.map", "D7 CA D4 B4 CE C4 BC FE 7C 2A 2E 6D 61 70",
       hex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 02 01 AA BB CC DD")},
      {0, "1.9", "1", "1-1.gut", "D7 CA D4 B4 CE C4 BC FE 7C 2A 2E 67 75 74",
       gamefile::testing::script_resource(1, 1, 10)},
  };
  for (const auto& c : cases) {
    dialogs.clear_shown();
    fill(c.position, c.type, c.id);
    // The chosen name differs from the proposed one, so the test can tell that the proposal only
    // fills the dialog and the chosen path is written.
    auto output = dir / (std::string("out-") + c.proposed);
    dialogs.choose_file(output);
    wt::click(&form, "Command4");
    // The save dialog and the success message, with no question, because each out- file is new.
    ASSERT_EQ(dialogs.shown().size(), 2u) << c.proposed;
    EXPECT_EQ(dialogs.shown()[0].file.file_name, c.proposed);
    EXPECT_EQ(dialogs.shown()[0].file.filter, hex(c.filter));
    EXPECT_EQ(dialogs.shown()[1].text, output.string() + kExtracted);
    // The expected bodies leave out the "tail" that each entry was built with.
    EXPECT_BYTES_EQ(c.body, read_file(output));
  }
}

TEST_F(LibTest, RefusesBadParameters) {
  choose_library(dir / "game.lib");
  // Each case must give only the parameter error: no kind chosen, id 0, an id that rounds to 0,
  // text, a number above 255, a negative number, an empty box, and the hint text left in the type
  // box.
  struct Case {
    int position;
    const char* type;
    const char* id;
  } cases[] = {{-1, "1", "2"}, {2, "1", "0"}, {2, "1", "0.5"}, {2, "abc", "2"}, {2, "1", "256"},
               {2, "-1", "2"}, {2, "1", ""},  {2, "类型", "2"}};
  for (const auto& c : cases) {
    dialogs.clear_shown();
    fill(c.position, c.type, c.id);
    wt::click(&form, "Command4");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{kParameterError}) << c.type << " " << c.id;
  }
  // An id of 0 parses here, as "0" shows, so the window refuses it separately.
  EXPECT_EQ(parse_byte_number("12.9"), 12);
  EXPECT_EQ(parse_byte_number(" 255 "), 255);
  EXPECT_EQ(parse_byte_number("0"), 0);
  EXPECT_EQ(parse_byte_number("255.5"), 255);
  // 1e2 is refused even though it means 100: only plain decimal notation is read.
  EXPECT_FALSE(parse_byte_number("1e2"));
}

TEST_F(LibTest, ExtractionStopsWithItsMessages) {
  // A refused kind: two messages and an empty file under the chosen name.
  choose_library(dir / "game.lib");
  fill(6, "0", "1");
  dialogs.choose_file(dir / "0-1.til");
  wt::click(&form, "Command4");
  // The second message is stop_with_error_number with 0 and no reason, so nothing follows the
  // number.
  EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{hex("D4 DD B2 BB D6 A7 B3 D6 21"), kStopped + "0"}));
  EXPECT_EQ(read_file(dir / "0-1.til"), "");

  // No entry matches: said so, the file stays empty.
  dialogs.clear_shown();
  // Position 3 is kind 4, and the library has no entry of that kind with type 9 and id 9.
  fill(3, "9", "9");
  dialogs.choose_file(dir / "9-9.mrs");
  wt::click(&form, "Command4");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{platform::gbk("LIB文件中没有该资源!")});
  EXPECT_EQ(read_file(dir / "9-9.mrs"), "");

  // An existing output: No leaves it, a cancelled dialog does nothing.
  dialogs.clear_shown();
  write_file(dir / "keep.ars", "keep");
  fill(2, "1", "2");
  dialogs.choose_file(dir / "keep.ars");
  // No answers the first click. The second click's save dialog is cancelled, so only the one
  // question is recorded and neither click extracts.
  dialogs.answer(Answer::kNo);
  wt::click(&form, "Command4");
  dialogs.cancel();
  wt::click(&form, "Command4");
  EXPECT_EQ(read_file(dir / "keep.ars"), "keep");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{hex("CE C4 BC FE D2 D1 B4 E6 D4 DA 2C CA C7 B7 F1 B8 B2 B8 C7 3F")});

  // A failed operation shows the system's error number (2: no such folder)
  // and its reason.
  dialogs.clear_shown();
  // The kind, type and id from the previous fill still hold; only the output folder is missing.
  dialogs.choose_file(dir / "no-folder" / "1-2.ars");
  wt::click(&form, "Command4");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{kStopped + "2 (No such file or directory)"});

  // Yes replaces the old output only with a whole new one: an extraction that
  // stops keeps it. A FIFO under the chosen name is refused without waiting.
  dialogs.clear_shown();
  fill(3, "9", "9");
  dialogs.choose_file(dir / "keep.ars");
  dialogs.answer(Answer::kYes);
  wt::click(&form, "Command4");
  EXPECT_EQ(dialogs.messages().back(), platform::gbk("LIB文件中没有该资源!"));
  EXPECT_EQ(read_file(dir / "keep.ars"), "keep");
  dialogs.clear_shown();
  fill(2, "1", "2");
  // The FIFO exists, so the question comes first. After Yes, the extraction refuses it as not a
  // regular file instead of opening it, which could block while no reader is present.
  ASSERT_EQ(mkfifo((dir / "fifo.ars").c_str(), 0600), 0);
  dialogs.choose_file(dir / "fifo.ars");
  dialogs.answer(Answer::kYes);
  wt::click(&form, "Command4");
  EXPECT_EQ(dialogs.messages().back(), kStopped + "0 (" + platform::gbk("不是普通文件") + ")");

  // A library path that names no file, or an empty library box.
  dialogs.clear_shown();
  // A second window that shares dialogs and whose library box was never filled gives the empty-box
  // case.
  LibWindow fresh{dialogs};
  fresh.show();
  wt::choose_item(&fresh, "Combo1", 2);
  wt::clear_text(&fresh, "Text3");
  wt::type_text(&fresh, "Text3", "1");
  wt::clear_text(&fresh, "Text4");
  wt::type_text(&fresh, "Text4", "2");
  wt::click(&fresh, "Command4");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{hex("4C 49 42 CE C4 BC FE CE DE B7 A8 B4 F2 BF AA 21")});
  dialogs.clear_shown();
  // none.lib was never written, so a path that names no file gets the same message as an empty
  // box.
  choose_library(dir / "none.lib");
  wt::click(&form, "Command4");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{hex("4C 49 42 CE C4 BC FE CE DE B7 A8 B4 F2 BF AA 21")});
}

}  // namespace
}  // namespace zadkit::lib

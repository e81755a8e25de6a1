/*
 * Drives NubbinWindow end to end through ScriptedDialogs, which answer the file dialogs and
 * questions in queued order and record what was shown. Each test gets fresh data, temporary and
 * work folders. The fixture copies the converter and model templates into the data folder and
 * writes game.gam from paged_library. Tests click widgets by object name and compare messages as
 * GBK bytes. They check the package bytes against the template, libconvert's conversion and the
 * trailer, and check that the temporary folder is empty afterwards. The last test runs the
 * converter from kStandIns by itself.
 */
#include "gamefile/nubbin/nubbin_window.h"

#include <gtest/gtest.h>

#include <optional>

#include "gamefile/game_library.h"
#include "gamefile/testing/library_builder.h"
#include "libconvert/linear_layout.h"
#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::nubbin {
namespace {
namespace fs = std::filesystem;
using gamefile::testing::LibraryBuilder;
using platform::window::Answer;
using platform::window::DialogKind;
using platform::window::ScriptedDialogs;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
namespace wt = platform::window::testing;

// Compared as raw bytes, because messages reach the dialogs GBK-encoded.
const std::string kFailed = hex("B7 A2 C9 FA B4 ED CE F3 2C D7 AA BB BB D6 D5 D6 B9 21");  // 发生错误,转换终止!
// The source of the converter and templates; each test works on its own copies, so removing or
// overwriting files never touches this folder.
const fs::path kStandIns = fs::path(ZADKIT_BIN_DIR) / "Data";

// The same bytes serve as the game file's library part and as the input to
// libconvert::convert_library, which yields the expected converted part.
std::string paged_library() {
  return LibraryBuilder()
      .add(1, 1, 1, gamefile::testing::script_resource(1, 1, 40))
      .add(4, 0, 2, std::string(128, '\x42'))
      .add(7, 0, 1, gamefile::testing::image_resource(8, 2, 1, 1, hex("A5 5A")))
      .build();
}

// owner_all replaces the file's permissions, so the written script can be run once the build has
// copied it.
void write_program(const fs::path& path, std::string_view script) {
  write_file(path, script);
  fs::permissions(path, fs::perms::owner_all);
}

class NubbinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copies the converter and the templates of the model list into the test's own data folder.
    for (const char* name : {"Quillo.dll", "9288T.dat", "6988.dat", "A6.dat", "A5.dat"}) {
      fs::copy_file(kStandIns / name, data / name);
    }
    write_file(dir / "game.gam", gamefile::testing::make_game_file(library));
    form.show();
  }
  // The streamed front() is evaluated only when the expectation fails, so it never runs on an
  // empty list.
  void TearDown() override { EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front(); }

  // Chooses the model, the game file and the package through the window.
  void choose(int model, const fs::path& game, const fs::path& package) {
    // The model comes first because Command2 builds its filter and proposed name from the selected
    // model; each choose_file answers the next file dialog.
    wt::choose_item(&form, "Combo1", model);
    dialogs.choose_file(game);
    wt::click(&form, "Command1");
    dialogs.choose_file(package);
    wt::click(&form, "Command2");
  }

  // Members initialise in declaration order, so the folders and dialogs exist before form is built
  // from them.
  TempDir dir, data, temp;
  std::string library = paged_library();
  ScriptedDialogs dialogs;
  NubbinWindow form{dialogs, {data.path(), temp.path()}};
};

TEST_F(NubbinTest, BuildsTemplateConvertedLibraryAndTrailer) {
  choose(1, dir / "game.gam", dir / "game.bda");
  // One open dialog for the game file and one save dialog for the package, in click order.
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs.shown()[0].file.filter, hex("34 39 38 30 D3 CE CF B7 CE C4 BC FE 7C 2A 2E 67 61 6D"));
  EXPECT_EQ(dialogs.shown()[1].kind, DialogKind::kSaveFile);
  EXPECT_EQ(dialogs.shown()[1].file.filter, hex("36 39 38 38 D3 CE CF B7 CE C4 BC FE 7C 2A 2E 62 64 61"));  // 6988游戏文件|*.bda
  EXPECT_EQ(dialogs.shown()[1].file.file_name, "raz.bda");
  wt::grab_window(&form, "nubbin");

  wt::click(&form, "Command3");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"OK!"});
  std::string template_bytes = read_file(kStandIns / "6988.dat");
  // The template's 64 bytes come first in the package.
  ASSERT_EQ(template_bytes.size(), 64u);
  std::string linear, error;
  ASSERT_TRUE(libconvert::convert_library(library, libconvert::Polarity::kNormal, &linear, &error));
  std::string package = read_file(dir / "game.bda");
  // Template, converted library, then the six-byte trailer; any other order or length fails the
  // comparison.
  EXPECT_BYTES_EQ(template_bytes + linear + hex("03 00 40 00 00 00"), package);
  // The run's files were its own and are gone.
  EXPECT_EQ(zadkit::testing::names_in(temp.path()), std::vector<std::string>{});
}

TEST_F(NubbinTest, ProposesTheModelsPackageNameAndWantsAModelFirst) {
  wt::click(&form, "Command2");
  // Without a model, Command2 only shows a message.
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{hex("C4 E3 BB B9 C3 BB D3 D0 D1 A1 D4 F1 BB FA D0 CD 21")});
  // The message itself is the one shown entry, so no file dialog was opened.
  ASSERT_EQ(dialogs.shown().size(), 1u);  // no dialog opened
  struct Case {
    int model;
    const char* name;
    const char* filter;
  } cases[] = {{0, "raz.exe", "39 32 38 38 54 D3 CE CF B7 CE C4 BC FE 7C 2A 2E 65 78 65"},
               {2, "raz.bda", "41 36 D3 CE CF B7 CE C4 BC FE 7C 2A 2E 62 64 61"},
               {3, "raz.bda", "41 35 D3 CE CF B7 CE C4 BC FE 7C 2A 2E 62 64 61"}};
  // Each save dialog is cancelled, so only the proposed name and filter are checked and path2
  // keeps its prompt.
  for (const auto& c : cases) {
    wt::choose_item(&form, "Combo1", c.model);
    dialogs.cancel();
    wt::click(&form, "Command2");
    EXPECT_EQ(dialogs.shown().back().file.file_name, c.name);
    EXPECT_EQ(dialogs.shown().back().file.filter, hex(c.filter));
  }
  EXPECT_EQ(wt::text_of(&form, "path2"), QString::fromUtf8("请选择要保存的文件"));  // cancelled: unchanged
}

TEST_F(NubbinTest, UsesTheTemplateAlreadyInTheExchangeFolder) {
  // Written to the temporary folder itself, not to a run folder; a template found there is used in
  // place of the data folder's.
  write_file(temp / "A5.dat", "an earlier copy of the A5 template");
  choose(3, dir / "game.gam", dir / "game.bda");
  wt::click(&form, "Command3");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"OK!"});
  std::string package = read_file(dir / "game.bda");
  EXPECT_EQ(package.substr(0, 34), "an earlier copy of the A5 template");
  // 0x22 is 34, the length of this template, where the 64-byte template of the first test gives
  // 0x40.
  EXPECT_BYTES_EQ(hex("03 00 22 00 00 00"), package.substr(package.size() - 6));
}

TEST_F(NubbinTest, AFailingConverterLeavesNoPackage) {
  struct Case {
    const char* script;
    std::string message;
  } cases[] = {
      // 转换程序出错(退出码 3),转换终止!
      {"#!/bin/sh\nexit 3\n", platform::gbk("转换程序出错(退出码 3),转换终止!")},
      // The converter's own explanation goes below the message.
      {"#!/bin/sh\necho 'entry 2 (kind 7): picture past the end' >&2\nexit 1\n",
       platform::gbk("转换程序出错(退出码 1),转换终止!") + "\nentry 2 (kind 7): picture past the end"},
      // Ends well but writes nothing, or an empty b.tmp.
      {"#!/bin/sh\nexit 0\n", platform::gbk("转换程序没有输出b.tmp,转换终止!")},
      {"#!/bin/sh\n: > b.tmp\n", platform::gbk("转换程序没有输出b.tmp,转换终止!")},
  };
  for (const auto& c : cases) {
    dialogs.clear_shown();
    // Clears any converter copy an earlier case might have left in the temporary folder.
    fs::remove(temp / "Quillo.dll");
    write_program(data / "Quillo.dll", c.script);
    // A stale b.tmp outside the run's folder; the exit 0 case still reports no b.tmp, so it is
    // never read.
    write_file(temp / "b.tmp", "stale output of an earlier run");
    choose(1, dir / "game.gam", dir / "game.bda");
    wt::click(&form, "Command3");
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{c.message}) << c.script;
    // No package is written when conversion fails, and no a.tmp is left in the temporary folder.
    EXPECT_FALSE(fs::exists(dir / "game.bda")) << c.script;
    EXPECT_FALSE(fs::exists(temp / "a.tmp")) << c.script;
  }
  // Ties the readable message of the first case to its exact bytes.
  EXPECT_EQ(platform::gbk("转换程序出错(退出码 3),转换终止!"),
            hex("D7 AA BB BB B3 CC D0 F2 B3 F6 B4 ED 28 CD CB B3 F6 C2 EB 20 33 29 2C D7 AA BB BB D6 D5 D6 B9 21"));
}

TEST_F(NubbinTest, RefusesMissingOrUnusableInputs) {
  // The template of the chosen model is missing: nothing is written.
  fs::remove(data / "A6.dat");
  // The template check comes before the run folder is made, so the temporary folder stays empty.
  choose(2, dir / "game.gam", dir / "game.bda");
  wt::click(&form, "Command3");
  EXPECT_EQ(dialogs.messages().back(), kFailed);
  EXPECT_TRUE(fs::is_empty(temp.path()));

  // A game file without library part, an empty template, a package that
  // cannot be written, a game file that does not exist, one past the read
  // bound.
  write_file(dir / "short.gam", std::string(gamefile::kLibraryOffset, 'g'));
  write_file(dir / "huge.gam", "");
  // One byte past 64 MiB, the read bound the message reports; a sparse file takes no real disk
  // space.
  fs::resize_file(dir / "huge.gam", (64u << 20) + 1);  // sparse
  // An empty template is refused for model 3.
  write_file(data / "A5.dat", "");
  struct Case {
    int model;
    fs::path game, package;
    std::string message;
  } cases[] = {
      {1, dir / "short.gam", dir / "a.bda", platform::gbk("游戏源文件不大于0x48000字节,不是正确的游戏文件,转换终止!")},
      {3, dir / "game.gam", dir / "b.bda", platform::gbk("机型模板文件为空或无法读取,转换终止!")},
      // 目标文件无法写入,转换终止! and the file and why below it
      {1, dir / "game.gam", dir / "no-folder" / "c.bda",
       hex("C4 BF B1 EA CE C4 BC FE CE DE B7 A8 D0 B4 C8 EB 2C D7 AA BB BB D6 D5 D6 B9 21 0A") +
           (dir / "no-folder" / "c.bda").string() + ": No such file or directory"},
      {1, dir / "none.gam", dir / "d.bda", hex("CE DE B7 A8 B4 F2 BF AA D3 CE CF B7 D4 B4 CE C4 BC FE 21")},
      // 游戏源文件超过64 MiB,不读取,转换终止!
      {1, dir / "huge.gam", dir / "e.bda",
       hex("D3 CE CF B7 D4 B4 CE C4 BC FE B3 AC B9 FD") + "64" +
           hex("20 4D 69 42 2C B2 BB B6 C1 C8 A1 2C D7 AA BB BB D6 D5 D6 B9 21")},
  };
  for (const auto& c : cases) {
    dialogs.clear_shown();
    choose(c.model, c.game, c.package);
    wt::click(&form, "Command3");
    // messages() is compared whole, so clear_shown must also drop earlier messages.
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{c.message}) << c.package;
    EXPECT_FALSE(fs::exists(c.package)) << c.package;
    EXPECT_FALSE(fs::exists(temp / "a.tmp"));
  }
}

// A full temporary folder and a package that cannot be written: the message
// names the file that failed and says why, on its own line.
TEST_F(NubbinTest, SaysWhyItsFilesCannotBeWritten) {
  const std::string folder_unusable = hex("C1 D9 CA B1 CE C4 BC FE BC D0 CE DE B7 A8 CA B9 D3 C3 2C D7 AA BB BB D6 D5 D6 B9 21");  // 临时文件夹无法使用,转换终止!
  const std::string exchange_failed = hex("C1 D9 CA B1 CE C4 BC FE CE DE B7 A8 D0 B4 C8 EB 2C D7 AA BB BB D6 D5 D6 B9 21");  // 临时文件无法写入,转换终止!
  const std::string package_failed = hex("C4 BF B1 EA CE C4 BC FE CE DE B7 A8 D0 B4 C8 EB 2C D7 AA BB BB D6 D5 D6 B9 21");  // 目标文件无法写入,转换终止!
  // The 200000 extra bytes make a.tmp too large for the 64 KiB disk, while the 100-byte converter
  // copy still fits there.
  write_file(dir / "big.gam", gamefile::testing::make_game_file(library + std::string(200000, 'x')));
  // A read-only existing package; after "yes" its replacement must fail and leave "kept".
  zadkit::testing::write_read_only_file(dir / "kept.bda", "kept");
  TempDir disks;
  struct Case {
    const char* what;
    std::size_t disk_bytes;      // 0: the fixture's temporary folder
    std::size_t converter_bytes;  // a stand-in converter of this size
    fs::path package;
    std::string message_start;  // then the file that failed
    std::string message_end;
  } cases[] = {
      {"the converter's copy does not fit", 16 * 1024, 40000, dir / "a.bda", folder_unusable + "\n",
       "/Quillo.dll: No space left on device"},
      {"the game library does not fit", 64 * 1024, 100, dir / "a.bda", exchange_failed + "\n",
       "/a.tmp: No space left on device"},
      {"the package is read-only", 0, 100, dir / "kept.bda", package_failed + "\n",
       (dir / "kept.bda").string() + ": Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string converter = "#!/bin/sh\ncp a.tmp b.tmp\n";
    // Pads the script with '#' after its last line break, so the shell reads the padding as a
    // comment; 40000 bytes cannot fit on a 16 KiB disk.
    converter.resize(c.converter_bytes, '#');
    write_program(data / "Quillo.dll", converter + "\n");
    fs::path exchange = temp.path();
    std::optional<zadkit::testing::SmallDisk> disk;
    if (c.disk_bytes != 0) {
      exchange = disks / std::to_string(c.disk_bytes);
      disk.emplace(exchange, c.disk_bytes);
      // GTEST_SKIP ends the whole test, including any cases after this one.
      if (!disk->mounted()) GTEST_SKIP() << "cannot mount a small file system here: " << disk->why_not();
    }
    // A window of its own per case, because the temporary folder is fixed when the window is
    // built.
    ScriptedDialogs own_dialogs;
    NubbinWindow window{own_dialogs, {data.path(), exchange}};
    window.show();
    wt::choose_item(&window, "Combo1", 1);
    own_dialogs.choose_file(dir / "big.gam");
    wt::click(&window, "Command1");
    own_dialogs.choose_file(c.package);
    wt::click(&window, "Command2");
    // The overwrite question comes only for an existing package, so "yes" is queued only then.
    if (fs::exists(c.package)) own_dialogs.answer(Answer::kYes);
    wt::click(&window, "Command3");
    ASSERT_FALSE(own_dialogs.messages().empty());
    const std::string message = own_dialogs.messages().back();
    // rfind(…, 0) == 0 tests a prefix; on the small disks the failing file's path begins with that
    // disk's folder.
    EXPECT_EQ(message.rfind(c.message_start + (c.disk_bytes != 0 ? exchange.string() + "/" : ""), 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(c.message_end)) << message;
    EXPECT_TRUE(own_dialogs.errors().empty());
    // Even a failed run leaves nothing in the temporary folder.
    EXPECT_EQ(zadkit::testing::names_in(exchange), std::vector<std::string>{});
  }
  // Neither the read-only package nor a half-written a.bda is left behind.
  EXPECT_EQ(read_file(dir / "kept.bda"), "kept");
  EXPECT_FALSE(fs::exists(dir / "a.bda"));
}

TEST_F(NubbinTest, AnsweringNoKeepsTheExistingPackage) {
  write_file(dir / "game.bda", "keep me");
  choose(1, dir / "game.gam", dir / "game.bda");
  dialogs.answer(Answer::kNo);
  wt::click(&form, "Command3");
  EXPECT_EQ(read_file(dir / "game.bda"), "keep me");
  // The question counts among messages, and a declined build adds no message of its own.
  ASSERT_EQ(dialogs.messages().size(), 1u);  // the question alone
  EXPECT_EQ(dialogs.messages()[0], hex("CE C4 BC FE D2 D1 B4 E6 D4 DA 2C CA C7 B7 F1 B8 B2 B8 C7 3F"));

  // The same choices with "yes" replace the file.
  dialogs.answer(Answer::kYes);
  wt::click(&form, "Command3");
  EXPECT_EQ(dialogs.messages().back(), "OK!");
  EXPECT_NE(read_file(dir / "game.bda"), "keep me");
}

TEST_F(NubbinTest, AboutShowsTheVersion) {
  EXPECT_TRUE(wt::shows_caption(&form, "Nubbin-Ver 1.0"));
  wt::click(&form, "Command4");
  auto* about = wt::find<QWidget>(&form, "Form2");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(wt::lies_over_owner(about));
  // Focus is checked by object name inside the about window, not the main form's Command1.
  EXPECT_TRUE(wt::focus_is_on(about, "Command1"));
  EXPECT_EQ(wt::text_of(about, "Label1"), "Nubbin 1.0");
  wt::grab_window(about, "nubbin_about");
}

TEST(Quillo, ConvertsATmpIntoBTmpInItsFolder) {
  TempDir dir;
  std::string library = paged_library();
  write_file(dir / "a.tmp", library);
  auto run = zadkit::testing::run_program((kStandIns / "Quillo.dll").string(), {}, {dir.path(), "", true});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::string linear, error;
  ASSERT_TRUE(libconvert::convert_library(library, libconvert::Polarity::kNormal, &linear, &error));
  EXPECT_BYTES_EQ(linear, read_file(dir / "b.tmp"));

  fs::remove(dir / "a.tmp");
  fs::remove(dir / "b.tmp");
  // Without a.tmp the converter exits with 1 and writes no b.tmp.
  EXPECT_EQ(zadkit::testing::run_program((kStandIns / "Quillo.dll").string(), {}, {dir.path(), "", true}).exit_code, 1);
  EXPECT_FALSE(fs::exists(dir / "b.tmp"));
}

}  // namespace
}  // namespace zadkit::nubbin

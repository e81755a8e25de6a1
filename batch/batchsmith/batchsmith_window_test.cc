/*
 * Drives the window through ScriptedDialogs, which plays back folders, files and answers set
 * beforehand and records every dialog shown. Each test checks the list, the buttons, the messages
 * and the files. The fixture puts a probe program in place of xdg-open and of the terminal on a
 * private PATH, and points XDG_DATA_HOME and TERMINAL into a temporary folder. The probe writes
 * how it was started into record, which started() waits for and then removes. The toolkit is
 * ZADKIT_BIN_DIR, where the real test, stamphead and batchrun programs are found, so generating
 * and running exercise them end to end.
 */
#include "batch/batchsmith/batchsmith_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "batch/batchsmith/messages.h"
#include "platform/codec.h"
#include "platform/interpreter/launch.h"
#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/list_box.h"
#include "platform/window/look.h"
#include "platform/window/menu.h"
#include "platform/window/qt_dialogs.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/text_area.h"

namespace zadkit::batchsmith {
namespace {

namespace fs = std::filesystem;
namespace wt = platform::window::testing;
using platform::window::DialogKind;
using platform::window::ScriptedDialogs;
using zadkit::testing::hex;
using zadkit::testing::program_path;
using zadkit::testing::read_file;
using zadkit::testing::ScopedEnv;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// A script the real test program compiles; kImage is what the run test expects after each stamped
// header.
const std::string kScript = "GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start\r\n";
const std::string kImage = hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00");
const std::string kDefaultComment = hex("CE D2 CF B2 BB B6 D7 F6 D3 CE CF B7");  // 我喜欢做游戏
const std::string kTitle = "Batchsmith";
const std::string kBatchName = "游戏脚本编译文件.bat";
// The build's binary folder, passed to every window as its toolkit.
const fs::path kToolkit = ZADKIT_BIN_DIR;

// Converts with the explicit size, so the text need not end in a null byte.
QString text(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

class BatchsmithTest : public ::testing::Test {
 protected:
  // The ScopedEnv members are built with the fixture, before SetUp, so the window constructed here
  // already sees the private PATH, TERMINAL and data folder.
  void SetUp() override {
    fs::create_directory(desktop.path() / "bin");
    for (const char* name : {"xdg-open", "terminal"}) {
      // The same probe stands in for both the opener and the terminal; which one ran shows in the
      // arguments it records.
      fs::copy_file(ZADKIT_ARGPROBE, desktop / "bin" / name);
    }
    fs::create_directory(scripts);
    form = std::make_unique<BatchsmithWindow>(dialogs, kToolkit);
    form->show();
  }
  void TearDown() override {
    wt::close_popup_menus();
    // Any error that ScriptedDialogs recorded fails the test; front() is read only when the list
    // is not empty.
    EXPECT_TRUE(dialogs.errors().empty()) << dialogs.errors().front();
  }

  platform::window::ListBox* list() { return wt::find<platform::window::ListBox>(form.get(), "List1"); }
  bool enabled(std::string_view button) { return wt::find<QPushButton>(form.get(), button)->isEnabled(); }
  // The centre of a row in the viewport's coordinates, where the mouse helpers send their events.
  QPoint row_centre(int row) { return list()->visualItemRect(list()->item(row)).center(); }
  void pick_folder(const fs::path& folder) {
    dialogs.choose_folder(folder);
    wt::trigger_menu(form.get(), "menu1_folder");
  }
  // What the stand-in desktop programs were started with, once they wrote it.
  std::string started() {
    // Polls up to 500 times every 10 ms, about five seconds, and returns an empty string if
    // nothing was written.
    for (int i = 0; i < 500 && read_file(record).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::string seen = read_file(record);
    // Removed so that the next started() waits for a new record.
    fs::remove(record);
    return seen;
  }

  TempDir desktop;  // the desktop's programs and the per-user data folder
  TempDir dir;
  // A blank and non-ASCII characters in the folder name, so quoting and GBK conversion are
  // exercised on every path.
  fs::path scripts = dir / "我的 脚本";
  fs::path record = desktop / "record";
  ScopedEnv data_home{"XDG_DATA_HOME", (desktop / "data").string()};
  ScopedEnv path{"PATH", (desktop / "bin").string()};
  ScopedEnv terminal{"TERMINAL", (desktop / "bin" / "terminal").string()};
  ScopedEnv probe_log{"ZADKIT_PROBE_LOG", (desktop / "record").string()};
  ScriptedDialogs dialogs;
  std::unique_ptr<BatchsmithWindow> form;
};

TEST_F(BatchsmithTest, WindowMenusAndStartState) {
  EXPECT_EQ(form->windowTitle(), text("Kilnbatch——Ormsway软件"));
  // A fixed frame: the window manager can neither resize nor maximize it.
  EXPECT_FALSE(platform::window::window_shape(form.get()).maximize_box);
  EXPECT_EQ(platform::window::window_shape(form.get()).border, platform::window::Border::kFixed);
  // Equal minimum and maximum sizes mean the frame cannot be resized.
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  QStringList bar;
  for (QAction* action : platform::window::menu_bar_of(form.get())->actions()) bar << action->text();
  // The clear-list command sits on the bar itself, between the two menus.
  EXPECT_EQ(bar, (QStringList{text("文件（&F）"), text("清空列表（&C）"), text("帮助（&H）")}));
  const std::pair<const char*, const char*> shortcuts[] = {{"menu1_files", "Ctrl+F"},  {"menu1_folder", "Ctrl+D"},
                                                           {"menu1_quit", "Ctrl+Q"},   {"menu3_help", "Ctrl+H"},
                                                           {"menu3_readme", "Ctrl+R"}, {"menu3_aboutsoft", ""}};
  for (const auto& [name, keys] : shortcuts) {
    EXPECT_EQ(platform::window::find_menu_item(form.get(), name)->shortcut(), QKeySequence(keys)) << name;
  }
  EXPECT_EQ(wt::menu_captions(platform::window::find_popup_menu(form.get(), "lbkyjcd")),
            QStringList{text("清除该项(&D)")});

  // The default output folder lies under XDG_DATA_HOME/zadkit.
  EXPECT_EQ(wt::text_of(form.get(), "Text1"), platform::window::path_text(desktop / "data" / "zadkit" / "游戏脚本"));
  EXPECT_TRUE(wt::find<QCheckBox>(form.get(), "Check1")->isChecked());
  EXPECT_FALSE(wt::find<QCheckBox>(form.get(), "Check2")->isChecked());
  EXPECT_FALSE(enabled("Command1"));
  EXPECT_FALSE(enabled("Command2"));
  EXPECT_EQ(wt::text_of(form.get(), "Command3"), text("产生批处理文件"));

  // Enter anywhere but on another button clicks the default button.
  wt::press_key(form.get(), "Text1", Qt::Key_Return);
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{"你没有选择文件！"});
  EXPECT_EQ(dialogs.shown().back().title, kTitle);

  wt::trigger_menu(form.get(), "menu1_quit");
  // menu1_quit hides the window.
  EXPECT_FALSE(form->isVisible());
}

TEST_F(BatchsmithTest, PicksAddToTheSortedListAndNameTheScriptsFolder) {
  // Only the two ".txt" names are listed: the ".TXT" and ".doc" files are left out.
  for (const char* name : {"2-1.txt", "1-1.txt", "1-2.TXT", "readme.doc"}) write_file(scripts / name, kScript);
  pick_folder(scripts);
  ASSERT_EQ(dialogs.shown().back().kind, DialogKind::kFolder);
  // 请选择脚本所在的文件夹...
  EXPECT_EQ(dialogs.shown().back().title,
            hex("C7 EB D1 A1 D4 F1 BD C5 B1 BE CB F9 D4 DA B5 C4 CE C4 BC FE BC D0 2E 2E 2E"));
  EXPECT_EQ(wt::list_items(form.get(), "List1"), (QStringList{platform::window::path_text(scripts / "1-1.txt"),
                                                              platform::window::path_text(scripts / "2-1.txt")}));
  // A folder pick names the folder without a trailing separator.
  EXPECT_EQ(form->script_folder(), scripts.string());

  // Several files: the folder with a separator; the first pick's items stay.
  dialogs.choose_files({dir / "0-9.txt", dir / "3-3.txt"});
  wt::press_shortcut(form.get(), QKeySequence("Ctrl+F"));
  const auto& request = dialogs.shown().back().file;
  EXPECT_TRUE(request.multiple);
  EXPECT_EQ(request.title,
            hex("C7 EB D1 A1 D4 F1 D2 AA B1 E0 D2 EB B5 C4 BD C5 B1 BE 2E 2E 2E"));  // 请选择要编译的脚本...
  EXPECT_EQ(request.filter, "zadRPG" + hex("BD C5 B1 BE") + "(*.txt)|*.txt");        // 脚本
  EXPECT_EQ(request.folder, scripts);  // the latest pick's folder
  // Several files give their folder with a trailing "/".
  EXPECT_EQ(form->script_folder(), dir.path().string() + "/");
  // Two from the folder pick plus two from the file pick makes 4.
  EXPECT_EQ(wt::list_items(form.get(), "List1").size(), 4);
  // The sorted list puts "0-9.txt" first.
  EXPECT_EQ(wt::list_items(form.get(), "List1").front(), platform::window::path_text(dir / "0-9.txt"));

  // One file: its folder without a separator. Cancelled dialogs change nothing.
  dialogs.choose_file(scripts / "1-1.txt");
  wt::trigger_menu(form.get(), "menu1_files");
  EXPECT_EQ(form->script_folder(), scripts.string());
  dialogs.cancel();
  wt::trigger_menu(form.get(), "menu1_files");
  dialogs.cancel();
  wt::trigger_menu(form.get(), "menu1_folder");
  EXPECT_EQ(form->script_folder(), scripts.string());
  // One more file makes 5, although "1-1.txt" is already listed.
  EXPECT_EQ(wt::list_items(form.get(), "List1").size(), 5);  // no check for duplicates

  dialogs.choose_folder(dir / "out");
  wt::click(form.get(), "Command4");
  EXPECT_EQ(wt::text_of(form.get(), "Text1"), platform::window::path_text(dir / "out"));
  dialogs.cancel();
  wt::click(form.get(), "Command4");
  // A cancelled folder browser leaves the box unchanged.
  EXPECT_EQ(wt::text_of(form.get(), "Text1"), platform::window::path_text(dir / "out"));
}

// The file dialog opens in the folder of the latest pick, else the per-user
// data folder, else HOME; the toolkit folder is refused wherever it is
// picked, saying why: the batch file would delete there, the programs too.
TEST_F(BatchsmithTest, TheToolkitFolderIsNeverOfferedNorTaken) {
  // Points HOME at a folder of the test, so the fallback order can be seen.
  ScopedEnv home("HOME", (desktop / "home").string());
  fs::create_directory(desktop / "home");
  auto dialog_folder = [this] {
    dialogs.cancel();
    wt::trigger_menu(form.get(), "menu1_files");
    return dialogs.shown().back().file.folder;
  };
  // Nothing picked and no data folder yet: the dialog opens in HOME.
  EXPECT_EQ(dialog_folder(), desktop / "home");
  fs::create_directories(desktop / "data" / "zadkit");
  // Once the data folder exists it comes before HOME.
  EXPECT_EQ(dialog_folder(), desktop / "data" / "zadkit");

  // The toolkit path spelt through "..", which is still the same folder.
  const fs::path spelt_otherwise = kToolkit / ".." / kToolkit.filename();
  dialogs.choose_files({spelt_otherwise / "1-1.txt", spelt_otherwise / "1-2.txt"});
  wt::trigger_menu(form.get(), "menu1_files");
  pick_folder(spelt_otherwise);
  dialogs.choose_folder(kToolkit);
  wt::click(form.get(), "Command4");
  // The file pick names its folder with the trailing separator, the folder pick without it, and
  // Command4 the toolkit as chosen.
  EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{scripts_in_toolkit_message(spelt_otherwise / ""),
                                                          scripts_in_toolkit_message(spelt_otherwise),
                                                          output_in_toolkit_message(kToolkit)}));
  EXPECT_TRUE(dialogs.shown().back().text_is_utf8);
  EXPECT_EQ(dialogs.shown().back().title, kTitle);
  // Nothing was taken: the list is empty, script_folder() is empty and the box is unchanged.
  EXPECT_TRUE(wt::list_items(form.get(), "List1").isEmpty());
  EXPECT_EQ(form->script_folder(), "");
  EXPECT_EQ(wt::text_of(form.get(), "Text1"), platform::window::path_text(desktop / "data" / "zadkit" / "游戏脚本"));

  // A pick elsewhere is where the dialog opens next; a typed toolkit folder is refused on generating.
  write_file(scripts / "1-1.txt", kScript);
  pick_folder(scripts);
  EXPECT_EQ(dialog_folder(), scripts);
  // The toolkit folder typed straight into the box gets past Command4's check, so it is caught by
  // the generation.
  wt::find<platform::window::TextArea>(form.get(), "Text1")->set_text(platform::window::path_text(kToolkit));
  dialogs.clear_shown();
  wt::click(form.get(), "Command3");
  // The generation refuses it and names the folder with a trailing separator.
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{output_in_toolkit_message(kToolkit / "")});
  EXPECT_FALSE(fs::exists(scripts / kBatchName));
  // Neither the batch file nor a copy of test was written to the scripts' folder.
  EXPECT_FALSE(fs::exists(scripts / "test"));
}

// Tab leaves the output folder's box as it leaves a one-line box, and
// blanks at its ends are refused, named, before any folder is made.
TEST_F(BatchsmithTest, TheOutputFolderTakesNoTabAndNoBlanksAtItsEnds) {
  auto* output = wt::find<platform::window::TextArea>(form.get(), "Text1");
  const QString out = platform::window::path_text(dir / "out");
  output->set_text(out);
  // The cursor is placed at the end, so a Tab that were typed in would show at the end of the
  // text.
  output->moveCursor(QTextCursor::End);
  // Tab moves the focus on to Command4 and leaves the text unchanged.
  wt::press_key(form.get(), "Text1", Qt::Key_Tab);
  EXPECT_EQ(wt::text_of(form.get(), "Text1"), out);
  EXPECT_EQ(form->focusWidget(), wt::find<QWidget>(form.get(), "Command4"));
  // Shift+Tab goes back into the box, again without changing the text.
  QTest::keyClick(form->focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(form->focusWidget(), output);
  EXPECT_EQ(wt::text_of(form.get(), "Text1"), out);

  write_file(scripts / "1-1.txt", kScript);
  pick_folder(scripts);
  // Appends one blank after "out".
  wt::type_text(form.get(), "Text1", " ");
  // Enter in the box generates, which refuses the trailing blank.
  wt::press_key(form.get(), "Text1", Qt::Key_Return);
  EXPECT_EQ(dialogs.messages(),
            std::vector<std::string>{"脚本文件的保存路径末尾有 1 个空格，请删掉后再试（否则文件夹的名字会带上它）：“" +
                                     (dir / "out ").string() + "”"});
  // Neither the spelling with the blank nor the one without it was created as a folder.
  EXPECT_EQ(fs::exists(dir / "out "), false);
  EXPECT_EQ(fs::exists(dir / "out"), false);
  // The refusal leaves the batch file buttons disabled.
  EXPECT_FALSE(enabled("Command1"));
}

// After a toolkit update the copies beside the scripts differ: each is
// offered for replacing, naming the file, its size and its date, No by
// default; only Yes replaces it with the current program.
TEST_F(BatchsmithTest, AnOlderCopyIsReplacedOnlyOnYes) {
  // An older copy that would leave a file named pwned in the scripts' folder if it were ever run.
  const std::string older = "#!/bin/sh\ntouch pwned\n";
  write_file(scripts / "1-1.txt", kScript);
  write_file(scripts / "test", older);
  // Made executable, like a real copied program.
  fs::permissions(scripts / "test", fs::perms::owner_all);
  pick_folder(scripts);
  // With Check1 off no terminal is started, so only the question and the files are checked.
  wt::find<QCheckBox>(form.get(), "Check1")->setChecked(false);
  wt::find<platform::window::TextArea>(form.get(), "Text1")->set_text(platform::window::path_text(dir / "out"));

  dialogs.answer(platform::window::Answer::kNo);
  wt::click(form.get(), "Command3");
  // Exactly two dialogs: the folder browser from the pick and the question.
  ASSERT_EQ(dialogs.shown().size(), 2u);  // the folder browser, the question
  const auto& question = dialogs.shown().back();
  EXPECT_EQ(question.buttons, platform::window::Buttons::kYesNo);
  EXPECT_EQ(question.default_button, platform::window::Answer::kNo);
  EXPECT_EQ(question.icon, platform::window::Icon::kQuestion);
  EXPECT_EQ(question.title, kTitle);
  EXPECT_TRUE(question.text_is_utf8);
  // The question names the file and its size in bytes; the date itself is not compared.
  for (const std::string& named : {(scripts / "test").string(), "\n大小 " + std::to_string(older.size()) + " 字节，修改时间 "}) {
    EXPECT_NE(question.text.find(named), std::string::npos) << named;
  }
  // On No the copy stays, and no batch file and no output folder are made.
  EXPECT_EQ(read_file(scripts / "test"), older);
  EXPECT_FALSE(fs::exists(scripts / kBatchName));
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(enabled("Command1"));

  dialogs.answer(platform::window::Answer::kYes);
  wt::click(form.get(), "Command3");
  // messages() counts the two questions, so nothing else was shown.
  EXPECT_EQ(dialogs.messages().size(), 2u);  // the two questions, nothing else
  // On Yes the copy now has the bytes of the toolkit's own test program.
  EXPECT_EQ(read_file(scripts / "test"), read_file(program_path("test")));
  EXPECT_TRUE(fs::exists(scripts / kBatchName));
  EXPECT_TRUE(enabled("Command2"));
  // The older copy was never run.
  EXPECT_FALSE(fs::exists(scripts / "pwned"));
}

TEST_F(BatchsmithTest, ALongSelectionIsTakenWhole) {
  std::vector<fs::path> files;
  // 1000 names of more than 80 characters each, all in one file dialog result.
  for (int i = 0; i < 1000; ++i)
    files.push_back(scripts / ("1-" + std::to_string(i) + "@" + std::string(80, 'x') + ".txt"));
  dialogs.choose_files(files);
  wt::trigger_menu(form.get(), "menu1_files");
  EXPECT_EQ(wt::list_items(form.get(), "List1").size(), 1000);
}

TEST_F(BatchsmithTest, HoverTooltipAndRightClickMenu) {
  // The right button on an empty list opens no menu.
  wt::right_click(form.get(), "List1", QPoint(10, 10));
  EXPECT_EQ(wt::shown_popup_menu(form.get(), "lbkyjcd"), nullptr);

  for (const char* name : {"1-1.txt", "1-2.txt", "1-3.txt"}) write_file(scripts / name, kScript);
  pick_folder(scripts);
  // Hovering over a row selects it, and the tooltip shows that row's path.
  wt::mouse_move(form.get(), "List1", row_centre(1));
  EXPECT_EQ(wt::selected_row(form.get(), "List1"), 1);
  EXPECT_EQ(wt::tooltip_of(form.get(), "List1"), platform::window::path_text(scripts / "1-2.txt"));
  wt::grab_window(form.get(), "batchsmith");
  // Below the last item: the nearest, the last. A held button turns hovering off
  // (the middle one, which the list itself does not use for selecting).
  wt::mouse_move(form.get(), "List1", QPoint(20, list()->viewport()->height() - 3));
  EXPECT_EQ(wt::selected_row(form.get(), "List1"), 2);
  // While the middle button is held, moving over row 0 leaves row 2 selected.
  wt::mouse_down(form.get(), "List1", row_centre(2), Qt::MiddleButton);
  wt::mouse_move(form.get(), "List1", row_centre(0), Qt::MiddleButton);
  EXPECT_EQ(wt::selected_row(form.get(), "List1"), 2);
  wt::mouse_up(form.get(), "List1", row_centre(0), Qt::MiddleButton);

  // The right click selects the row under the pointer before the popup opens, so qingchu removes
  // row 0.
  wt::right_click(form.get(), "List1", row_centre(0));
  EXPECT_EQ(wt::selected_row(form.get(), "List1"), 0);
  QMenu* popup = wt::shown_popup_menu(form.get(), "lbkyjcd");
  ASSERT_NE(popup, nullptr);
  wt::grab_window(popup, "batchsmith_popup");
  wt::close_popup_menus();
  wt::trigger_menu(form.get(), "qingchu");
  EXPECT_EQ(wt::list_items(form.get(), "List1"), (QStringList{platform::window::path_text(scripts / "1-2.txt"),
                                                              platform::window::path_text(scripts / "1-3.txt")}));

  wt::trigger_menu(form.get(), "qingkong");
  EXPECT_TRUE(wt::list_items(form.get(), "List1").isEmpty());
  // Clearing the list keeps the scripts' folder.
  EXPECT_EQ(form->script_folder(), scripts.string());
}

// Picks a folder of real scripts, writes the batch file, starts it in the
// stand-in terminal, then runs it hidden through batchrun as the terminal would.
TEST_F(BatchsmithTest, GeneratesStartsAndRunsTheBatchFile) {
  // An empty script whose name uses a blank as separator; its stamped image is the short tail
  // checked below.
  write_file(scripts / "2 5.txt", "");
  for (const char* name : {"1-1.txt", "3_12@boss.txt", "4-1@a b.txt"}) write_file(scripts / name, kScript);
  pick_folder(scripts);
  platform::window::TextArea* output = wt::find<platform::window::TextArea>(form.get(), "Text1");
  output->set_text(platform::window::path_text(dir / "out"));
  // Check2 on: the batch file also deletes the copied programs.
  wt::find<QCheckBox>(form.get(), "Check2")->setChecked(true);
  wt::click(form.get(), "Command3");
  ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messages().front();
  // The generation gives the output folder back with a trailing separator.
  EXPECT_EQ(wt::text_of(form.get(), "Text1"), platform::window::path_text(dir / "out") + "/");
  // The generation selects the item it reports, here the last of the four sorted rows.
  EXPECT_EQ(wt::selected_row(form.get(), "List1"), 3);
  EXPECT_TRUE(enabled("Command1"));
  EXPECT_TRUE(enabled("Command2"));
  const fs::path batch = scripts / kBatchName;
  const std::string batchrun = program_path("batchrun").string();
  // The terminal starts in the scripts' folder and gets "-e", batchrun and the batch file.
  EXPECT_EQ(started(), "cwd=" + scripts.string() + "\n[-e]\n[" + batchrun + "]\n[" + batch.string() + "]\n");

  wt::click(form.get(), "Command1");
  // The viewer starts in the test's current folder with the batch file as its only argument.
  EXPECT_EQ(started(), "cwd=" + fs::current_path().string() + "\n[" + batch.string() + "]\n");

  std::string error;
  // Runs the batch file hidden through batchrun, as the terminal would, and waits for it to end.
  std::optional<platform::ChildProcess> run =
      platform::start_hidden("\"" + *platform::path_to_gbk(batch) + "\"", scripts, program_path("batchrun"), &error);
  ASSERT_TRUE(run) << error;
  run->wait();
  // Each output is two bytes for type and index, then a 22-byte comment field padded with zeros
  // (12 + 10, 4 + 18 and 3 + 19 bytes), then the image.
  EXPECT_BYTES_EQ(hex("01 01") + kDefaultComment + std::string(10, '\0') + kImage, read_file(dir / "out" / "1-1.gut"));
  EXPECT_BYTES_EQ(hex("02 05") + kDefaultComment + std::string(10, '\0') + hex("03 00 00"),
                  read_file(dir / "out" / "2 5.gut"));
  EXPECT_BYTES_EQ(hex("03 0C") + "boss" + std::string(18, '\0') + kImage, read_file(dir / "out" / "3_12@boss.gut"));
  EXPECT_BYTES_EQ(hex("04 01") + "a b" + std::string(19, '\0') + kImage, read_file(dir / "out" / "4-1@a b.gut"));
  // Only ".txt" files remain: the images, listings, programs and the batch file itself were all
  // deleted.
  for (const auto& entry : fs::directory_iterator(scripts)) EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();

  // The batch file deleted itself: running it again says so and disables both buttons.
  wt::click(form.get(), "Command2");
  // Exactly one message, naming the missing batch file.
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].find(*platform::path_to_gbk(batch)), std::string::npos);
  EXPECT_EQ(dialogs.shown().back().title, kTitle);
  EXPECT_FALSE(enabled("Command1"));
  EXPECT_FALSE(enabled("Command2"));
}

TEST_F(BatchsmithTest, AFailingNameLeavesNoBatchFileAndTheButtonsAsTheyWere) {
  for (const char* name : {"1-1.txt", "15@a.txt", "2-2.txt"}) write_file(scripts / name, kScript);
  pick_folder(scripts);
  wt::find<QCheckBox>(form.get(), "Check1")->setChecked(false);
  wt::find<platform::window::TextArea>(form.get(), "Text1")->set_text(platform::window::path_text(dir / "out"));
  wt::click(form.get(), "Command3");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  // The missing-separator message ends with the item's path when the name has a comment mark.
  const std::string tail = "”。" + (scripts / "15@a.txt").string();
  EXPECT_EQ(dialogs.messages()[0].substr(dialogs.messages()[0].size() - tail.size()), tail);
  // The failing item, row 1, is selected.
  EXPECT_EQ(wt::selected_row(form.get(), "List1"), 1);
  EXPECT_FALSE(fs::exists(scripts / kBatchName));
  // A failed name check leaves no batch file and no output folder.
  EXPECT_FALSE(fs::exists(dir / "out"));
  EXPECT_FALSE(enabled("Command1"));

  // Without the failing item: written, and not started.
  wt::mouse_move(form.get(), "List1", row_centre(1));
  wt::trigger_menu(form.get(), "qingchu");
  wt::click(form.get(), "Command3");
  // Still one message: the second generation reported nothing.
  EXPECT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(fs::exists(scripts / kBatchName));
  EXPECT_TRUE(enabled("Command2"));
  // With Check1 off nothing was started, so the probe wrote no record.
  EXPECT_FALSE(fs::exists(record));

  // A pick of one file from a new folder: the batch file belongs elsewhere.
  dialogs.choose_file(dir / "9-9.txt");
  wt::trigger_menu(form.get(), "menu1_files");
  EXPECT_FALSE(enabled("Command1"));
  EXPECT_FALSE(enabled("Command2"));
}

// The list keeps each path byte for byte, and a refused name shows in the
// message as it is on disk: a file named in GBK bytes with its own bytes, an
// emoji as itself.
TEST_F(BatchsmithTest, ARefusedNameShowsAsItIsOnDisk) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xD3\xCE-1.txt", "名字不是 UTF-8 文字（也许是用别的编码写的），不能写进批处理文件："},  // 游 in GBK
      {"5-1@😀.txt", "名字中有 GBK 编码无法表示的字符 U+1F600，不能写进批处理文件："},
  };
  wt::find<platform::window::TextArea>(form.get(), "Text1")->set_text(platform::window::path_text(dir / "out"));
  for (const auto& [name, said] : cases) {
    TempDir folder;
    write_file(folder / name, kScript);
    pick_folder(folder.path());
    wt::click(form.get(), "Command3");
    ASSERT_FALSE(dialogs.messages().empty());
    // The message ends with the path's bytes exactly as they are on disk.
    EXPECT_EQ(dialogs.messages().back(), said + (folder / name).string());
    EXPECT_TRUE(dialogs.shown().back().text_is_utf8);
    // Clears the list, so each case generates with its own file alone.
    wt::trigger_menu(form.get(), "qingkong");
  }
}

TEST_F(BatchsmithTest, HelpTextsOpenInTheTextEditor) {
  wt::press_shortcut(form.get(), QKeySequence("Ctrl+R"));
  // Each text opens with the opener started in the test's current folder, with the file as its
  // only argument.
  EXPECT_EQ(started(), "cwd=" + fs::current_path().string() + "\n[" + (kToolkit / "使用说明.txt").string() + "]\n");
  wt::trigger_menu(form.get(), "menu3_aboutsoft");
  EXPECT_EQ(started(),
            "cwd=" + fs::current_path().string() + "\n[" + (kToolkit / "关于 Kilnbatch.txt").string() + "]\n");

  // The naming rule is a single message, with a CR between its two parts.
  wt::press_shortcut(form.get(), QKeySequence("Ctrl+H"));
  // 文件命名格式：CR type+分隔符(-或_或空格)+index+分隔符(@或;或'或,)+注释
  const std::string rule = hex("CE C4 BC FE C3 FC C3 FB B8 F1 CA BD A3 BA 0D") + "type+" +
                           hex("B7 D6 B8 F4 B7 FB 28 2D BB F2 5F BB F2 BF D5 B8 F1 29") + "+index+" +
                           hex("B7 D6 B8 F4 B7 FB 28 40 BB F2 3B BB F2 27 BB F2 2C 29 2B D7 A2 CA CD");
  EXPECT_EQ(dialogs.messages(), std::vector<std::string>{rule});
  EXPECT_EQ(dialogs.shown().back().title, kTitle);
}

// With no handler for the file, xdg-open ends at once with a failure: the
// view and help items say so, with the reason; without xdg-open they say that.
TEST_F(BatchsmithTest, AFailingOrMissingOpenerIsReported) {
  // An opener that exits at once with status 4.
  write_file(desktop / "bin" / "xdg-open", "#!/bin/sh\nexit 4\n");
  fs::permissions(desktop / "bin" / "xdg-open", fs::perms::owner_all);
  write_file(scripts / "1-1.txt", kScript);
  pick_folder(scripts);
  // Check1 off, so the generation starts no terminal and the probe does not interfere.
  wt::find<QCheckBox>(form.get(), "Check1")->setChecked(false);
  wt::find<platform::window::TextArea>(form.get(), "Text1")->set_text(platform::window::path_text(dir / "out"));
  wt::click(form.get(), "Command3");
  ASSERT_TRUE(dialogs.messages().empty());

  // 无法打开文件：<path>\nxdg-open 失败（退出码 4：打开失败，也许没有能打开这种文件的程序）
  const std::string failed = hex("0A 78 64 67 2D 6F 70 65 6E 20 CA A7 B0 DC A3 A8 CD CB B3 F6 C2 EB 20 34 A3 BA B4 F2 BF"
                                 "AA CA A7 B0 DC A3 AC D2 B2 D0 ED C3 BB D3 D0 C4 DC B4 F2 BF AA D5 E2 D6 D6 CE C4 BC FE B5"
                                 "C4 B3 CC D0 F2 A3 A9");
  const std::string cannot_open = hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE A3 BA");
  const std::pair<std::function<void()>, fs::path> items[] = {
      {[this] { wt::click(form.get(), "Command1"); }, scripts / kBatchName},
      {[this] { wt::press_shortcut(form.get(), QKeySequence("Ctrl+R")); }, kToolkit / "使用说明.txt"},
      {[this] { wt::trigger_menu(form.get(), "menu3_aboutsoft"); }, kToolkit / "关于 Kilnbatch.txt"},
  };
  for (const auto& [open, file] : items) {
    dialogs.clear_shown();
    open();
    // The failure is found on a timer tick, so this waits up to five seconds for the message.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !dialogs.messages().empty(); }, 5000)) << file;
    EXPECT_EQ(dialogs.messages(), std::vector<std::string>{cannot_open + *platform::path_to_gbk(file) + failed});
    EXPECT_EQ(dialogs.shown().back().title, kTitle);
  }

  // Without xdg-open the start itself fails, so the message is already there and no wait is
  // needed.
  fs::remove(desktop / "bin" / "xdg-open");
  dialogs.clear_shown();
  wt::press_shortcut(form.get(), QKeySequence("Ctrl+R"));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  // 找不到 xdg-open，无法用文本编辑器打开文件：
  EXPECT_EQ(dialogs.messages()[0].substr(0, 43), hex("D5 D2 B2 BB B5 BD 20 78 64 67 2D 6F 70 65 6E A3 AC CE DE B7 A8 D3 C3"
                                                     "CE C4 B1 BE B1 E0 BC AD C6 F7 B4 F2 BF AA CE C4 BC FE A3 BA"));
}

// The toolkit never reads them: they are for a desktop text editor, in UTF-8.
TEST_F(BatchsmithTest, TheShippedTextsAreUtf8WithCrLf) {
  const std::pair<const char*, std::string> texts[] = {{"使用说明.txt", "Kilnbatch 使用说明\r\n"},
                                                       {"关于 Kilnbatch.txt", "关于 Kilnbatch\r\n"}};
  for (const auto& [name, heading] : texts) {
    std::string bytes = read_file(kToolkit / name);
    EXPECT_EQ(bytes.substr(0, heading.size()), heading) << name;
    EXPECT_TRUE(platform::is_valid_utf8(bytes)) << name;
    // The last two bytes are CR LF.
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << name;
  }
}

// The naming-rule box as the real dialogs show it, for a look.
TEST(BatchsmithPictures, NamingRuleBox) {
  platform::window::QtDialogs real;
  BatchsmithWindow shown(real, kToolkit);
  shown.show();
  // Queued before the menu item is triggered, so it runs from the box's own event loop once the
  // box shows, takes the picture and closes the box.
  QTimer::singleShot(0, [] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    wt::grab_window(box, "batchsmith_naming_rule");
    box->close();
  });
  wt::trigger_menu(&shown, "menu3_help");
}

}  // namespace
}  // namespace zadkit::batchsmith

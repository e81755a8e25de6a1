/*
 * Drives LibraryDialog through its menu ids, letter keys, close box and context menu, with
 * ScriptedDialogs answering every file dialog and message box from answers queued in advance and
 * recording each one shown. The fixture shows one dialog per test over a temporary folder and
 * points TEMP at a second one; TearDown fails the test when a queued answer was never used or an
 * error was recorded. Tests check the list lines, selection, pane pixels and status text, the
 * files written, and the text, buttons, captions and default button of each question against GBK
 * byte constants.
 */
#include "imagelib/pixelkiln/library_dialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>

#include "imagelib/test_bmp.h"
#include "imagelib/test_rlb.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/list_box.h"
#include "platform/window/menu.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/system_menu.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::pixelkiln {
namespace {

namespace fs = std::filesystem;
using imagelib::testing::make_bmp;
using imagelib::testing::solid_bmp;
using platform::window::Answer;
using platform::window::DialogKind;
using platform::window::ScriptedDialogs;
using zadkit::testing::InFolder;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
namespace wt = platform::window::testing;

// The single message a successful conversion shows; tests compare the recorded messages with it.
const std::string kSuccess = hex("D7 AA BB BB B3 C9 B9 A6 A3 A1");  // 转换成功！

// 3 x 5 in the four grey values {0, 3, 2, 1, 2 / 2, 2, 1, 2, 3 / 0, 2, 0, 3, 2}
// row by row, and 40 x 1 white: the pictures of the device library tests.
std::string grey_bmp_3x5() {
  // Grey levels indexed by value 0 to 3; the 15 values below run row by row from the top, three to
  // a row.
  const uint32_t grey[4] = {0x000000, 0x646464, 0x969696, 0xFFFFFF};
  const int values[15] = {0, 3, 2, 1, 2, 2, 2, 1, 2, 3, 0, 2, 0, 3, 2};
  std::vector<uint32_t> rgb;
  for (int v : values) rgb.push_back(grey[v]);
  return make_bmp(3, 5, rgb);
}
// Forty white pixels in one row, used as the second entry of the device library tests.
const std::string kWhite40x1 = solid_bmp(40, 1, 0xFFFFFF);

// The device libraries of the two pictures, in every form.
const std::string kRecord3x5 = hex("12 00 00 00  03 00 05 00 00 00 01 00 00 00 00 00  38 68 98 C8 38 00");
// 40 pixels at 2 bits each are 80 bits, 10 bytes, all set because white is value 3; the length
// word 0x16 = 22 is the 12 header bytes after it plus those 10. In the 3 x 5 record, the first row
// 0 3 2 packs to 00 11 10 00 = 0x38.
const std::string kRecord40x1 = hex("16 00 00 00  28 00 01 00 00 00 01 00 00 00 00 00") + std::string(10, '\xFF');
// The third word 0x22 = 34 is where the second record starts: 12 header bytes, the 4-byte length
// word and the first record's 18 bytes.
const std::string kLibrary9288 = hex("02 00 00 00  0C 00 00 00  22 00 00 00") + kRecord3x5 + kRecord40x1;
// The same records with every word big-endian and every data bit inverted: 0x38 becomes C7, the
// white bytes 00.
const std::string kLibrary9188 = hex("00 00 00 02  00 00 00 0C  00 00 00 22") +
                                 hex("00 00 00 12  00 03 00 05 00 00 00 01 00 00 00 00  C7 97 67 37 C7 FF") +
                                 hex("00 00 00 16  00 28 00 01 00 00 00 01 00 00 00 00") + std::string(10, '\0');
// RGB565 words: value 0 is 00 00, 1 (0x646464) 2C 63, 2 (0x969696) B2 94, 3 FF FF.
const std::string kLibrary9388 = hex("02 00 00 00  0C 00 00 00  3A 00 00 00") +
                                 hex("2A 00 00 00  03 00 05 00 00 00 01 00 00 00 00 00"
                                     "00 00 FF FF B2 94  2C 63 B2 94 B2 94  B2 94 2C 63 B2 94"
                                     "FF FF 00 00 B2 94  00 00 FF FF B2 94") +
                                 hex("5C 00 00 00  28 00 01 00 00 00 01 00 00 00 00 00") + std::string(80, '\xFF');

// Member order matters: temp_ must exist before temp_folder_ reads its path, and dialogs_ before
// dialog_, which holds a reference to it and is destroyed first.
class PixelkilnTest : public ::testing::Test {
 protected:
  // Shown and made the active window so that focus changes and key events reach the dialog.
  void SetUp() override {
    dialog_ = std::make_unique<LibraryDialog>(dialogs_);
    dialog_->show();
    QApplication::setActiveWindow(dialog_.get());
  }
  void TearDown() override {
    EXPECT_EQ(dialogs_.errors(), std::vector<std::string>{});
    EXPECT_EQ(dialogs_.pending(), 0u);
  }
  fs::path picture(const std::string& name, const std::string& bytes) {
    write_file(dir_ / name, bytes);
    return dir_ / name;
  }
  QStringList lines() { return wt::list_items(dialog_.get(), "1000"); }
  int selected() { return wt::selected_row(dialog_.get(), "1000"); }
  QImage pane() { return wt::find<PreviewPane>(dialog_.get(), "preview")->grab().toImage(); }
  std::string status() { return platform::window::to_gbk(wt::text_of(dialog_.get(), "1004")).value_or(""); }
  // Triggers the menu action found by its id, the same path as a click on the item.
  void run(MenuId id) { wt::trigger_menu_id(dialog_.get(), id_of(id)); }

  // A library opened and changed, whose file can no longer be written: a
  // save of the list fails.
  void change_a_library_that_cannot_be_saved(std::string_view library) {
    write_file(dir_ / "lib.rlb", library);
    dialogs_.choose_file(dir_ / "lib.rlb");
    run(MenuId::kOpen);
    run(MenuId::kDelete);
    // Read-only, so the next save of the list fails with an error message.
    fs::permissions(dir_ / "lib.rlb", fs::perms::owner_read);
    // Forgets the dialogs shown so far, so each test sees only its own.
    dialogs_.clear_shown();
  }
  // Adds the files one.bmp and two.bmp (holding "1" and "2") and gives the
  // list the focus, the last line selected.
  QWidget* two_entries_in_focused_list() {
    // The files hold only "1" and "2": adding and exporting copy bytes without needing a readable
    // picture.
    dialogs_.choose_files({picture("one.bmp", "1"), picture("two.bmp", "2")});
    run(MenuId::kAdd);
    dialogs_.clear_shown();
    QWidget* list = wt::find<QWidget>(dialog_.get(), "1000");
    list->setFocus();
    return list;
  }
  // Alt pressed and released alone, as the keyboard sends it: the menu bar
  // takes the focus in its keyboard mode.
  static void tap_alt() {
    // Press carries the Alt modifier, release none, as the keyboard sends them.
    QTest::sendKeyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_Alt, QString(), Qt::AltModifier);
    QTest::sendKeyEvent(QTest::Release, QApplication::focusWidget(), Qt::Key_Alt, QString(), Qt::NoModifier);
  }

  TempDir dir_;
  TempDir temp_;
  // The temporary folder of the 9188 intermediate.
  zadkit::testing::ScopedEnv temp_folder_{"TEMP", temp_.path().string()};
  ScriptedDialogs dialogs_;
  std::unique_ptr<LibraryDialog> dialog_;
};

TEST_F(PixelkilnTest, EditSaveReopenAndConvertEveryForm) {
  const fs::path a = picture("a.bmp", grey_bmp_3x5());
  const fs::path b = picture("b.bmp", solid_bmp(2, 2, 0x00FF00));
  const fs::path x = picture("x.bmp", solid_bmp(1, 1, 0x000000));
  const fs::path c = picture("c.bmp", kWhite40x1);
  // Adding several files selects the last one added, row 2.
  dialogs_.choose_files({a, b, x});
  run(MenuId::kAdd);
  EXPECT_EQ(lines(), (QStringList{"0001 a.bmp", "0002 b.bmp", "0003 x.bmp"}));
  EXPECT_EQ(selected(), 2);
  ASSERT_FALSE(dialogs_.shown().empty());
  const platform::window::FileDialogRequest& add = dialogs_.shown().back().file;
  EXPECT_TRUE(add.multiple);
  EXPECT_BYTES_EQ(hex("CE BB CD BC CE C4 BC FE 28 2A 2E 62 6D 70 29 7C 2A 2E 62 6D 70 7C CB F9 D3 D0 CE C4 BC FE 28 2A"
                      "2E 2A 29 7C 2A 2E 2A 7C"),
                  add.filter);  // 位图文件(*.bmp)|*.bmp|所有文件(*.*)|*.*|
  EXPECT_EQ(add.default_extension, "bmp");

  // Chooses row 1 through the list as a user would, which moves the model's selection.
  wt::choose_item(dialog_.get(), "1000", 1);
  run(MenuId::kDelete);  // the last entry takes the place of the second
  EXPECT_EQ(lines(), (QStringList{"0001 a.bmp", "0002 x.bmp"}));
  EXPECT_EQ(selected(), 1);
  dialogs_.choose_file(c);
  // Replace keeps the entry's row and the selection.
  run(MenuId::kReplace);
  EXPECT_EQ(lines(), (QStringList{"0001 a.bmp", "0002 c.bmp"}));
  EXPECT_EQ(selected(), 1);

  // Export with no library path: into the current folder.
  fs::create_directory(dir_ / "work");
  {
    // InFolder changes the current folder for the block; a library never saved exports there.
    InFolder work(dir_ / "work");
    run(MenuId::kExport);
  }
  EXPECT_EQ(read_file(dir_ / "work" / "c.bmp"), kWhite40x1);

  fs::create_directory(dir_ / "lib");
  dialogs_.choose_file(dir_ / "lib" / "two.rlb");
  run(MenuId::kSave);  // no path yet: asks for one
  EXPECT_EQ(dialogs_.shown().back().kind, DialogKind::kSaveFile);
  EXPECT_TRUE(dialogs_.shown().back().file.overwrite_prompt);
  EXPECT_EQ(dialogs_.shown().back().file.default_extension, "rlb");
  ASSERT_TRUE(fs::exists(dir_ / "lib" / "two.rlb"));

  dialogs_.choose_file(dir_ / "lib" / "two.rlb");
  // Reopening selects the first row and gives the library a path, so export now writes beside it.
  run(MenuId::kOpen);
  EXPECT_EQ(lines(), (QStringList{"0001 a.bmp", "0002 c.bmp"}));
  EXPECT_EQ(selected(), 0);
  run(MenuId::kExport);  // beside the library now
  EXPECT_EQ(read_file(dir_ / "lib" / "a.bmp"), grey_bmp_3x5());

  struct Case {
    MenuId id;
    const char* output;
    const std::string& bytes;
  };
  // The library was just saved unchanged, so no conversion asks anything and the first dialog
  // shown is the output file dialog.
  for (const Case& form : {Case{MenuId::kConvert9288, "9288.lib", kLibrary9288},
                           Case{MenuId::kConvert9388, "9388.lib", kLibrary9388},
                           Case{MenuId::kConvert9188, "9188.lib", kLibrary9188}}) {
    // Cleared each round so front() is this conversion's file dialog and messages() holds only its
    // result.
    dialogs_.clear_shown();
    dialogs_.choose_file(dir_ / form.output);
    run(form.id);
    EXPECT_BYTES_EQ(hex("BF E2 CE C4 BC FE 28 2A 2E 6C 69 62 29 7C 2A 2E 6C 69 62 7C"),
                    dialogs_.shown().front().file.filter);  // 库文件(*.lib)|*.lib|
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{kSuccess}) << form.output;
    EXPECT_BYTES_EQ(form.bytes, read_file(dir_ / form.output));
  }
}

// The questions, with the texts of their buttons (GBK).
// 资源库已修改，尚未保存。退出前要保存吗？
const std::string kCloseQuestion = hex(
    "D7 CA D4 B4 BF E2 D2 D1 D0 DE B8 C4 A3 AC C9 D0 CE B4 B1 A3 B4 E6 A1 A3 CD CB B3 F6 C7 B0 D2 AA B1 A3 B4 E6 C2 F0"
    "A3 BF");
const std::vector<std::string> kSaveDontSaveCancel = {hex("B1 A3 B4 E6"), hex("B2 BB B1 A3 B4 E6"),
                                                      hex("C8 A1 CF FB")};  // 保存, 不保存, 取消
// 转换读取的是保存的资源库文件，列表中尚未保存的修改不会被转换。\n要先保存再转换吗？
const std::string kConvertModifiedQuestion = hex(
    "D7 AA BB BB B6 C1 C8 A1 B5 C4 CA C7 B1 A3 B4 E6 B5 C4 D7 CA D4 B4 BF E2 CE C4 BC FE A3 AC C1 D0 B1 ED D6 D0 C9 D0"
    "CE B4 B1 A3 B4 E6 B5 C4 D0 DE B8 C4 B2 BB BB E1 B1 BB D7 AA BB BB A1 A3 0A D2 AA CF C8 B1 A3 B4 E6 D4 D9 D7 AA BB"
    "BB C2 F0 A3 BF");
// 资源库还没有保存。转换读取的是保存的资源库文件，必须先保存才能转换。\n要保存并转换吗？
const std::string kConvertNeverSavedQuestion = hex(
    "D7 CA D4 B4 BF E2 BB B9 C3 BB D3 D0 B1 A3 B4 E6 A1 A3 D7 AA BB BB B6 C1 C8 A1 B5 C4 CA C7 B1 A3 B4 E6 B5 C4 D7 CA"
    "D4 B4 BF E2 CE C4 BC FE A3 AC B1 D8 D0 EB CF C8 B1 A3 B4 E6 B2 C5 C4 DC D7 AA BB BB A1 A3 0A D2 AA B1 A3 B4 E6 B2"
    "A2 D7 AA BB BB C2 F0 A3 BF");
const std::string kSaveAndConvert = hex("B1 A3 B4 E6 B2 A2 D7 AA BB BB");               // 保存并转换
const std::string kConvertSavedFile = hex("D7 AA BB BB D2 D1 B1 A3 B4 E6 B5 C4 CE C4 BC FE");  // 转换已保存的文件
const std::string kCancel = hex("C8 A1 CF FB");                                        // 取消
// 保存资源库文件失败!\n…
const std::string kSaveFailed = hex("B1 A3 B4 E6 D7 CA D4 B4 BF E2 CE C4 BC FE CA A7 B0 DC 21 0A");

// A library of the one entry a.bmp holding "a", and the empty library.
const std::string kLibraryOfA = hex("01 00 00 00  28 00 00 00") + "a.bmp" + std::string(19, '\0') +
                                hex("00 00 00 00  00 00 00 00  01 00 00 00") + "a";
const std::string kEmptyLibrary = hex("00 00 00 00");

// Each case starts a fresh dialog, queues its answers, then closes by the Exit item or the close
// box, and checks visibility, the list, both files and the question asked.
TEST_F(PixelkilnTest, EveryWayOutAsksBeforeChangesAreLost) {
  enum class Way { kExitMenu, kCloseBox };
  enum class Start { kEditedFile, kNeverSaved, kOpenedFile };
  struct Case {
    const char* what;
    Start start;
    Way way;
    std::function<void()> answer;
    bool asked;
    bool closes;
    std::string library;  // lib.rlb afterwards
    std::string new_library;  // new.rlb afterwards ("" for none)
  };
  const fs::path library = dir_ / "lib.rlb";
  const fs::path new_library = dir_ / "new.rlb";
  // Deleting the one entry of lib.rlb leaves an empty list, so a save writes kEmptyLibrary; adding
  // a.bmp holding "a" yields the same bytes as kLibraryOfA, so a library never saved saves to
  // exactly that.
  const Case cases[] = {
      {"cancel", Start::kEditedFile, Way::kExitMenu, [&] { dialogs_.answer(Answer::kCancel); }, true, false,
       kLibraryOfA, ""},
      {"cancel at the close box", Start::kEditedFile, Way::kCloseBox, [&] { dialogs_.answer(Answer::kCancel); }, true,
       false, kLibraryOfA, ""},
      {"don't save", Start::kEditedFile, Way::kCloseBox, [&] { dialogs_.answer(Answer::kNo); }, true, true,
       kLibraryOfA, ""},
      {"save", Start::kEditedFile, Way::kCloseBox, [&] { dialogs_.answer(Answer::kYes); }, true, true, kEmptyLibrary,
       ""},
      {"save a library never saved", Start::kNeverSaved, Way::kExitMenu,
       [&] { dialogs_.answer(Answer::kYes), dialogs_.choose_file(new_library); }, true, true, kLibraryOfA, kLibraryOfA},
      {"cancel the save dialog", Start::kNeverSaved, Way::kCloseBox,
       [&] { dialogs_.answer(Answer::kYes), dialogs_.cancel(); }, true, false, kLibraryOfA, ""},
      {"nothing changed", Start::kOpenedFile, Way::kCloseBox, [] {}, false, true, kLibraryOfA, ""},
  };
  for (const Case& c : cases) {
    // Rewritten every round, since the save case replaces it with the empty library.
    write_file(library, kLibraryOfA);
    fs::remove(new_library);
    // A local dialog per case over the fixture's dialogs_, so each case starts unmodified.
    LibraryDialog dialog(dialogs_);
    dialog.show();
    if (c.start == Start::kNeverSaved) {
      dialogs_.choose_files({picture("a.bmp", "a")});
      wt::trigger_menu_id(&dialog, id_of(MenuId::kAdd));
    } else {
      dialogs_.choose_file(library);
      wt::trigger_menu_id(&dialog, id_of(MenuId::kOpen));
      if (c.start == Start::kEditedFile) wt::trigger_menu_id(&dialog, id_of(MenuId::kDelete));
    }
    // Whatever the answer, closing must not change the list.
    const QStringList before = wt::list_items(&dialog, "1000");
    dialogs_.clear_shown();
    // Answers are queued before the close starts; the question and any save dialog take them in
    // order.
    c.answer();
    if (c.way == Way::kExitMenu) {
      wt::trigger_menu_id(&dialog, id_of(MenuId::kExit));
    } else {
      wt::close_by_user(&dialog);
    }
    EXPECT_EQ(dialog.isVisible(), !c.closes) << c.what;
    EXPECT_EQ(wt::list_items(&dialog, "1000"), before) << c.what;
    EXPECT_BYTES_EQ(c.library, read_file(library)) << c.what;
    EXPECT_BYTES_EQ(c.new_library, fs::exists(new_library) ? read_file(new_library) : "") << c.what;
    // Asked exactly when some dialog was shown during the close.
    ASSERT_EQ(!dialogs_.shown().empty(), c.asked) << c.what;
    if (!c.asked) continue;
    const platform::window::ShownDialog& question = dialogs_.shown().front();
    EXPECT_BYTES_EQ(kCloseQuestion, question.text) << c.what;
    EXPECT_EQ(question.buttons, platform::window::Buttons::kYesNoCancel) << c.what;
    EXPECT_EQ(question.captions, kSaveDontSaveCancel) << c.what;
    EXPECT_EQ(question.default_button, Answer::kYes) << c.what;
    EXPECT_EQ(question.icon, platform::window::Icon::kQuestion) << c.what;
    EXPECT_EQ(dialogs_.pending(), 0u) << c.what;
  }
}

// 资源库已修改，尚未保存。打开资源库前要保存吗？
const std::string kOpenQuestion = hex(
    "D7 CA D4 B4 BF E2 D2 D1 D0 DE B8 C4 A3 AC C9 D0 CE B4 B1 A3 B4 E6 A1 A3 B4 F2 BF AA D7 CA D4 B4 BF E2 C7 B0 D2 AA"
    "B1 A3 B4 E6 C2 F0 A3 BF");

TEST_F(PixelkilnTest, OpeningALibraryAsksBeforeChangesAreLost) {
  struct Case {
    const char* what;
    bool edited;
    std::function<void()> answer;  // the question's, then the open dialog's
    QStringList list;              // afterwards
    std::string library;           // lib.rlb afterwards
  };
  const fs::path library = dir_ / "lib.rlb";
  const fs::path other = dir_ / "other.rlb";
  // The second library every case opens, holding one entry.
  write_file(other, kLibraryOfA);
  const Case cases[] = {
      {"cancel", true, [&] { dialogs_.answer(Answer::kCancel); }, {}, kLibraryOfA},
      {"don't save", true, [&] { dialogs_.answer(Answer::kNo), dialogs_.choose_file(other); }, {"0001 a.bmp"},
       kLibraryOfA},
      {"save", true, [&] { dialogs_.answer(Answer::kYes), dialogs_.choose_file(other); }, {"0001 a.bmp"},
       kEmptyLibrary},
      {"don't save, then cancel the open dialog", true, [&] { dialogs_.answer(Answer::kNo), dialogs_.cancel(); }, {},
       kLibraryOfA},
      {"nothing changed", false, [&] { dialogs_.choose_file(other); }, {"0001 a.bmp"}, kLibraryOfA},
  };
  // Each case opens lib.rlb, optionally deletes its only entry, queues answers and opens again.
  for (const Case& c : cases) {
    write_file(library, kLibraryOfA);
    LibraryDialog dialog(dialogs_);
    dialog.show();
    dialogs_.choose_file(library);
    wt::trigger_menu_id(&dialog, id_of(MenuId::kOpen));
    // The delete leaves an empty list, which is why a cancelled question or open dialog leaves no
    // lines.
    if (c.edited) wt::trigger_menu_id(&dialog, id_of(MenuId::kDelete));
    dialogs_.clear_shown();
    c.answer();
    wt::trigger_menu_id(&dialog, id_of(MenuId::kOpen));
    EXPECT_EQ(dialogs_.pending(), 0u) << c.what;
    EXPECT_EQ(wt::list_items(&dialog, "1000"), c.list) << c.what;
    EXPECT_BYTES_EQ(c.library, read_file(library)) << c.what;
    ASSERT_FALSE(dialogs_.shown().empty()) << c.what;
    const platform::window::ShownDialog& first = dialogs_.shown().front();
    // With nothing changed the first dialog is the open dialog, with no question before it.
    if (!c.edited) {
      EXPECT_EQ(first.kind, DialogKind::kOpenFile) << c.what;
      continue;
    }
    EXPECT_BYTES_EQ(kOpenQuestion, first.text) << c.what;
    EXPECT_EQ(first.buttons, platform::window::Buttons::kYesNoCancel) << c.what;
    EXPECT_EQ(first.captions, kSaveDontSaveCancel) << c.what;
    EXPECT_EQ(first.default_button, Answer::kYes) << c.what;
  }
}

TEST_F(PixelkilnTest, AFailedSaveKeepsTheDialogOpenWithItsList) {
  change_a_library_that_cannot_be_saved(kLibraryOfA);
  // Yes tries to save, which fails on the read-only file.
  dialogs_.answer(Answer::kYes);
  // close_by_user returns false because the close did not go through.
  EXPECT_FALSE(wt::close_by_user(dialog_.get()));
  EXPECT_TRUE(dialog_->isVisible());
  // Two messages: the close question, then the save error.
  ASSERT_EQ(dialogs_.messages().size(), 2u);
  EXPECT_EQ(dialogs_.messages()[1].substr(0, kSaveFailed.size()), kSaveFailed);
  EXPECT_BYTES_EQ(kLibraryOfA, read_file(dir_ / "lib.rlb"));
  // The list is still empty as the delete left it.
  EXPECT_TRUE(lines().isEmpty());
  // Asked again at the next try; leaving the changes closes it.
  dialogs_.answer(Answer::kNo);
  EXPECT_TRUE(wt::close_by_user(dialog_.get()));
}

TEST_F(PixelkilnTest, AConversionAsksFirstWhenTheListIsNotTheSavedFile) {
  const fs::path library = dir_ / "lib.rlb";
  const fs::path output = dir_ / "9288.lib";
  const fs::path c = picture("c.bmp", kWhite40x1);
  // The device library of the saved file alone: the 3 x 5 picture.
  const std::string saved_alone = hex("01 00 00 00  08 00 00 00") + kRecord3x5;
  // The saved library holding a.bmp alone.
  const std::string saved_file = imagelib::testing::rlb_bytes({{"a.bmp", 0, 0, grey_bmp_3x5()}});
  enum class Start { kEditedFile, kNeverSaved };
  struct Case {
    const char* what;
    Start start;
    std::function<void()> answer;
    std::string converted;  // the output afterwards ("" for none)
    bool library_saved;     // lib.rlb holds both pictures afterwards
    Messages shown_after;   // after the question
  };
  const Case cases[] = {
      {"save, then convert", Start::kEditedFile,
       [&] { dialogs_.answer(Answer::kYes), dialogs_.choose_file(output); }, kLibrary9288, true, {kSuccess}},
      {"convert the saved file as it is", Start::kEditedFile,
       [&] { dialogs_.answer(Answer::kNo), dialogs_.choose_file(output); }, saved_alone, false, {kSuccess}},
      {"cancel", Start::kEditedFile, [&] { dialogs_.answer(Answer::kCancel); }, "", false, {}},
      {"save a library never saved, then convert", Start::kNeverSaved,
       [&] { dialogs_.answer(Answer::kOk), dialogs_.choose_file(library), dialogs_.choose_file(output); },
       kLibrary9288, true, {kSuccess}},
      {"cancel the save dialog", Start::kNeverSaved, [&] { dialogs_.answer(Answer::kOk), dialogs_.cancel(); }, "",
       false, {}},
      {"refuse to save a library never saved", Start::kNeverSaved, [&] { dialogs_.answer(Answer::kCancel); }, "",
       false, {}},
  };
  for (const Case& t : cases) {
    fs::remove(library);
    fs::remove(output);
    LibraryDialog dialog(dialogs_);
    dialog.show();
    if (t.start == Start::kEditedFile) {
      write_file(library, saved_file);
      dialogs_.choose_file(library);
      wt::trigger_menu_id(&dialog, id_of(MenuId::kOpen));
      // Adding c.bmp to the opened library makes the list differ from the saved file; a library
      // never saved gets both pictures at once.
      dialogs_.choose_files({c});
    } else {
      dialogs_.choose_files({picture("a.bmp", grey_bmp_3x5()), c});
    }
    wt::trigger_menu_id(&dialog, id_of(MenuId::kAdd));
    dialogs_.clear_shown();
    // Answers queued for the question, then any save dialog, then the output dialog.
    t.answer();
    wt::trigger_menu_id(&dialog, id_of(MenuId::kConvert9288));
    EXPECT_EQ(dialogs_.pending(), 0u) << t.what;
    ASSERT_FALSE(dialogs_.shown().empty()) << t.what;
    const platform::window::ShownDialog& question = dialogs_.shown().front();
    if (t.start == Start::kEditedFile) {
      EXPECT_BYTES_EQ(kConvertModifiedQuestion, question.text) << t.what;
      EXPECT_EQ(question.buttons, platform::window::Buttons::kYesNoCancel) << t.what;
      EXPECT_EQ(question.captions, (std::vector<std::string>{kSaveAndConvert, kConvertSavedFile, kCancel})) << t.what;
      EXPECT_EQ(question.default_button, Answer::kYes) << t.what;
    } else {
      EXPECT_BYTES_EQ(kConvertNeverSavedQuestion, question.text) << t.what;
      EXPECT_EQ(question.buttons, platform::window::Buttons::kOkCancel) << t.what;
      EXPECT_EQ(question.captions, (std::vector<std::string>{kSaveAndConvert, kCancel})) << t.what;
      EXPECT_EQ(question.default_button, Answer::kOk) << t.what;
    }
    Messages shown = dialogs_.messages();
    // The first recorded message is the question; the rest, or none when nothing was recorded,
    // must match the case.
    EXPECT_EQ(Messages(shown.begin() + std::min<size_t>(shown.size(), 1), shown.end()), t.shown_after) << t.what;
    EXPECT_BYTES_EQ(t.converted, fs::exists(output) ? read_file(output) : "") << t.what;
    if (t.library_saved) {
      EXPECT_BYTES_EQ(imagelib::testing::rlb_bytes({{"a.bmp", 0, 0, grey_bmp_3x5()}, {"c.bmp", 0, 0, kWhite40x1}}),
                      read_file(library))
          << t.what;
    } else {
      // When nothing was saved, lib.rlb is as written at the start, or absent for a library never
      // saved.
      EXPECT_BYTES_EQ(t.start == Start::kEditedFile ? saved_file : "", fs::exists(library) ? read_file(library) : "")
          << t.what;
    }
    // Once saved, the next conversion asks nothing.
    if (!t.library_saved) continue;
    dialogs_.clear_shown();
    dialogs_.choose_file(output);
    // A second form converts with no question, only its success message.
    wt::trigger_menu_id(&dialog, id_of(MenuId::kConvert9188));
    EXPECT_EQ(dialogs_.messages(), Messages{kSuccess}) << t.what;
  }
}

TEST_F(PixelkilnTest, AConversionAfterAFailedSaveConvertsNothing) {
  change_a_library_that_cannot_be_saved(kLibraryOfA);
  dialogs_.answer(Answer::kYes);
  run(MenuId::kConvert9388);
  // Two dialogs, the question and the save error: a failed save stops the conversion before its
  // output dialog.
  ASSERT_EQ(dialogs_.shown().size(), 2u);  // the question, then why the save failed: no save dialog
  EXPECT_EQ(dialogs_.messages()[1].substr(0, kSaveFailed.size()), kSaveFailed);
  // Nothing but lib.rlb in the folder: no output file was written.
  EXPECT_EQ(zadkit::testing::names_in(dir_.path()), std::vector<std::string>{"lib.rlb"});
}

TEST_F(PixelkilnTest, PreviewInTrueColourAndFourGreys) {
  const std::string dark_grey_status = hex("B7 D6 B8 EE A3 BA 30 20 2A 20 30");  // 分割：0 * 0
  // The text file is added too and, being last, ends up selected.
  dialogs_.choose_files({picture("wg.bmp", make_bmp(2, 1, {0xFFFFFF, 0x00FF00})), picture("notes.txt", "text")});
  run(MenuId::kAdd);
  EXPECT_EQ(selected(), 1);
  // An entry that cannot be drawn leaves the pane dark grey.
  EXPECT_EQ(pane().pixel(0, 0), kPaneColour);  // no picture: dark grey
  EXPECT_BYTES_EQ(hex("B7 D6 B8 EE A3 BA"), status());  // 分割： as at start

  wt::choose_item(dialog_.get(), "1000", 0);
  EXPECT_BYTES_EQ(dark_grey_status, status());
  QImage colour = pane();
  EXPECT_EQ(colour.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(colour.pixel(1, 0), 0xFF00FF00u);
  // The picture is 2 pixels wide, so the third pixel is the pane colour.
  EXPECT_EQ(colour.pixel(2, 0), kPaneColour);

  // Four-grey view maps white to C0C0C0 and pure green to 808080.
  run(MenuId::kFourGrey);
  QImage grey = pane();
  EXPECT_EQ(grey.pixel(0, 0), 0xFFC0C0C0u);  // white
  EXPECT_EQ(grey.pixel(1, 0), 0xFF808080u);  // pure green
  EXPECT_EQ(grey.pixel(0, 1), kPaneColour);

  // Selecting an entry that cannot be drawn clears the pane but leaves the previous split text.
  wt::choose_item(dialog_.get(), "1000", 1);  // the text file: the status stays
  EXPECT_EQ(pane().pixel(0, 0), kPaneColour);
  EXPECT_BYTES_EQ(dark_grey_status, status());
  // The view switches back while the text file is selected; choosing the picture then draws it in
  // true colour.
  run(MenuId::kTrueColour);
  wt::choose_item(dialog_.get(), "1000", 0);
  EXPECT_EQ(pane().pixel(1, 0), 0xFF00FF00u);
}

// A picture for people to look at: colour bands over a grey ramp, the key
// colour in its top-left corner.
std::string showcase_bmp() {
  const int width = 240, height = 160;
  std::vector<uint32_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs from 0 at x = 0 to 255 at x = 239; x = 120 gives 30600 / 239 = 128.
      const auto ramp = static_cast<uint32_t>(x * 255 / (width - 1));
      const uint32_t band[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
      // The top 80 rows are six bands 40 pixels wide (240 / 40 = 6, one per entry of band), the
      // bottom rows the grey ramp.
      uint32_t colour = y < 80 ? band[x / 40] : ramp * 0x010101u;
      // The top-left 16 x 16 corner is 0xFF00FF, over the first band.
      if (x < 16 && y < 16) colour = 0xFF00FF;
      rgb.push_back(colour);
    }
  }
  return make_bmp(width, height, rgb);
}

TEST_F(PixelkilnTest, PicturesOfTheDialogInBothViewModes) {
  dialogs_.choose_files({picture("bands.bmp", showcase_bmp()), picture("grey.bmp", solid_bmp(64, 64, 0x808080)),
                         picture("readme.txt", "text")});
  run(MenuId::kAdd);
  wt::choose_item(dialog_.get(), "1000", 0);
  const QRect pane_place = wt::find<PreviewPane>(dialog_.get(), "preview")->geometry();
  const QRect list_place = wt::find<QWidget>(dialog_.get(), "1000")->geometry();
  // The pane must start at kPaneLeft or further, and right of the list, so no picture lies under
  // the list.
  EXPECT_GE(pane_place.left(), kPaneLeft);
  EXPECT_GT(pane_place.left(), list_place.right());  // no picture under the list
  // Screenshots under these names, one per view mode; only their being taken is checked.
  EXPECT_FALSE(wt::grab_window(dialog_.get(), "pixelkiln_true_colour").empty());
  run(MenuId::kFourGrey);
  EXPECT_FALSE(wt::grab_window(dialog_.get(), "pixelkiln_four_grey").empty());
}

TEST_F(PixelkilnTest, LetterKeysWorkFromTheListWhateverShiftOrCapsLock) {
  QWidget* list = two_entries_in_focused_list();
  auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, list, key, text, modifiers);
  };
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // "A" without Shift: Caps Lock is on
    DialogKind asked;
    const char* extension;
    bool asks_first;  // whether to save the list's changes, before its dialog
  };
  // Each letter runs once with Shift or without, and with Caps Lock text where Shift is missing,
  // to show that case never matters.
  for (const Case& c : {Case{Qt::Key_A, Qt::ShiftModifier, "A", DialogKind::kOpenFile, "bmp", false},
                        Case{Qt::Key_O, Qt::NoModifier, "O", DialogKind::kOpenFile, "rlb", true},
                        Case{Qt::Key_R, Qt::ShiftModifier, "R", DialogKind::kOpenFile, "bmp", false},
                        Case{Qt::Key_S, Qt::NoModifier, "s", DialogKind::kSaveFile, "rlb", false}}) {
    dialogs_.clear_shown();
    // Open finds the list modified by the two adds, so the question comes first and No lets its
    // dialog open.
    if (c.asks_first) dialogs_.answer(Answer::kNo);
    // Every key's file dialog is cancelled, so no command changes anything.
    dialogs_.cancel();
    press(c.key, c.modifiers, c.text);
    ASSERT_EQ(dialogs_.shown().size(), c.asks_first ? 2u : 1u) << c.text;
    EXPECT_EQ(dialogs_.shown().back().kind, c.asked) << c.text;
    EXPECT_EQ(dialogs_.shown().back().file.default_extension, c.extension) << c.text;
  }
  fs::create_directory(dir_ / "work");
  {
    InFolder work(dir_ / "work");
    dialogs_.clear_shown();
    // Export writes the selected entry, two.bmp, into the current folder and shows one message.
    press(Qt::Key_E, Qt::ShiftModifier, "E");
    EXPECT_EQ(read_file(dir_ / "work" / "two.bmp"), "2");
    EXPECT_EQ(dialogs_.messages().size(), 1u);
  }
  // D deletes the selected two.bmp, leaving one.bmp.
  press(Qt::Key_D, Qt::NoModifier, "D");
  EXPECT_EQ(lines(), QStringList{"0001 one.bmp"});

  // Enter and Esc change nothing and leave the dialog open.
  dialogs_.clear_shown();
  // Enter and Esc are not handled as commands: no dialog, no change, no close.
  press(Qt::Key_Return, Qt::NoModifier, "\r");
  press(Qt::Key_Escape, Qt::NoModifier, "\x1b");
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(lines(), QStringList{"0001 one.bmp"});
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(PixelkilnTest, AfterTappingAltLettersOpenMenusOnly) {
  two_entries_in_focused_list();
  ASSERT_TRUE(wt::focus_is_on(dialog_.get(), "1000"));
  // After Alt alone the menu bar holds the focus in keyboard mode.
  tap_alt();
  QMenuBar* bar = platform::window::menu_bar_of(dialog_.get());
  EXPECT_EQ(QApplication::focusWidget(), bar);
  // The bar takes letters as menu mnemonics: D deletes nothing and R opens the resource menu
  // instead of the Replace dialog.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::NoModifier);
  EXPECT_EQ(lines(), (QStringList{"0001 one.bmp", "0002 two.bmp"}));  // nothing deleted
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::NoModifier);
  EXPECT_TRUE(dialogs_.shown().empty());  // no Replace dialog
  EXPECT_NE(wt::shown_popup_menu(dialog_.get(), "resource"), nullptr);
  wt::close_popup_menus();
}

TEST_F(PixelkilnTest, ArrowsMoveTheListAgainAfterACommandsDialogCloses) {
  two_entries_in_focused_list();
  // A command that runs while the menu bar holds the focus in its keyboard
  // mode (Alt was tapped) gives the focus back to the list when it ends.
  tap_alt();
  ASSERT_EQ(QApplication::focusWidget(), platform::window::menu_bar_of(dialog_.get()));
  // Cancels the Replace dialog so the command ends at once.
  dialogs_.cancel();
  run(MenuId::kReplace);
  EXPECT_TRUE(wt::focus_is_on(dialog_.get(), "1000"));
  // Up moves the selection from row 1 to 0, proving the list got the focus back.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
  EXPECT_EQ(selected(), 0);
  wt::close_popup_menus();
}

TEST_F(PixelkilnTest, RightClickAndShiftF10OpenTheWindowsMenuAndLeaveTheSelection) {
  dialogs_.choose_files({picture("one.bmp", "1"), picture("two.bmp", "2"), picture("three.bmp", "3")});
  run(MenuId::kAdd);
  wt::choose_item(dialog_.get(), "1000", 0);
  auto* list = wt::find<platform::window::ListBox>(dialog_.get(), "1000");
  const QRect last = list->visualItemRect(list->item(2));
  // A right click on the second row and one below the last row both leave the selection on row 0
  // and open the system menu.
  for (QPoint at : {list->visualItemRect(list->item(1)).center(), QPoint(5, last.bottom() + 40)}) {
    wt::right_click(dialog_.get(), "1000", at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &request);
    EXPECT_EQ(selected(), 0);
    QMenu* menu = platform::window::system_menu(dialog_.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
  }
  // Shift+F10 opens it as well, with the about item.
  QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
  QMenu* menu = platform::window::system_menu(dialog_.get());
  EXPECT_TRUE(menu->isVisible());
  // The system menu shows the added separator and about item.
  EXPECT_EQ(wt::menu_captions(menu), (QStringList{"-", "关于 Pixelkiln(&A)..."}));
  menu->close();
  EXPECT_EQ(selected(), 0);
  // The next D deletes the entry the user chose, not the one clicked on.
  QTest::keyClick(list, Qt::Key_D);
  EXPECT_EQ(lines(), (QStringList{"0001 three.bmp", "0002 two.bmp"}));
}

TEST_F(PixelkilnTest, MenusAboutWindowAndExit) {
  QMenuBar* bar = platform::window::menu_bar_of(dialog_.get());
  ASSERT_NE(bar, nullptr);
  QStringList titles;
  for (QAction* menu : bar->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"文件(&F)", "资源(&R)", "转换(&C)", "关于(&A)", "查看(&V)"}));
  QMenu* resource = bar->actions()[1]->menu();
  EXPECT_EQ(wt::menu_captions(resource), (QStringList{"添加\t\tA", "删除\t\tD", "替换\t\tR", "分割\t\tP", "导出\t\tE"}));
  // The split item is present but disabled.
  EXPECT_FALSE(platform::window::find_menu_item(dialog_.get(), id_of(MenuId::kSplit))->isEnabled());
  EXPECT_EQ(wt::menu_captions(bar->actions()[0]->menu()),
            (QStringList{"打开(&O)\tO", "保存(&S)\tS", "另存为(&A)...", "-", "退出(&X)"}));

  QAction* system_about = platform::window::find_menu_item(dialog_.get(), id_of(MenuId::kSystemAbout));
  ASSERT_NE(system_about, nullptr);
  EXPECT_EQ(system_about->text(), "关于 Pixelkiln(&A)...");
  // The system-menu item opens the same modal about window as the About menu.
  system_about->trigger();
  auto* about = dialog_->findChild<QDialog*>("AboutDialog");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isModal());
  EXPECT_EQ(about->windowTitle(), "关于 Pixelkiln");
  EXPECT_EQ(wt::text_of(about, "version"), "Pixelkiln 1.2 版");
  wt::grab_window(about, "pixelkiln_about");
  wt::click(about, "ok");
  QApplication::processEvents();
  // WA_DeleteOnClose removed the window once the event loop ran after OK.
  EXPECT_EQ(dialog_->findChild<QDialog*>("AboutDialog"), nullptr);

  wt::grab_window(dialog_.get(), "pixelkiln_empty");
  // Nothing was modified, so Exit closes without a question.
  run(MenuId::kExit);  // no question
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(dialogs_.shown().empty());
}

}  // namespace
}  // namespace zadkit::pixelkiln

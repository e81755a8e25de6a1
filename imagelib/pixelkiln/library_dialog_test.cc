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

#include "imagelib/test_bmp.h"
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
using platform::window::DialogKind;
using platform::window::ScriptedDialogs;
using zadkit::testing::InFolder;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;
namespace wt = platform::window::testing;

const std::string kSuccess = hex("D7 AA BB BB B3 C9 B9 A6 A3 A1");  // 转换成功！

// 3 x 5 in the four grey values {0, 3, 2, 1, 2 / 2, 2, 1, 2, 3 / 0, 2, 0, 3, 2}
// row by row, and 40 x 1 white: the pictures of the device library tests.
std::string grey_bmp_3x5() {
  const uint32_t grey[4] = {0x000000, 0x646464, 0x969696, 0xFFFFFF};
  const int values[15] = {0, 3, 2, 1, 2, 2, 2, 1, 2, 3, 0, 2, 0, 3, 2};
  std::vector<uint32_t> rgb;
  for (int v : values) rgb.push_back(grey[v]);
  return make_bmp(3, 5, rgb);
}
const std::string kWhite40x1 = solid_bmp(40, 1, 0xFFFFFF);

// The device libraries of the two pictures, in every form.
const std::string kRecord3x5 = hex("12 00 00 00  03 00 05 00 00 00 01 00 00 00 00 00  38 68 98 C8 38 00");
const std::string kRecord40x1 = hex("16 00 00 00  28 00 01 00 00 00 01 00 00 00 00 00") + std::string(10, '\xFF');
const std::string kLibrary9288 = hex("02 00 00 00  0C 00 00 00  22 00 00 00") + kRecord3x5 + kRecord40x1;
const std::string kLibrary9188 = hex("00 00 00 02  00 00 00 0C  00 00 00 22") +
                                 hex("00 00 00 12  00 03 00 05 00 00 00 01 00 00 00 00  C7 97 67 37 C7 FF") +
                                 hex("00 00 00 16  00 28 00 01 00 00 00 01 00 00 00 00") + std::string(10, '\0');
// RGB565 words: value 0 is 00 00, 1 (0x646464) 2C 63, 2 (0x969696) B2 94, 3 FF FF.
const std::string kLibrary9388 = hex("02 00 00 00  0C 00 00 00  3A 00 00 00") +
                                 hex("2A 00 00 00  03 00 05 00 00 00 01 00 00 00 00 00"
                                     "00 00 FF FF B2 94  2C 63 B2 94 B2 94  B2 94 2C 63 B2 94"
                                     "FF FF 00 00 B2 94  00 00 FF FF B2 94") +
                                 hex("5C 00 00 00  28 00 01 00 00 00 01 00 00 00 00 00") + std::string(80, '\xFF');

class PixelkilnTest : public ::testing::Test {
 protected:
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
  void run(MenuId id) { wt::trigger_menu_id(dialog_.get(), id_of(id)); }
  // Adds the files one.bmp and two.bmp (holding "1" and "2") and gives the
  // list the focus, the last line selected.
  QWidget* two_entries_in_focused_list() {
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

  wt::choose_item(dialog_.get(), "1000", 1);
  run(MenuId::kDelete);  // the last entry takes the place of the second
  EXPECT_EQ(lines(), (QStringList{"0001 a.bmp", "0002 x.bmp"}));
  EXPECT_EQ(selected(), 1);
  dialogs_.choose_file(c);
  run(MenuId::kReplace);
  EXPECT_EQ(lines(), (QStringList{"0001 a.bmp", "0002 c.bmp"}));
  EXPECT_EQ(selected(), 1);

  // Export with no library path: into the current folder.
  fs::create_directory(dir_ / "work");
  {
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
  for (const Case& form : {Case{MenuId::kConvert9288, "9288.lib", kLibrary9288},
                           Case{MenuId::kConvert9388, "9388.lib", kLibrary9388},
                           Case{MenuId::kConvert9188, "9188.lib", kLibrary9188}}) {
    dialogs_.clear_shown();
    dialogs_.choose_file(dir_ / form.output);
    run(form.id);
    EXPECT_BYTES_EQ(hex("BF E2 CE C4 BC FE 28 2A 2E 6C 69 62 29 7C 2A 2E 6C 69 62 7C"),
                    dialogs_.shown().front().file.filter);  // 库文件(*.lib)|*.lib|
    EXPECT_EQ(dialogs_.messages(), std::vector<std::string>{kSuccess}) << form.output;
    EXPECT_BYTES_EQ(form.bytes, read_file(dir_ / form.output));
  }
}

TEST_F(PixelkilnTest, PreviewInTrueColourAndFourGreys) {
  const std::string dark_grey_status = hex("B7 D6 B8 EE A3 BA 30 20 2A 20 30");  // 分割：0 * 0
  dialogs_.choose_files({picture("wg.bmp", make_bmp(2, 1, {0xFFFFFF, 0x00FF00})), picture("notes.txt", "text")});
  run(MenuId::kAdd);
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(pane().pixel(0, 0), kPaneColour);  // no picture: dark grey
  EXPECT_BYTES_EQ(hex("B7 D6 B8 EE A3 BA"), status());  // 分割： as at start

  wt::choose_item(dialog_.get(), "1000", 0);
  EXPECT_BYTES_EQ(dark_grey_status, status());
  QImage colour = pane();
  EXPECT_EQ(colour.pixel(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(colour.pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(colour.pixel(2, 0), kPaneColour);

  run(MenuId::kFourGrey);
  QImage grey = pane();
  EXPECT_EQ(grey.pixel(0, 0), 0xFFC0C0C0u);  // white
  EXPECT_EQ(grey.pixel(1, 0), 0xFF808080u);  // pure green
  EXPECT_EQ(grey.pixel(0, 1), kPaneColour);

  wt::choose_item(dialog_.get(), "1000", 1);  // the text file: the status stays
  EXPECT_EQ(pane().pixel(0, 0), kPaneColour);
  EXPECT_BYTES_EQ(dark_grey_status, status());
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
      const auto ramp = static_cast<uint32_t>(x * 255 / (width - 1));
      const uint32_t band[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF};
      uint32_t colour = y < 80 ? band[x / 40] : ramp * 0x010101u;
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
  EXPECT_GE(pane_place.left(), kPaneLeft);
  EXPECT_GT(pane_place.left(), list_place.right());  // no picture under the list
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
  };
  for (const Case& c : {Case{Qt::Key_A, Qt::ShiftModifier, "A", DialogKind::kOpenFile, "bmp"},
                        Case{Qt::Key_O, Qt::NoModifier, "O", DialogKind::kOpenFile, "rlb"},
                        Case{Qt::Key_R, Qt::ShiftModifier, "R", DialogKind::kOpenFile, "bmp"},
                        Case{Qt::Key_S, Qt::NoModifier, "s", DialogKind::kSaveFile, "rlb"}}) {
    dialogs_.clear_shown();
    dialogs_.cancel();
    press(c.key, c.modifiers, c.text);
    ASSERT_EQ(dialogs_.shown().size(), 1u) << c.text;
    EXPECT_EQ(dialogs_.shown()[0].kind, c.asked) << c.text;
    EXPECT_EQ(dialogs_.shown()[0].file.default_extension, c.extension) << c.text;
  }
  fs::create_directory(dir_ / "work");
  {
    InFolder work(dir_ / "work");
    dialogs_.clear_shown();
    press(Qt::Key_E, Qt::ShiftModifier, "E");
    EXPECT_EQ(read_file(dir_ / "work" / "two.bmp"), "2");
    EXPECT_EQ(dialogs_.messages().size(), 1u);
  }
  press(Qt::Key_D, Qt::NoModifier, "D");
  EXPECT_EQ(lines(), QStringList{"0001 one.bmp"});

  // Enter and Esc change nothing and leave the dialog open.
  dialogs_.clear_shown();
  press(Qt::Key_Return, Qt::NoModifier, "\r");
  press(Qt::Key_Escape, Qt::NoModifier, "\x1b");
  EXPECT_TRUE(dialog_->isVisible());
  EXPECT_EQ(lines(), QStringList{"0001 one.bmp"});
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(PixelkilnTest, AfterTappingAltLettersOpenMenusOnly) {
  two_entries_in_focused_list();
  ASSERT_TRUE(wt::focus_is_on(dialog_.get(), "1000"));
  tap_alt();
  QMenuBar* bar = platform::window::menu_bar_of(dialog_.get());
  EXPECT_EQ(QApplication::focusWidget(), bar);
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
  dialogs_.cancel();
  run(MenuId::kReplace);
  EXPECT_TRUE(wt::focus_is_on(dialog_.get(), "1000"));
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
  EXPECT_FALSE(platform::window::find_menu_item(dialog_.get(), id_of(MenuId::kSplit))->isEnabled());
  EXPECT_EQ(wt::menu_captions(bar->actions()[0]->menu()),
            (QStringList{"打开(&O)\tO", "保存(&S)\tS", "另存为(&A)...", "-", "退出(&X)"}));

  QAction* system_about = platform::window::find_menu_item(dialog_.get(), id_of(MenuId::kSystemAbout));
  ASSERT_NE(system_about, nullptr);
  EXPECT_EQ(system_about->text(), "关于 Pixelkiln(&A)...");
  system_about->trigger();
  auto* about = dialog_->findChild<QDialog*>("AboutDialog");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isModal());
  EXPECT_EQ(about->windowTitle(), "关于 Pixelkiln");
  EXPECT_EQ(wt::text_of(about, "version"), "Pixelkiln 1.2 版");
  wt::grab_window(about, "pixelkiln_about");
  wt::click(about, "ok");
  QApplication::processEvents();
  EXPECT_EQ(dialog_->findChild<QDialog*>("AboutDialog"), nullptr);

  wt::grab_window(dialog_.get(), "pixelkiln_empty");
  run(MenuId::kExit);  // no question
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_TRUE(dialogs_.shown().empty());
}

}  // namespace
}  // namespace zadkit::pixelkiln

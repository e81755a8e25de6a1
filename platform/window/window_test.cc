/*
 * Checks the window layer's parts apart from the window set: file filter strings, scripted and
 * Qt-backed dialogs, the common dialog's kept file name, forms laid out in twips with GBK
 * captions, text conversion, the about window, translated standard buttons, the style attach calls
 * and the pausing clock. Every Qt dialog here blocks in its own modal loop, so each such test
 * first queues a zero-delay timer; the timer fires inside that loop, inspects the active modal
 * widget, and ends it by a click, accept or reject.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <memory>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/application.h"
#include "platform/window/common_dialog.h"
#include "platform/window/file_filter.h"
#include "platform/window/form.h"
#include "platform/window/pause.h"
#include "platform/window/qt_dialogs.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/skin.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window {
namespace {
using zadkit::testing::hex;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

TEST(FileFilter, SplitsDescriptionsAndPatterns) {
  // Description and pattern list alternate between '|' separators; a trailing '|' adds no empty
  // filter, and "*.*" becomes "*" so that a name without a dot matches.
  auto filters = parse_file_filter("LIB|*.lib|All|*.*;*.bak|");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].description, "LIB");
  EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.lib"});
  EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*", "*.bak"}));
  EXPECT_EQ(parse_file_filter("gam|*.gam").size(), 1u);
  EXPECT_TRUE(parse_file_filter("").empty());
  // A lone description without patterns still gives one filter, and it matches every name.
  ASSERT_EQ(parse_file_filter("odd").size(), 1u);
  EXPECT_EQ(parse_file_filter("odd")[0].patterns, std::vector<std::string>{"*"});

  // Each case wraps one pattern as "x|pattern": matching is case-sensitive and covers the whole
  // name ("a.gamx" fails), '?' takes one character, and "*" matches even an empty name.
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.gam", "a.gam", true}, {"*.gam", "a.GAM", false}, {"*.gam", "a.gamx", false},
               {"*.*", "noext", true},   {"?-?.gut", "1-2.gut", true}, {"*", "", true}};
  for (const auto& c : cases) {
    auto filter = parse_file_filter(std::string("x|") + c.pattern)[0];
    EXPECT_EQ(matches_file_filter(filter, c.name), c.match) << c.pattern << " " << c.name;
  }
}

TEST(ScriptedDialogs, RecordsWhatWasShownAndAnswersFromTheQueue) {
  ScriptedDialogs dialogs;
  // Replies are queued in order and each dialog that needs one takes the next.
  dialogs.answer(Answer::kNo);
  dialogs.choose_file("/x/a.gam");
  dialogs.type_input("LOADMAP 1 2");
  dialogs.cancel();

  // The queue is untouched here, so kNo is still first and answers the yes/no question.
  EXPECT_EQ(dialogs.message(nullptr, "done"), Answer::kOk);  // an OK box takes no reply
  EXPECT_FALSE(dialogs.ask_yes_no(nullptr, "sure?", "T", Icon::kQuestion));
  auto file = dialogs.file_dialog(nullptr, {FileDialogKind::kOpen, "", "gam|*.gam", 1, {}, {}, {}, false, false});
  EXPECT_TRUE(file.accepted);
  EXPECT_EQ(file.files, std::vector<std::filesystem::path>{"/x/a.gam"});
  EXPECT_EQ(dialogs.input_box(nullptr, {"t", "p", "d"}), "LOADMAP 1 2");
  // The queued cancel is what the folder browser receives, so it yields nothing.
  EXPECT_FALSE(dialogs.browse_for_folder(nullptr, "where"));

  // Every dialog is recorded in order, the OK box included, so index 1 is the question and index 4
  // the folder browser.
  ASSERT_EQ(dialogs.shown().size(), 5u);
  EXPECT_EQ(dialogs.shown()[1].title, "T");
  EXPECT_EQ(dialogs.shown()[1].icon, Icon::kQuestion);
  EXPECT_EQ(dialogs.shown()[1].buttons, Buttons::kYesNo);
  EXPECT_EQ(dialogs.shown()[2].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs.shown()[2].file.filter, "gam|*.gam");
  EXPECT_EQ(dialogs.shown()[3].default_text, "d");
  EXPECT_EQ(dialogs.shown()[4].kind, DialogKind::kFolder);
  // messages holds the texts of the two message boxes only, not those of the file, input or folder
  // dialogs.
  EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{"done", "sure?"}));
  EXPECT_TRUE(dialogs.errors().empty());
  EXPECT_EQ(dialogs.pending(), 0u);
}

TEST(ScriptedDialogs, NotesADialogWithoutAFittingReply) {
  ScriptedDialogs dialogs;
  // With nothing queued the Yes/No box gets No, and a missing reply is noted.
  EXPECT_EQ(dialogs.message_box(nullptr, {"q", "", Icon::kNone, Buttons::kYesNo, std::nullopt}), Answer::kNo);
  dialogs.answer(Answer::kOk);  // no button of a Yes/No box
  EXPECT_EQ(dialogs.message_box(nullptr, {"q", "", Icon::kNone, Buttons::kYesNo, std::nullopt}), Answer::kNo);
  dialogs.answer(Answer::kYes);  // an answer where a file dialog comes
  EXPECT_FALSE(dialogs.file_dialog(nullptr, {}).accepted);
  // Three mismatches are noted: the empty queue, the OK reply to a Yes/No box, and the Yes where a
  // file dialog comes; one queued reply is left over.
  EXPECT_EQ(dialogs.errors().size(), 3u);
  EXPECT_EQ(dialogs.pending(), 1u);
}

TEST(CommonDialog, ACancelledDialogKeepsTheNameItHeldBefore) {
  ScriptedDialogs dialogs;
  CommonDialog dialog;
  dialog.filter = "txt|*.txt";
  dialog.file_name = "raz.bda";
  dialogs.cancel();
  // A cancelled save returns false and leaves file_name as it was; the recorded request still
  // carries the preset name, checked below.
  EXPECT_FALSE(dialog.show_save(dialogs, nullptr));
  EXPECT_EQ(dialog.file_name, "raz.bda");
  dialogs.choose_file("/work/1-1.txt");
  // An accepted open replaces file_name with the chosen path.
  EXPECT_TRUE(dialog.show_open(dialogs, nullptr));
  EXPECT_EQ(dialog.file_name, "/work/1-1.txt");
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::kSaveFile);
  EXPECT_EQ(dialogs.shown()[0].file.file_name, "raz.bda");
  EXPECT_EQ(dialogs.shown()[1].file.filter, "txt|*.txt");
}

TEST(Form, PlacesNamedControlsInTwipsWithGbkCaptions) {
  // The expected values fit 15 twips per pixel, rounded to the nearest: 1455 / 15 = 97, 7 / 15 is
  // about 0.47 and gives 0, 8 / 15 is about 0.53 and gives 1.
  EXPECT_EQ(twips_to_pixels(1455), 97);
  EXPECT_EQ(twips_to_pixels(615), 41);
  EXPECT_EQ(twips_to_pixels(7), 0);
  EXPECT_EQ(twips_to_pixels(8), 1);

  QWidget form;
  setup_form(&form, "Form1", platform::gbk("样例窗口"), 4800, 2400);
  auto* button = add_button(&form, "Command1", platform::gbk("开始"), QRect(120, 240, 1215, 375));
  add_label(&form, "Label1", platform::gbk("机型"), QRect(120, 840, 1215, 255));
  auto* list = add_drop_down_list(&form, "Combo1", {"9288T", "6988"}, QRect(1440, 840, 1215, 300));
  add_text_box(&form, "Text1", platform::gbk("暂不支持"), QRect(120, 1320, 2535, 300));
  fix_form_size(&form);
  form.show();

  EXPECT_EQ(form.objectName(), "Form1");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("样例窗口"));
  // At 15 twips per pixel 4800 × 2400 becomes 320 × 160, and the button's 120, 240, 1215, 375
  // becomes 8, 16, 81, 25.
  EXPECT_EQ(form.size(), QSize(320, 160));
  EXPECT_EQ(testing::find<QPushButton>(&form, "Command1"), button);
  EXPECT_EQ(button->geometry(), QRect(8, 16, 81, 25));
  EXPECT_EQ(button->text(), QString::fromUtf8("开始"));
  EXPECT_EQ(testing::text_of(&form, "Text1"), QString::fromUtf8("暂不支持"));
  // The drop-down list starts with no item chosen (index -1) although it holds two items.
  EXPECT_EQ(list->currentIndex(), -1);
  EXPECT_EQ(list->count(), 2);
  testing::grab_window(&form, "window_layer_form");
}

TEST(Form, ConvertsTextsAtTheBoundary) {
  // from_gbk turns GBK bytes into a QString; to_gbk is the reverse.
  EXPECT_EQ(from_gbk(hex("C4 E3 BA C3")), QString::fromUtf8("你好"));
  EXPECT_EQ(to_gbk(QString::fromUtf8("最终版")), hex("D7 EE D6 D5 B0 E6"));
  // A character that GBK cannot encode makes to_gbk fail, while to_gbk_lossy puts '?' in its place
  // and keeps the rest.
  EXPECT_FALSE(to_gbk(QString::fromUtf8("😀")));
  EXPECT_EQ(to_gbk_lossy(QString::fromUtf8("a😀b")), "a?b");
}

TEST(Form, AboutWindowIsMadeOnceAndShownOverItsOwnerWithTheFocus) {
  QWidget owner;
  setup_form(&owner, "Form1", "Gamsplit", 6000, 2880);
  owner.move(220, 160);  // away from the corner where an unplaced window lands
  owner.show();
  QWidget* about = show_about_window(&owner, "Form2", "About", "Gamsplit 1.0");
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(testing::shows_caption(about, "About"));
  EXPECT_TRUE(testing::lies_over_owner(about));
  EXPECT_TRUE(testing::focus_is_on(about, "Command1"));
  // A second call returns the same window rather than making another.
  EXPECT_EQ(show_about_window(&owner, "Form2", "About", "Gamsplit 1.0"), about);
  EXPECT_EQ(testing::text_of(about, "Label1"), "Gamsplit 1.0");
  // Clicking Command1 only hides the window; the next call shows the same object again.
  testing::click(about, "Command1");
  EXPECT_FALSE(about->isVisible());

  // Opened again, Enter closes it.
  show_about_window(&owner, "Form2", "About", "Gamsplit 1.0");
  EXPECT_TRUE(testing::focus_is_on(about, "Command1"));
  // Return, sent to the focused Command1, hides the window just as the click did.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(about->isVisible());
}

TEST(Form, CaptionsAreShownExactlyAsSet) {
  QWidget form;
  setup_form(&form, "Form1", platform::gbk("LIB资源提取工具-Nubbin"), 4800, 2400);
  form.show();
  EXPECT_TRUE(testing::shows_caption(&form, "LIB资源提取工具-Nubbin"));
  // shows_caption compares the whole caption, so a prefix alone fails.
  EXPECT_FALSE(testing::shows_caption(&form, "LIB"));
  EXPECT_EQ(program_title(), "zadkit");  // the test main's title, for boxes without one
}

TEST(Translation, StandardButtonsSpeakChinese) {
  // The checks use contains, so extra characters around the translated word still pass.
  QMessageBox box(QMessageBox::Question, "Titlesmith", QString::fromUtf8("文件已存在,是否覆盖?"),
                  QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QString::fromUtf8("是")));
  EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QString::fromUtf8("否")));
  QMessageBox ok(QMessageBox::Information, "x", "y", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_TRUE(ok.button(QMessageBox::Ok)->text().contains(QString::fromUtf8("确定")));
  EXPECT_TRUE(ok.button(QMessageBox::Cancel)->text().contains(QString::fromUtf8("取消")));
}

TEST(QtDialogs, MessageBoxShowsTheTextIconAndButtonsAndReportsTheClick) {
  QtDialogs dialogs;
  QString seen_text;
  QMessageBox::Icon seen_icon = QMessageBox::NoIcon;
  // The timer fires only after message_box has entered the modal loop, so the lambda finds the box
  // as the active modal widget and ends the loop by clicking No.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // An ASSERT inside the lambda returns only from the lambda, not from the test.
    ASSERT_NE(box, nullptr);
    seen_text = box->text();
    seen_icon = box->icon();
    EXPECT_TRUE(testing::modal_dialog_has_focus(box));
    EXPECT_TRUE(testing::shows_caption(box, "提示"));
    testing::grab_window(box, "window_layer_question");
    box->button(QMessageBox::No)->click();
  });
  // Text and title are passed as GBK bytes and shown decoded; the returned Answer reflects the
  // clicked button.
  Answer answer = dialogs.message_box(nullptr, {platform::gbk("文件已存在,是否覆盖?"), platform::gbk("提示"),
                                                Icon::kQuestion, Buttons::kYesNo, std::nullopt});
  EXPECT_EQ(answer, Answer::kNo);
  EXPECT_EQ(seen_text, QString::fromUtf8("文件已存在,是否覆盖?"));
  EXPECT_EQ(seen_icon, QMessageBox::Question);
}

TEST(QtDialogs, AShortMessageStillShowsItsWholeTitle) {
  QtDialogs dialogs;
  // Each pass queues its own timer before message blocks; `title` is captured by reference, which
  // holds because the lambda runs within that same pass.
  for (const char* title : {"提示", "Tavik祝贺您！"}) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(testing::shows_caption(box, title));
      EXPECT_TRUE(testing::lies_over_owner(box));
      box->button(QMessageBox::Ok)->click();
    });
    QWidget owner;
    setup_form(&owner, "Form1", "Titlesmith", 4695, 1455);
    owner.move(220, 160);
    owner.show();
    // The text is much shorter than either title, so the box's width comes from a text that would
    // not make room for the whole caption.
    dialogs.message(&owner, "OK!", platform::gbk(title));
  }
}

TEST(QtDialogs, FileDialogTakesTheFiltersAndThePresetName) {
  TempDir dir;
  QtDialogs dialogs;
  QStringList filters, shown_filters;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    // When the dialog has no child by that name, shown_filters stays empty and the check below
    // fails.
    if (auto* shown = dialog->findChild<QComboBox*>("fileTypeCombo")) {
      for (int i = 0; i < shown->count(); ++i) shown_filters << shown->itemText(i);
    }
    testing::grab_window(dialog, "window_layer_save_dialog");
    // accept is invoked through the meta-object system, so the dialog takes the preset name in the
    // given folder.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  FileDialogRequest request;
  request.kind = FileDialogKind::kSave;
  // The Qt filters get " (patterns)" appended, with "*.*" turned into "*", while the list shown
  // keeps each description unchanged.
  request.filter = platform::gbk("资源文件|*.ars|所有文件(*.*)|*.*|");
  request.file_name = "1-2.ars";
  request.folder = dir.path();
  auto result = dialogs.file_dialog(nullptr, request);
  EXPECT_EQ(filters, QStringList({QString::fromUtf8("资源文件 (*.ars)"), QString::fromUtf8("所有文件(*.*) (*)")}));
  // The person choosing sees each description as written, nothing added.
  EXPECT_EQ(shown_filters, QStringList({QString::fromUtf8("资源文件"), QString::fromUtf8("所有文件(*.*)")}));
  ASSERT_TRUE(result.accepted);
  // The accepted file is the preset name joined to the folder.
  EXPECT_EQ(result.files, std::vector<std::filesystem::path>{dir / "1-2.ars"});

  // A rejected input box makes input_box return nothing, which tests false.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->reject();
  });
  EXPECT_FALSE(dialogs.input_box(nullptr, {"t", "p", "d"}));
}

TEST(Skin, AttachesOneStyleToEveryWindow) {
  // SkinH_SetAero returns 0 before SkinH_Attach and 1 after it, whatever its argument; attaching
  // sets Fusion as the application style.
  EXPECT_EQ(SkinH_SetAero(1), 0);  // nothing attached yet
  EXPECT_EQ(SkinH_Attach(), 1);
  EXPECT_EQ(SkinH_SetAero(1), 1);
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_EQ(SkinH_SetAero(0), 1);
}

TEST(Pause, TheSystemClockHandlesEventsWhileItRests) {
  bool fired = false;
  QTimer::singleShot(30, [&] { fired = true; });
  // rest keeps handling events through its 200 ms, so the 30 ms timer fires within it; a plain
  // sleep would leave `fired` false.
  SystemPauseClock().rest(std::chrono::milliseconds(200));
  EXPECT_TRUE(fired);
}

}  // namespace
}  // namespace zadkit::platform::window

// The window layer's the Qt dialogs: message boxes and file dialogs.
#include "platform/window/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window {
namespace {
using zadkit::testing::TempDir;

// message_box blocks in its own modal loop until the box closes. The zero-delay timer therefore
// fires inside that loop, finds the open box through activeModalWidget, and closes it with a
// click. The values captured by reference are read only after message_box returns.
TEST(QtDialogs, MessageBoxShowsTheTextIconAndButtonsAndReportsTheClick) {
  QtDialogs dialogs;
  QString seen_text;
  QMessageBox::Icon seen_icon = QMessageBox::NoIcon;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen_text = box->text();
    seen_icon = box->icon();
    EXPECT_TRUE(testing::modal_dialog_has_focus(box));
    // The title, given as GBK bytes, must show decoded in the window's caption.
    EXPECT_TRUE(testing::shows_caption(box, "提示"));
    testing::grab_window(box, "window_layer_question");
    // Clicking No ends the modal loop, and message_box must then report Answer::kNo.
    box->button(QMessageBox::No)->click();
  });
  // Text and title go in as GBK bytes made by platform::gbk. The check below compares the shown
  // text with the UTF-8 literal, so the dialog decodes the GBK before showing it.
  Answer answer = dialogs.message_box(nullptr, {platform::gbk("文件已存在,是否覆盖?"), platform::gbk("提示"),
                                                Icon::kQuestion, Buttons::kYesNo, std::nullopt});
  EXPECT_EQ(answer, Answer::kNo);
  EXPECT_EQ(seen_text, QString::fromUtf8("文件已存在,是否覆盖?"));
  EXPECT_EQ(seen_icon, QMessageBox::Question);
}

// A question whose answers are no plain Yes and No names them on its buttons;
// Esc and the box's close button answer Cancel.
TEST(QtDialogs, ButtonsCarryTheCaptionsGivenAndEscCancels) {
  QtDialogs dialogs;
  QStringList captions;
  QString default_caption;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // Reads the captions of the three standard buttons in Yes, No, Cancel order, the same order as
    // request.captions.
    for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}) captions << box->button(button)->text();
    default_caption = box->defaultButton()->text();
    testing::grab_window(box, "window_layer_save_question");
    // Esc closes the box without a button, and message_box must map that to Answer::kCancel.
    QTest::keyClick(box, Qt::Key_Escape);
  });
  // The last field, Answer::kYes, is the default button, so defaultButton must carry the first
  // caption, "保存".
  MessageBoxRequest request{platform::gbk("要保存吗?"), {}, Icon::kQuestion, Buttons::kYesNoCancel, Answer::kYes};
  // Three captions for the three buttons of kYesNoCancel, one each in Yes, No, Cancel order.
  request.captions = {platform::gbk("保存"), platform::gbk("不保存"), platform::gbk("取消")};
  EXPECT_EQ(dialogs.message_box(nullptr, request), Answer::kCancel);
  EXPECT_EQ(captions, (QStringList{"保存", "不保存", "取消"}));
  EXPECT_EQ(default_caption, "保存");
}

// A name GBK cannot hold, or a file named in GBK bytes, shows as it is on disk.
TEST(QtDialogs, AUtf8MessageShowsNamesAsTheyAreOnDisk) {
  QtDialogs dialogs;
  QString seen_text;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen_text = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  // The text is a plain UTF-8 literal, not passed through platform::gbk, and must come out
  // unchanged, emoji included.
  dialogs.message_utf8(nullptr, "找不到：/s/5-1@😀.txt", "Batchsmith");
  EXPECT_EQ(seen_text, QString::fromUtf8("找不到：/s/5-1@😀.txt"));
}

TEST(QtDialogs, AShortMessageStillShowsItsWholeTitle) {
  QtDialogs dialogs;
  // Each pass queues its own timer before message blocks, so every title gets its own callback
  // inside its own box.
  for (const char* title : {"提示", "Tavik祝贺您！"}) {
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(testing::shows_caption(box, title));
      // lies_over_owner checks where the box sits relative to the owner form, which is shown at
      // 220,160 below.
      EXPECT_TRUE(testing::lies_over_owner(box));
      box->button(QMessageBox::Ok)->click();
    });
    // The owner is a real form, shown on screen, so the box has a window to be placed over.
    QWidget owner;
    setup_form(&owner, "Form1", "Titlesmith", 4695, 1455);
    owner.move(220, 160);
    owner.show();
    // The text "OK!" is shorter than either title, so the box must be sized for its title for
    // shows_caption to pass.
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
    // The filter combo is found by its object name in Qt's widget-based dialog. If it is not
    // found, shown_filters stays empty and the check below fails.
    if (auto* shown = dialog->findChild<QComboBox*>("fileTypeCombo")) {
      for (int i = 0; i < shown->count(); ++i) shown_filters << shown->itemText(i);
    }
    testing::grab_window(dialog, "window_layer_save_dialog");
    // accept is invoked as a slot through the meta-object, so the dialog closes with the preset
    // name as it stands.
    QMetaObject::invokeMethod(dialog, "accept");
  });
  FileDialogRequest request;
  request.kind = FileDialogKind::kSave;
  // Pipe-separated pairs of description and pattern, ending in a pipe. The check below shows each
  // pair turned into "description (pattern)", with the pattern *.* becoming *.
  request.filter = platform::gbk("资源文件|*.ars|所有文件(*.*)|*.*|");
  request.file_name = "1-2.ars";
  request.folder = dir.path();
  auto result = dialogs.file_dialog(nullptr, request);
  // "所有文件(*.*)" keeps its own parentheses as description text, while its pattern *.* is given to
  // Qt as *.
  EXPECT_EQ(filters, QStringList({QString::fromUtf8("资源文件 (*.ars)"), QString::fromUtf8("所有文件(*.*) (*)")}));
  // The person choosing sees each description as written, nothing added.
  EXPECT_EQ(shown_filters, QStringList({QString::fromUtf8("资源文件"), QString::fromUtf8("所有文件(*.*)")}));
  ASSERT_TRUE(result.accepted);
  // The chosen path is the preset file_name joined to the request's folder.
  EXPECT_EQ(result.files, std::vector<std::filesystem::path>{dir / "1-2.ars"});

  // A separate check in the same test: a rejected input box yields no value.
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    box->reject();
  });
  // input_box returns an optional, which is empty on reject.
  EXPECT_FALSE(dialogs.input_box(nullptr, {"t", "p", "d"}));
}

// Qt's dialog reads a double quote in the name field as the start of a list of
// names, and would give another file than the one typed: the name is refused
// naming the character, and the dialog stays for another name.
TEST(QtDialogs, AFileDialogForOneFileRefusesADoubleQuoteInTheName) {
  TempDir dir;
  QtDialogs dialogs;
  // The same refusal is checked for both kinds of dialog. The file 9-1.txt is rewritten each pass,
  // so the open dialog can accept it at the end.
  for (FileDialogKind kind : {FileDialogKind::kSave, FileDialogKind::kOpen}) {
    SCOPED_TRACE(kind == FileDialogKind::kSave ? "save" : "open");
    zadkit::testing::write_file(dir / "9-1.txt", "");
    QString refusal;
    bool stayed = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      ASSERT_NE(name, nullptr);
      // Waits until the dialog is active, so that the typed keys reach the name field.
      ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
      name->setFocus();
      QTest::keyClicks(name, QString::fromUtf8("a\"9-1.txt"));  // Qt's dialog would give 9-1.txt
      // The refusal, once it shows (the name field's completion may take a turn first).
      int turns = 0;
      // read_refusal re-queues itself with zero delay until a message box is the active modal
      // widget, for at most 100 turns, then reads and dismisses it. It is a std::function so that
      // the lambda can refer to itself.
      std::function<void()> read_refusal = [&] {
        auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (message == nullptr) {
          if (++turns < 100) QTimer::singleShot(0, read_refusal);
          return;
        }
        refusal = message->text();
        message->button(QMessageBox::Ok)->click();
      };
      // Queued before accept so that it runs inside the refusal box's modal loop, which accept
      // opens.
      QTimer::singleShot(0, read_refusal);
      // This accept blocks until the refusal is dismissed. stayed then records whether the file
      // dialog is still open.
      QMetaObject::invokeMethod(dialog, "accept");
      stayed = dialog->isVisible();
      // The same name without the quote is accepted, and that ends file_dialog.
      name->setText(QString::fromUtf8("9-1.txt"));
      QMetaObject::invokeMethod(dialog, "accept");
    });
    FileDialogRequest request;
    request.kind = kind;
    request.folder = dir.path();
    FileDialogResult result = dialogs.file_dialog(nullptr, request);
    EXPECT_TRUE(stayed);
    // The refusal names the character and its code point.
    EXPECT_EQ(refusal, QString::fromUtf8("文件名中不能有字符“\"”(U+0022)，请改正。"));
    EXPECT_EQ(result.files, std::vector<std::filesystem::path>{dir / "9-1.txt"});
  }
}

TEST(QtDialogs, InputBoxTakesOnlyTextGbkCanHold) {
  QtDialogs dialogs;
  QString refusal;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The emoji has no GBK form, so accepting this text must be refused.
    box->setTextValue(QString::fromUtf8("SAY 1 \"😀\""));
    // The nested timer is queued before accept so that it runs in the modal loop of the refusal
    // box that the refused accept opens.
    QTimer::singleShot(0, [&] {
      auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(message, nullptr);
      refusal = message->text();
      message->button(QMessageBox::Ok)->click();
    });
    // accept blocks here until the nested timer dismisses the refusal box.
    box->accept();  // refused: the box stays
    EXPECT_TRUE(box->isVisible());
    box->setTextValue(QString::fromUtf8("SAY 1 \"好\""));
    box->accept();
  });
  EXPECT_EQ(dialogs.input_box(nullptr, {"t", "p", "d"}),
            std::optional<std::string>("SAY 1 \"" + platform::gbk("好") + "\""));
  EXPECT_EQ(refusal, QString::fromUtf8("输入的文字中有GBK编码无法表示的字符“😀”(U+1F600)，请改正。"));
}

// The screen's free area, and whether `window` lies inside it whole.
::testing::AssertionResult on_screen(QWidget* window) {
  // availableGeometry leaves out the desktop's panels and docks, and frameGeometry includes the
  // title bar and frame. The whole framed window must therefore fit in the free area.
  const QRect screen = window->screen()->availableGeometry();
  if (screen.contains(window->frameGeometry())) return ::testing::AssertionSuccess();
  // Gives position and size, so a failure shows which way the window overflowed.
  return ::testing::AssertionFailure() << "window at " << window->frameGeometry().x() << ","
                                       << window->frameGeometry().y() << " size " << window->frameGeometry().width()
                                       << "x" << window->frameGeometry().height() << " on a screen of "
                                       << screen.width() << "x" << screen.height();
}

TEST(QtDialogs, AnInputBoxWithALongPromptWrapsItAndStaysOnTheScreen) {
  QtDialogs dialogs;
  // A prompt of three lines, the last one of 300 Chinese characters.
  std::string help;
  // Thirty repeats of one phrase form a single line with no break, which only word wrap can fit on
  // the screen.
  for (int i = 0; i < 30; ++i) help += platform::gbk("检测号码的主角属性，值小于");
  // The lines are joined with CR LF, giving three lines.
  const std::string prompt = platform::gbk("检测属性   (在参数上双击鼠标左键可选定参数)") +
                             "\r\nATTRIBTEST actor type attrval lowaddr higaddr\r\n" + help;
  bool wrapped = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(on_screen(box));
    // Passes when any label in the box has word wrap turned on.
    for (QLabel* label : box->findChildren<QLabel*>()) wrapped = wrapped || label->wordWrap();
    testing::grab_window(box, "window_layer_input_box_long_prompt");
    box->reject();
  });
  dialogs.input_box(nullptr, {platform::gbk("检测属性"), prompt, "ATTRIBTEST actor type attrval lowaddr higaddr"});
  EXPECT_TRUE(wrapped);
}

TEST(QtDialogs, AMessageOfManyLinesStaysOnTheScreenAndKeepsItsWholeText) {
  QtDialogs dialogs;
  std::string text = platform::gbk("笔记文件无法保存: /data/note.dat") + "\r\n\r\n";
  // Two hundred short lines after the GBK header, far more than one screen can show.
  for (int i = 0; i < 200; ++i) text += "note line " + std::to_string(i) + "\r\n";
  QString details;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(on_screen(box));
    testing::grab_window(box, "window_layer_long_message");
    // The whole text is expected in detailedText, where it can be read or copied, while the box
    // itself stays on the screen.
    details = box->detailedText();
    box->button(QMessageBox::Ok)->click();
  });
  dialogs.message(nullptr, text, "Talewright");
  // from_gbk decodes the GBK bytes, and CR LF is turned into LF to match what the box holds.
  EXPECT_EQ(details,
            from_gbk(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));  // every note, to read or copy
}

}  // namespace
}  // namespace zadkit::platform::window

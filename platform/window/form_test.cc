// The window layer's forms: named controls in twips, texts at the boundary, the about window.
#include "platform/window/form.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <QPushButton>
#include <QTest>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/application.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window {
namespace {
using zadkit::testing::hex;

TEST(Form, PlacesNamedControlsInTwipsWithGbkCaptions) {
  // Rounding is to the nearest pixel, because half of 15 (7 in integer division) is added before
  // dividing. So 1455 + 7 = 1462, and 1462 / 15 = 97. Likewise 7 + 7 = 14 gives 0, while 8 + 7 =
  // 15 gives 1.
  EXPECT_EQ(twips_to_pixels(1455), 97);
  EXPECT_EQ(twips_to_pixels(615), 41);
  EXPECT_EQ(twips_to_pixels(7), 0);
  EXPECT_EQ(twips_to_pixels(8), 1);

  QWidget form;
  // A client size of 4800 by 2400 twips, divided by 15, becomes the 320 by 160 pixels checked
  // below.
  setup_form(&form, "Form1", platform::gbk("样例窗口"), 4800, 2400);
  // At 15 twips to a pixel, 120, 240, 1215 and 375 become the 8, 16, 81 and 25 pixels checked for
  // the button.
  auto* button = add_button(&form, "Command1", platform::gbk("开始"), QRect(120, 240, 1215, 375));
  add_label(&form, "Label1", platform::gbk("机型"), QRect(120, 840, 1215, 255));
  // The items are GBK bytes. These are plain ASCII, so they read the same in GBK and UTF-8.
  auto* list = add_drop_down_list(&form, "Combo1", {"9288T", "6988"}, QRect(1440, 840, 1215, 300));
  add_text_box(&form, "Text1", platform::gbk("暂不支持"), QRect(120, 1320, 2535, 300));
  fix_form_size(&form);
  form.show();

  EXPECT_EQ(form.objectName(), "Form1");
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("样例窗口"));
  // This is checked after fix_form_size, so fixing the size keeps the size given in twips.
  EXPECT_EQ(form.size(), QSize(320, 160));
  EXPECT_EQ(testing::find<QPushButton>(&form, "Command1"), button);
  EXPECT_EQ(button->geometry(), QRect(8, 16, 81, 25));
  EXPECT_EQ(button->text(), QString::fromUtf8("开始"));
  EXPECT_EQ(testing::text_of(&form, "Text1"), QString::fromUtf8("暂不支持"));
  EXPECT_EQ(list->currentIndex(), -1);
  EXPECT_EQ(list->count(), 2);
  testing::grab_window(&form, "window_layer_form");
}

TEST(Form, ConvertsTextsAtTheBoundary) {
  EXPECT_EQ(from_gbk(hex("C4 E3 BA C3")), QString::fromUtf8("你好"));
  EXPECT_EQ(to_gbk(QString::fromUtf8("最终版")), hex("D7 EE D6 D5 B0 E6"));
  // GBK cannot hold the emoji, so to_gbk refuses the whole text instead of replacing the
  // character.
  EXPECT_FALSE(to_gbk(QString::fromUtf8("😀")));
}

TEST(Form, NamesWhatGbkCannotHoldAndCountsGbkBytes) {
  struct Case {
    const char* text;
    std::optional<char32_t> character;
    int line;
    std::size_t gbk_bytes;
  } cases[] = {
      {"", std::nullopt, 0, 0},
      {"a最b", std::nullopt, 0, 4},
      {"a😀b", U'\U0001F600', 1, 4},                    // a pair of UTF-16 units, one character
      {"ab\r\n中\n한글", U'\uD55C', 3, 11},            // Korean; CR LF and LF each end a line
      {"a\rb\r\n€", U'\u20AC', 3, 7},                  // the euro sign has no GBK code
      {"ok\r\n\r\nx\U000E0041", U'\U000E0041', 3, 9},  // a tag character glibc would drop
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    std::optional<NotGbk> refused = first_outside_gbk(text);
    // first_outside_gbk must find a character exactly when to_gbk refuses the text.
    EXPECT_EQ(refused.has_value(), c.character.has_value()) << c.text;
    EXPECT_EQ(to_gbk(text).has_value(), !c.character.has_value()) << c.text;
    if (refused && c.character) {
      EXPECT_EQ(refused->character, *c.character) << c.text;
      EXPECT_EQ(refused->line, c.line) << c.text;
    }
    EXPECT_EQ(gbk_length(text), c.gbk_bytes) << c.text;
  }
}

TEST(Form, AboutWindowIsMadeOnceAndShownOverItsOwnerWithTheFocus) {
  QWidget owner;
  // An ASCII caption is the same in GBK, so it needs no conversion.
  setup_form(&owner, "Form1", "Gamsplit", 6000, 2880);
  owner.move(220, 160);  // away from the corner where an unplaced window lands
  owner.show();
  // The first call creates the window. The second call must return this same pointer, not build
  // another window.
  QWidget* about = show_about_window(&owner, "Form2", "About", "Gamsplit 1.0");
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(testing::shows_caption(about, "About"));
  EXPECT_TRUE(testing::lies_over_owner(about));
  EXPECT_TRUE(testing::focus_is_on(about, "Command1"));
  EXPECT_EQ(show_about_window(&owner, "Form2", "About", "Gamsplit 1.0"), about);
  EXPECT_EQ(testing::text_of(about, "Label1"), "Gamsplit 1.0");
  testing::click(about, "Command1");
  EXPECT_FALSE(about->isVisible());

  // Opened again, Enter closes it.
  show_about_window(&owner, "Form2", "About", "Gamsplit 1.0");
  // Reopening puts the focus back on OK, so an Enter sent to the focused widget closes the window.
  EXPECT_TRUE(testing::focus_is_on(about, "Command1"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_FALSE(about->isVisible());
}

TEST(Form, CaptionsAreShownExactlyAsSet) {
  QWidget form;
  setup_form(&form, "Form1", platform::gbk("LIB资源提取工具-Nubbin"), 4800, 2400);
  form.show();
  EXPECT_TRUE(testing::shows_caption(&form, "LIB资源提取工具-Nubbin"));
  // A prefix of the caption does not count as shown, so the whole title must match.
  EXPECT_FALSE(testing::shows_caption(&form, "LIB"));
  EXPECT_EQ(program_title(), "zadkit");  // the test main's title, for boxes without one
}

}  // namespace
}  // namespace zadkit::platform::window

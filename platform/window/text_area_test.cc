// The window layer's multi-line text boxes: GBK in and out, caret line and column, insertion.
#include "platform/window/text_area.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTextBlock>
#include <functional>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;
using zadkit::testing::hex;
namespace wt = window::testing;

QString u(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(TextArea, GbkTextComesOutAsItWentIn) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 3000, 1500), ScrollBars::kBoth);
  // "a:" CR LF "中" lone-LF "b" lone-CR "c" CR LF CR LF
  const std::string text = hex("61 3A 0D 0A D6 D0 0A 62 0D 63 0D 0A 0D 0A");
  box->set_text_gbk(text);
  EXPECT_BYTES_EQ(text, box->text_gbk().value());
  EXPECT_EQ(box->document()->blockCount(), 5);  // the lone LF ends a line shown, the lone CR stays inside its line
  EXPECT_EQ(box->document()->findBlockByNumber(1).text(), u("中"));
  EXPECT_EQ(box->text(), u("a:\r\n中\nb\rc\r\n\r\n"));
  box->append_gbk(gbk("尾"));
  EXPECT_BYTES_EQ(text + hex("CE B2"), box->text_gbk().value());  // 尾
  EXPECT_EQ(box->selection_end(), 0);
  // What GBK cannot hold is never replaced: the text has no GBK form, and
  // the first such character is named with its line.
  box->set_text(u("x\r\n\U0001F600y\r\n\uD55C"));
  EXPECT_EQ(box->text_gbk(), std::nullopt);
  ASSERT_TRUE(box->first_outside_gbk());
  EXPECT_EQ(box->first_outside_gbk()->character, U'\U0001F600');
  EXPECT_EQ(box->first_outside_gbk()->line, 2);
}

TEST(TextArea, LineAndColumnCountCrLfAndLfAsLineEnds) {
  struct Case {
    const char* text;
    int position;
    int line, column;
  } cases[] = {{"", 0, 1, 1},
               {"ab", 2, 1, 3},
               {"a:\r\nCALLBACK", 4, 2, 1},
               {"a:\r\nCALLBACK", 3, 1, 4},
               {"a\nb", 3, 2, 2},
               {"a\rb\r\n\r\nc", 8, 3, 2},
               {"ab", 99, 1, 3}};
  for (const Case& c : cases) {
    CaretPlace place = line_and_column(u(c.text), c.position);
    EXPECT_EQ(place.line, c.line) << c.text << " @" << c.position;
    EXPECT_EQ(place.column, c.column) << c.text << " @" << c.position;
  }
}

TEST(TextArea, CaretPlaceFollowsTypingAndMouseAndEventsRun) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 6000, 3000), ScrollBars::kBoth);
  int changes = 0, key_ups = 0, mouse_downs = 0;
  box->on_change = [&] { ++changes; };
  box->on_key_up = [&] { ++key_ups; };
  box->on_mouse_down = [&](Qt::MouseButton, QPoint) { ++mouse_downs; };
  form.show();
  box->setFocus();
  wt::type_text(&form, "Text1", u("ab\n中文字"));
  EXPECT_EQ(wt::caret_line_column(&form, "Text1"), QPoint(2, 4));
  EXPECT_EQ(box->selection_end(), 7);  // a b CR LF 中 文 字
  EXPECT_EQ(changes, 6);
  EXPECT_EQ(key_ups, 6);
  wt::mouse_down(&form, "Text1", QPoint(2, 4));
  EXPECT_EQ(mouse_downs, 1);
  EXPECT_EQ(wt::caret_line_column(&form, "Text1"), QPoint(1, 1));
  box->set_text_gbk(box->text_gbk().value());  // an unchanged text counts as a change too
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(wt::text_of(&form, "Text1"), u("ab\r\n中文字"));
  // Far beyond the 65,535th character: 10,000 lines of ten characters.
  QString long_text;
  for (int line = 0; line < 10000; ++line) long_text += "abcdefgh\r\n";
  box->set_text(long_text);
  box->select(95003, 95003);
  EXPECT_EQ(wt::caret_line_column(&form, "Text1"), QPoint(9501, 4));
  EXPECT_EQ(box->selection_start(), 95003);
}

TEST(TextArea, InsertsAtTheCaretBeforeOrInPlaceOfTheSelection) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "a:\r\nCALLBACK", QRect(0, 0, 6000, 3000), ScrollBars::kBoth);
  int changes = 0;
  box->on_change = [&] { ++changes; };
  struct Case {
    int start, end;
    TextArea::Insertion how;
    const char* result;
    int caret;
  } cases[] = {
      {4, 4, TextArea::Insertion::kBeforeSelection, "a:\r\nLOADMAP 1 2CALLBACK", 15},
      {0, 0, TextArea::Insertion::kBeforeSelection, "LOADMAP 1 2a:\r\nCALLBACK", 11},
      {12, 12, TextArea::Insertion::kBeforeSelection, "a:\r\nCALLBACKLOADMAP 1 2", 23},
      {4, 8, TextArea::Insertion::kBeforeSelection, "a:\r\nLOADMAP 1 2CALLBACK", 15},  // selection kept behind
      {4, 8, TextArea::Insertion::kReplaceSelection, "a:\r\nLOADMAP 1 2BACK", 15},
  };
  for (const Case& c : cases) {
    box->set_text_gbk("a:\r\nCALLBACK");
    box->select(c.start, c.end);
    changes = 0;
    box->insert_at_caret_gbk("LOADMAP 1 2", c.how);
    EXPECT_EQ(box->text(), u(c.result)) << c.start << "-" << c.end;
    EXPECT_EQ(box->selection_end(), c.caret) << c.start << "-" << c.end;
    EXPECT_EQ(changes, 1) << c.start << "-" << c.end;
    box->undo();  // one edit, taken back whole
    EXPECT_EQ(box->text(), u("a:\r\nCALLBACK")) << c.start << "-" << c.end;
  }

  // The view stays where the author works.
  QString long_text;
  for (int line = 0; line < 2000; ++line) long_text += "CALLBACK\r\n";
  box->set_text(long_text);
  form.resize(400, 200);
  box->resize(400, 200);
  form.show();
  box->select(15000, 15000);
  box->ensureCursorVisible();
  const int scrolled = box->verticalScrollBar()->value();
  ASSERT_GT(scrolled, 1000);
  box->insert_at_caret_gbk("GOTO a\r\n", TextArea::Insertion::kBeforeSelection);
  EXPECT_NEAR(box->verticalScrollBar()->value(), scrolled, 2);
}

// The length of the GBK form follows every kind of edit, line by line.
TEST(TextArea, KeepsTheLengthOfItsGbkFormThroughEdits) {
  QWidget form;
  TextArea* box = add_text_area(&form, "Text1", "", QRect(0, 0, 6000, 3000), ScrollBars::kBoth);
  form.show();
  box->setFocus();
  struct Case {
    const char* what;
    std::function<void()> edit;
  } cases[] = {
      {"a text with CR LF, LF and CR", [&] { box->set_text(u("a:\r\n中\nb\rc\n\r\n")); }},
      {"typing", [&] { wt::type_text(&form, "Text1", u("x中")); }},
      {"Enter inside an LF line",
       [&] {
         box->select(6, 6);
         wt::type_text(&form, "Text1", u("\n"));
       }},
      {"Shift+Enter", [&] { wt::press_key(&form, "Text1", Qt::Key_Return, Qt::ShiftModifier); }},
      {"joining lines",
       [&] {
         box->select(7, 7);
         wt::press_key(&form, "Text1", Qt::Key_Backspace);
         wt::press_key(&form, "Text1", Qt::Key_Backspace);
       }},
      {"a selection across lines removed",
       [&] {
         box->select(1, 9);
         wt::press_key(&form, "Text1", Qt::Key_Delete);
       }},
      {"undo", [&] { box->undo(); }},
      {"an insertion of several lines",
       [&] { box->insert_at_caret_gbk("A\r\nB\r\n", TextArea::Insertion::kBeforeSelection); }},
      {"emptied", [&] { box->clear(); }},
  };
  for (const Case& c : cases) {
    c.edit();
    EXPECT_EQ(box->gbk_length(), gbk_length(box->text())) << c.what << ": " << box->text().toStdString();
    EXPECT_EQ(box->gbk_length(), box->text_gbk().value().size()) << c.what;
  }
  // A lone LF that no edit touched comes out as it went in.
  box->set_text(u("a\nb\r\nc"));
  box->select(6, 6);
  wt::type_text(&form, "Text1", u("d"));
  EXPECT_EQ(box->text(), u("a\nb\r\ncd"));
}

}  // namespace
}  // namespace zadkit::platform::window

#pragma once
// Multi-line text boxes.
//
// The text goes in and comes out as the programs keep it: GBK bytes whose
// lines end with CR LF. CR LF shows as a line break; a lone CR or a lone LF
// stays in its line as a character of its own (shown as a small CR or LF
// symbol) and comes out unchanged. A line break typed by the user comes out
// as CR LF.
//
// Positions count characters of that text from 0 at its start, CR LF as two,
// as the programs count them (a Chinese character counts once).
//
// Events: change (every change of the text: typing, pasting, and every text
// set by the program, also an unchanged one), key_up (a key released in the
// box), mouse_down (a mouse button pressed in the box). Each runs after the
// box has handled the input, so the caret is already in its new place.
#include <QPlainTextEdit>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/form.h"

namespace zadkit::platform::window {

enum class ScrollBars { kNone, kHorizontal, kVertical, kBoth };

struct CaretPlace {
  int line = 1;    // counted from 1
  int column = 1;  // counted from 1
};

class TextArea : public QPlainTextEdit {
 public:
  // Without a horizontal scroll bar long lines wrap at the box's edge; with
  // one they run on and the box scrolls sideways.
  TextArea(QWidget* parent, ScrollBars bars);

  void set_text_gbk(std::string_view gbk);  // caret at the start; runs change
  // The text as GBK; nullopt when it holds a character that GBK cannot hold
  // (first_outside_gbk() names it). Nothing is ever replaced.
  std::optional<std::string> text_gbk() const;
  std::optional<NotGbk> first_outside_gbk() const;
  void set_text(const QString& text);       // the same with a Unicode text (CR LF line ends)
  QString text() const;                     // Unicode, lines ended by CR LF
  void append_gbk(std::string_view gbk);    // text := text + gbk; caret at the start

  int selection_start() const;  // positions as above
  int selection_end() const;    // the caret when nothing is selected
  void select(int start, int end);  // caret at `end`
  // The line and column of the selection's end (the caret when nothing is
  // selected), lines being the text's own lines (CR LF ends one).
  CaretPlace caret_place() const;

  // Inserting at the caret.
  //   BeforeSelection: the whole text becomes its first selection_start()
  //     characters, the inserted text, then the rest; a selection stays in the
  //     text behind the inserted text; the new text is set as a whole (caret
  //     at the start, change runs once).
  //   ReplaceSelection: the inserted text replaces the selection, as typing
  //     does, and the caret stands after it.
  enum class Insertion { kBeforeSelection, kReplaceSelection };
  void insert_at_caret_gbk(std::string_view gbk, Insertion how);

  std::function<void()> on_change;
  std::function<void()> on_key_up;
  std::function<void(Qt::MouseButton button, QPoint pixels)> on_mouse_down;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void set_document_text(const QString& text);
  bool setting_ = false;
};

// A named multi-line text box placed in twips, holding `gbk_text`.
TextArea* add_text_area(QWidget* parent, std::string_view name, std::string_view gbk_text, const QRect& twips,
                        ScrollBars bars);

// The line and column of a position in a text with CR LF line ends (the rule
// of TextArea::caret_place).
CaretPlace line_and_column(const QString& text, int position);

}  // namespace zadkit::platform::window

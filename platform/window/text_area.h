#pragma once
// Multi-line text boxes.
//
// The text goes in and comes out as the programs keep it: GBK bytes whose
// lines end with CR LF. CR LF and a lone LF each show as a line break, and
// each comes out as it went in; a lone CR stays in its line as a character of
// its own (shown as a small CR symbol) and comes out unchanged. A line break
// typed or pasted by the user comes out as CR LF, and so does a lone LF at
// which the user joined or split a line, or that undo brings back.
//
// Positions count characters of that text from 0 at its start, CR LF as two,
// as the programs count them (a Chinese character counts once). Lines are
// the lines shown.
//
// The length of the text's GBK form is kept as the text changes, so that a
// change costs the length of the lines it touched, not of the whole text.
//
// Events: change (every change of the text: typing, pasting, and every text
// set by the program, also an unchanged one), key_up (a key released in the
// box), mouse_down (a mouse button pressed in the box). Each runs after the
// box has handled the input, so the caret is already in its new place.
#include <QPlainTextEdit>
#include <QRect>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The length in bytes of the text's GBK form, by the rule of gbk_length().
  std::size_t gbk_length() const { return text_bytes_ + 2 * (lines_.size() - 1) - lf_breaks_; }
  void set_text(const QString& text);     // the same with a Unicode text (CR LF line ends)
  QString text() const;                   // Unicode, lines ended by CR LF (or LF, as they came)
  void append_gbk(std::string_view gbk);  // text := text + gbk; caret at the start

  int selection_start() const;      // positions as above
  int selection_end() const;        // the caret when nothing is selected
  void select(int start, int end);  // caret at `end`
  // The line and column of the selection's end (the caret when nothing is
  // selected), lines being the lines shown.
  CaretPlace caret_place() const;

  // Inserting at the caret, as one edit that undo takes back whole; the view
  // stays where the author works.
  //   BeforeSelection: the inserted text goes in at the selection's start; a
  //     selection stays in the text behind it, no longer selected; the caret
  //     stands after the inserted text.
  //   ReplaceSelection: the inserted text replaces the selection, as typing
  //     does, and the caret stands after it.
  enum class Insertion { kBeforeSelection, kReplaceSelection };
  void insert_at_caret_gbk(std::string_view gbk, Insertion how);

  std::function<void()> on_change;
  std::function<void()> on_key_up;
  std::function<void(Qt::MouseButton button, QPoint pixels)> on_mouse_down;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // What the box keeps of each line shown: the GBK bytes of its text, and
  // whether a lone LF ends it (else CR LF, or nothing after the last line).
  struct Line {
    std::size_t gbk_bytes = 0;
    bool ends_with_lf = false;
  };

  void set_document_text(const QString& text);
  // Brings lines_ up to date after the document changed at `from`, where
  // `added` characters stand now.
  void lines_changed(int from, int added);
  void set_line(std::size_t index, Line line);
  int text_position(int document_position) const;

  bool setting_ = false;
  std::vector<Line> lines_{1};
  std::size_t text_bytes_ = 0;  // the sum of the lines' bytes
  std::size_t lf_breaks_ = 0;   // the lines that a lone LF ends
};

// A named multi-line text box placed in twips, holding `gbk_text`.
TextArea* add_text_area(QWidget* parent, std::string_view name, std::string_view gbk_text, const QRect& twips,
                        ScrollBars bars);

// The line and column of a position in a text whose lines end with CR LF or
// a lone LF (the rule of TextArea::caret_place).
CaretPlace line_and_column(const QString& text, int position);

}  // namespace zadkit::platform::window

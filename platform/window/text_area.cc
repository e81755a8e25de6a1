#include "platform/window/text_area.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

// How a lone CR stands in the document: as a character of its line, shown as
// the control picture of CR. Line breaks are the document's own: CR LF and a
// lone LF alike end a block, and the box keeps which of them it was.
constexpr char16_t kLoneCr = u'\u240D';

int to_int(qsizetype value) { return static_cast<int>(value); }

// The GBK bytes of a line as the document holds it.
std::size_t line_bytes(const QString& line) {
  const auto lone_crs = static_cast<std::size_t>(line.count(QChar(kLoneCr)));
  return gbk_length(line) - lone_crs;  // one byte each, not the two of a character
}

// A text of the programs as the document holds it: CR LF and a lone LF each
// end a block, a lone CR stays in its line. `lf_lines` (when given) gets the
// index of each line that a lone LF ends.
QString document_text(const QString& text, std::vector<std::size_t>* lf_lines = nullptr) {
  QString document;
  document.reserve(text.size());
  std::size_t line = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      document += u'\n';
      ++line;
      ++i;
    } else if (c == u'\n') {
      document += u'\n';
      if (lf_lines) lf_lines->push_back(line);
      ++line;
    } else if (c == u'\r') {
      document += QChar(kLoneCr);
    } else {
      document += c;
    }
  }
  return document;
}

}  // namespace

CaretPlace line_and_column(const QString& text, int position) {
  position = std::clamp(position, 0, to_int(text.size()));
  int line = 1;
  int line_start = 0;
  for (int i = 0; i < position; ++i) {
    if (text[i] == u'\n') {  // the end of CR LF, or a lone LF
      ++line;
      line_start = i + 1;
    }
  }
  return {line, position - line_start + 1};
}

TextArea::TextArea(QWidget* parent, ScrollBars bars) : QPlainTextEdit(parent) {
  bool horizontal = bars == ScrollBars::kHorizontal || bars == ScrollBars::kBoth;
  bool vertical = bars == ScrollBars::kVertical || bars == ScrollBars::kBoth;
  setLineWrapMode(horizontal ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setTabChangesFocus(false);
  connect(document(), &QTextDocument::contentsChange, this,
          [this](int from, int /*removed*/, int added) { lines_changed(from, added); });
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!setting_ && on_change) on_change();
  });
}

void TextArea::set_line(std::size_t index, Line line) {
  Line& old = lines_[index];
  text_bytes_ = text_bytes_ - old.gbk_bytes + line.gbk_bytes;
  lf_breaks_ = lf_breaks_ - (old.ends_with_lf ? 1 : 0) + (line.ends_with_lf ? 1 : 0);
  old = line;
}

// Qt tells where the document changed and how much; the lines before and
// after the change are as they were, and the line end after the changed
// lines is the one that followed them before. Line breaks made inside the
// change (typed, pasted, or where lines were joined) are CR LF.
void TextArea::lines_changed(int from, int added) {
  const QTextDocument* doc = document();
  QTextBlock first = doc->findBlock(from);
  if (!first.isValid()) first = doc->lastBlock();
  QTextBlock last = doc->findBlock(from + added);
  if (!last.isValid()) last = doc->lastBlock();
  const auto old_count = static_cast<std::ptrdiff_t>(lines_.size());
  const std::ptrdiff_t begin = std::min<std::ptrdiff_t>(first.blockNumber(), old_count - 1);
  const std::ptrdiff_t new_span = last.blockNumber() - begin + 1;
  const std::ptrdiff_t old_span =
      std::clamp<std::ptrdiff_t>(new_span - (doc->blockCount() - old_count), 1, old_count - begin);

  const bool end_with_lf = lines_[static_cast<std::size_t>(begin + old_span - 1)].ends_with_lf;
  for (std::ptrdiff_t k = begin; k < begin + old_span; ++k) set_line(static_cast<std::size_t>(k), {});
  if (old_span > new_span) {
    lines_.erase(lines_.begin() + begin + new_span, lines_.begin() + begin + old_span);
  } else if (new_span > old_span) {
    lines_.insert(lines_.begin() + begin + old_span, static_cast<std::size_t>(new_span - old_span), Line{});
  }
  QTextBlock block = first;
  for (std::ptrdiff_t k = begin; k < begin + new_span && block.isValid(); ++k, block = block.next()) {
    const bool lf = k == begin + new_span - 1 && end_with_lf && block.next().isValid();
    set_line(static_cast<std::size_t>(k), {line_bytes(block.text()), lf});
  }
}

void TextArea::set_document_text(const QString& text) {
  std::vector<std::size_t> lf_lines;
  const QString document = document_text(text, &lf_lines);
  setting_ = true;
  setPlainText(document);
  setting_ = false;
  for (std::size_t index : lf_lines) set_line(index, {lines_[index].gbk_bytes, true});
  moveCursor(QTextCursor::Start);
  if (on_change) on_change();
}

void TextArea::set_text_gbk(std::string_view gbk) { set_document_text(from_gbk(gbk)); }
std::optional<std::string> TextArea::text_gbk() const { return to_gbk(text()); }
std::optional<NotGbk> TextArea::first_outside_gbk() const { return window::first_outside_gbk(text()); }
void TextArea::set_text(const QString& text) { set_document_text(text); }
void TextArea::append_gbk(std::string_view gbk) { set_document_text(text() + from_gbk(gbk)); }

QString TextArea::text() const {
  QString text;
  text.reserve(document()->characterCount() + document()->blockCount());
  std::size_t index = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next(), ++index) {
    for (QChar c : block.text()) {
      if (c == kLoneCr) {
        text += u'\r';
      } else if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
        text += u"\r\n";
      } else {
        text += c;
      }
    }
    if (block.next().isValid()) text += index < lines_.size() && lines_[index].ends_with_lf ? u"\n" : u"\r\n";
  }
  return text;
}

// Every CR LF before the position counts twice, a lone LF once.
int TextArea::text_position(int document_position) const {
  const int line = document()->findBlock(document_position).blockNumber();
  const auto lf_before =
      std::count_if(lines_.begin(), lines_.begin() + std::clamp<std::ptrdiff_t>(line, 0, to_int(lines_.size())),
                    [](const Line& before) { return before.ends_with_lf; });
  return document_position + line - static_cast<int>(lf_before);
}

int TextArea::selection_start() const { return text_position(textCursor().selectionStart()); }
int TextArea::selection_end() const { return text_position(textCursor().selectionEnd()); }

// A position of the programs' text as a document position: up to the CR of
// the CR LF that ends a line; a place between CR and LF counts as the start
// of the next line.
void TextArea::select(int start, int end) {
  auto document_position = [this](int position) {
    int line_start = 0;  // in the programs' text
    std::size_t index = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next(), ++index) {
      const int length = block.length() - 1;
      if (position <= line_start + length || !block.next().isValid()) {
        return block.position() + std::clamp(position - line_start, 0, length);
      }
      line_start += length + (index < lines_.size() && lines_[index].ends_with_lf ? 1 : 2);
      if (position < line_start) return block.next().position();
    }
    return 0;
  };
  QTextCursor cursor(document());
  cursor.setPosition(document_position(start));
  cursor.setPosition(document_position(end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

CaretPlace TextArea::caret_place() const {
  QTextCursor cursor = textCursor();
  cursor.setPosition(cursor.selectionEnd());
  return {cursor.blockNumber() + 1, cursor.positionInBlock() + 1};
}

void TextArea::insert_at_caret_gbk(std::string_view gbk, Insertion how) {
  const QString inserted = document_text(from_gbk(gbk));
  if (how == Insertion::kReplaceSelection) {
    textCursor().insertText(inserted);
    return;
  }
  if (inserted.isEmpty()) {
    if (on_change) on_change();  // an empty insertion counts as a change too
    return;
  }
  QTextCursor cursor(document());
  cursor.setPosition(textCursor().selectionStart());
  cursor.insertText(inserted);
  setTextCursor(cursor);
  ensureCursorVisible();
}

void TextArea::keyPressEvent(QKeyEvent* event) {
  // Shift+Enter would put a line break inside a line: it ends the line, as Enter does.
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && event->modifiers().testFlag(Qt::ShiftModifier)) {
    QKeyEvent plain(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, event->text());
    QPlainTextEdit::keyPressEvent(&plain);
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void TextArea::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  if (on_key_up) on_key_up();
}

void TextArea::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  if (on_mouse_down) on_mouse_down(event->button(), event->position().toPoint());
}

// Pasted text: its line breaks, whatever they are, end lines as typed ones do.
void TextArea::insertFromMimeData(const QMimeData* source) {
  QString text = source->text();
  text.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
  textCursor().insertText(text);
  ensureCursorVisible();
}

TextArea* add_text_area(QWidget* parent, std::string_view name, std::string_view gbk_text, const QRect& twips,
                        ScrollBars bars) {
  auto* box = new TextArea(parent, bars);  // owned by its parent
  box->setObjectName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  box->setGeometry(twips_rect(twips.x(), twips.y(), twips.width(), twips.height()));
  if (!gbk_text.empty()) box->set_text_gbk(gbk_text);
  return box;
}

}  // namespace zadkit::platform::window

#include "platform/window/text_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

// How a lone CR and a lone LF stand in the document: as characters of their
// line, shown as the control pictures of CR and LF.
constexpr char16_t kLoneCr = u'\u240D';
constexpr char16_t kLoneLf = u'\u240A';

// The programs' text (CR LF line ends) as the document holds it.
QString to_document(const QString& text) {
  QString document;
  document.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      document += u'\n';
      ++i;
    } else if (c == u'\r') {
      document += QChar(kLoneCr);
    } else if (c == u'\n') {
      document += QChar(kLoneLf);
    } else {
      document += c;
    }
  }
  return document;
}

QString from_document(const QString& raw) {
  QString text;
  text.reserve(raw.size() + raw.size() / 16);
  for (QChar c : raw) {
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == u'\n') {
      text += u"\r\n";
    } else if (c == kLoneCr) {
      text += u'\r';
    } else if (c == kLoneLf) {
      text += u'\n';
    } else {
      text += c;
    }
  }
  return text;
}

int to_int(qsizetype value) { return static_cast<int>(value); }

}  // namespace

CaretPlace line_and_column(const QString& text, int position) {
  position = std::clamp(position, 0, to_int(text.size()));
  int line = 1;
  int line_start = 0;
  for (int i = 0; i + 1 < position; ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n') {
      ++line;
      line_start = i + 2;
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
  connect(this, &QPlainTextEdit::textChanged, this, [this] {
    if (!setting_ && on_change) on_change();
  });
}

void TextArea::set_document_text(const QString& text) {
  setting_ = true;
  setPlainText(to_document(text));
  setting_ = false;
  moveCursor(QTextCursor::Start);
  if (on_change) on_change();
}

void TextArea::set_text_gbk(std::string_view gbk) { set_document_text(from_gbk(gbk)); }
std::optional<std::string> TextArea::text_gbk() const { return to_gbk(text()); }
std::optional<NotGbk> TextArea::first_outside_gbk() const { return window::first_outside_gbk(text()); }
void TextArea::set_text(const QString& text) { set_document_text(text); }
QString TextArea::text() const { return from_document(document()->toRawText()); }
void TextArea::append_gbk(std::string_view gbk) { set_document_text(text() + from_gbk(gbk)); }

namespace {

// A document position as a position of the programs' text: every line break
// before it counts twice.
int text_position(const QTextDocument* document, int position) {
  return position + document->findBlock(position).blockNumber();
}

int document_position(const QTextDocument* document, int position) {
  int line = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next(), ++line) {
    int block_end = block.position() + block.length() - 1;  // the place of its line break
    // Up to the CR of the CR LF that ends this line; a place between CR and
    // LF counts as the start of the next line.
    if (position - line <= block_end || !block.next().isValid()) {
      return std::clamp(position - line, block.position(), block_end);
    }
  }
  return 0;
}

}  // namespace

int TextArea::selection_start() const { return text_position(document(), textCursor().selectionStart()); }
int TextArea::selection_end() const { return text_position(document(), textCursor().selectionEnd()); }

void TextArea::select(int start, int end) {
  QTextCursor cursor(document());
  cursor.setPosition(document_position(document(), start));
  cursor.setPosition(document_position(document(), end), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

CaretPlace TextArea::caret_place() const {
  QTextCursor cursor = textCursor();
  cursor.setPosition(cursor.selectionEnd());
  return {cursor.blockNumber() + 1, cursor.positionInBlock() + 1};
}

void TextArea::insert_at_caret_gbk(std::string_view gbk, Insertion how) {
  QString inserted = from_gbk(gbk);
  if (how == Insertion::kReplaceSelection) {
    textCursor().insertText(to_document(inserted));
    return;
  }
  QString whole = text();
  int start = std::min(selection_start(), to_int(whole.size()));
  set_document_text(whole.left(start) + inserted + whole.mid(start));
}

void TextArea::keyReleaseEvent(QKeyEvent* event) {
  QPlainTextEdit::keyReleaseEvent(event);
  if (on_key_up) on_key_up();
}

void TextArea::mousePressEvent(QMouseEvent* event) {
  QPlainTextEdit::mousePressEvent(event);
  if (on_mouse_down) on_mouse_down(event->button(), event->position().toPoint());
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

/*
 * Builds picture controls and icons on Qt widgets. Programs paint on a 100 x 100 canvas that
 * draw_on_canvas maps into a pixmap. drawn_icon wraps that drawing in a DeferredIconEngine, so its
 * three pixmaps are painted only when a picture or the sizes are first asked for; the engine then
 * answers as the icon made. The add_ functions create widgets owned by their parent and turn twips
 * into pixels with the form helpers. They set the geometry before asking the drawing for a pixmap,
 * because the picture's size comes from the widget's size.
 */
#include "platform/window/picture.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <cstdlib>
#include <optional>

#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

// Passes the length explicitly, since a string_view need not end in a null character.
QString qt_name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// An icon made when it is first asked for a picture or its sizes, which
// then answers as that icon does: one given to a window costs nothing where
// no window manager shows it (offscreen), and under X is made when its
// window is first shown. It is never null.
class DeferredIconEngine : public QIconEngine {
 public:
  explicit DeferredIconEngine(std::function<QIcon()> make) : make_(std::move(make)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The made icon picks its pixmap for the rect and paints it centred there.
    made().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  // At the given size exactly: the icon's own scaling to the screen has been
  // done by the caller (QIcon) already.
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // A device pixel ratio of 1.0 gives a pixmap of exactly `size`.
    return made().pixmap(size, 1.0, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // Makes the icon if needed; the answer is the size of the pixmap the made icon gives, which
    // may be smaller than asked.
    return pixmap(size, mode, state).size();
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return made().availableSizes(mode, state);
  }
  // Keeps a QIcon holding this engine from counting as null before anything is made.
  bool isNull() override { return false; }
  // A clone copies the function and any icon already made; a clone taken before first use makes
  // its own icon.
  QIconEngine* clone() const override { return new DeferredIconEngine(*this); }

 private:
  DeferredIconEngine(const DeferredIconEngine&) = default;

  const QIcon& made() {
    // `make_` runs on the first call only; later calls return the stored icon.
    if (!made_) made_ = make_();
    return *made_;
  }

  std::function<QIcon()> make_;
  std::optional<QIcon> made_;
};

}  // namespace

QPixmap draw_on_canvas(QSize size, const std::function<void(QPainter&)>& draw) {
  // Grows a zero or negative size to one pixel, so there is always something to paint on.
  QPixmap pixmap(size.expandedTo(QSize(1, 1)));
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Example: for 48 x 32 pixels, side is 32, the canvas moves 8 pixels right and scales by 0.32,
  // so 100 units span 32 pixels, centred.
  qreal side = std::min(pixmap.width(), pixmap.height());
  p.translate((pixmap.width() - side) / 2, (pixmap.height() - side) / 2);
  p.scale(side / 100.0, side / 100.0);
  draw(p);
  return pixmap;
}

void draw_glyph(QPainter& p, const QString& text, const QRectF& box, QColor colour, int weight) {
  QFont font = QGuiApplication::font();  // a face the program has loaded already
  // The pixel size is in canvas units, which the painter then scales; a box 84 units high gives
  // 67.
  font.setPixelSize(static_cast<int>(box.height() * 0.8));
  font.setWeight(static_cast<QFont::Weight>(weight));
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

QIcon deferred_icon(std::function<QIcon()> make) {
  // The icon takes ownership of the engine.
  return QIcon(new DeferredIconEngine(std::move(make)));  // owned by the icon
}

QIcon drawn_icon(std::function<void(QPainter&)> draw) {
  return deferred_icon([draw = std::move(draw)] {
    QIcon icon;
    // Calls `draw` once for each side, so first use draws three times.
    for (int side : {16, 32, 48}) icon.addPixmap(draw_on_canvas(QSize(side, side), draw));
    return icon;
  });
}

QIcon program_icon(QChar letter, QColor colour) {
  return drawn_icon([letter, colour](QPainter& p) {
    // A 4-unit pen on edges 4 units in keeps the whole border on the canvas.
    p.setPen(QPen(colour.darker(150), 4));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 18, 18);
    draw_glyph(p, QString(letter), QRectF(4, 8, 92, 84), Qt::white);
  });
}

QLabel* add_picture_box(QWidget* parent, std::string_view name, const Drawing& picture, const QRect& twips) {
  auto* box = new QLabel(parent);  // owned by its parent
  box->setObjectName(qt_name(name));
  // The geometry comes first, so that box->size() is already the size in pixels that the drawing
  // is asked for.
  box->setGeometry(twips_rect(twips.x(), twips.y(), twips.width(), twips.height()));
  box->setPixmap(picture(box->size()));
  return box;
}

QToolButton* add_picture_button(QWidget* parent, std::string_view name, std::string_view gbk_caption,
                                const Drawing& picture, const QRect& twips) {
  auto* button = new QToolButton(parent);  // owned by its parent
  button->setObjectName(qt_name(name));
  QRect place = twips_rect(twips.x(), twips.y(), twips.width(), twips.height());
  button->setGeometry(place);
  button->setText(from_gbk(gbk_caption));
  // Leaves room below the picture for one line of text plus 2 pixels, only when there is a
  // caption.
  int text_height = button->text().isEmpty() ? 0 : button->fontMetrics().height() + 2;
  // Example: a 60 x 80 pixel button with an 18-pixel text line gives min(60, 62) - 10 = 50; the
  // side is never below 8.
  int side = std::max(8, std::min(place.width(), place.height() - text_height) - 10);
  button->setIcon(QIcon(picture(QSize(side, side))));
  button->setIconSize(QSize(side, side));
  button->setToolButtonStyle(button->text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
  return button;
}

QFrame* add_line(QWidget* parent, std::string_view name, QPoint from_twips, QPoint to_twips, QColor colour) {
  auto* line = new QFrame(parent);  // owned by its parent
  line->setObjectName(qt_name(name));
  QPoint from(twips_to_pixels(from_twips.x()), twips_to_pixels(from_twips.y()));
  QPoint to(twips_to_pixels(to_twips.x()), twips_to_pixels(to_twips.y()));
  QPoint top_left(std::min(from.x(), to.x()), std::min(from.y(), to.y()));
  // Keeps each side at least one pixel, so a horizontal or vertical line gets a one-pixel
  // thickness.
  line->setGeometry(top_left.x(), top_left.y(), std::max(1, std::abs(to.x() - from.x())),
                    std::max(1, std::abs(to.y() - from.y())));
  // The line is the frame's own filled background in the Window colour; without auto-fill that
  // background is not painted.
  line->setAutoFillBackground(true);
  QPalette palette = line->palette();
  palette.setColor(QPalette::Window, colour);
  line->setPalette(palette);
  return line;
}

QFrame* add_outline(QWidget* parent, std::string_view name, const QRect& twips, QColor colour) {
  auto* outline = new QFrame(parent);  // owned by its parent
  outline->setObjectName(qt_name(name));
  outline->setGeometry(twips_rect(twips.x(), twips.y(), twips.width(), twips.height()));
  outline->setFrameShape(QFrame::Box);
  outline->setLineWidth(1);
  QPalette palette = outline->palette();
  // A box frame draws its edge in the WindowText colour.
  palette.setColor(QPalette::WindowText, colour);
  outline->setPalette(palette);
  // Clicks pass through the outline to the controls beneath it.
  outline->setAttribute(Qt::WA_TransparentForMouseEvents);
  return outline;
}

}  // namespace zadkit::platform::window

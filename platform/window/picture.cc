#include "platform/window/picture.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <cstdlib>

#include "platform/window/form.h"

namespace zadkit::platform::window {
namespace {

const QColor kBlue(61, 125, 222);
const QColor kDeepBlue(28, 72, 160);
const QColor kGreen(46, 160, 67);
const QColor kGrey(150, 150, 150);
const QColor kRed(200, 60, 50);

QString qt_name(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

// Pictures are drawn on a 100 x 100 canvas scaled to the size asked for.
void glyph(QPainter& p, const QString& text, const QRectF& box, QColor colour, int weight = QFont::Bold) {
  QFont font = QGuiApplication::font();  // a face the program has loaded already
  font.setPixelSize(static_cast<int>(box.height() * 0.8));
  font.setWeight(static_cast<QFont::Weight>(weight));
  p.setFont(font);
  p.setPen(colour);
  p.drawText(box, Qt::AlignCenter, text);
}

void speech_bubble(QPainter& p, QColor fill) {
  QPainterPath path;
  path.addRoundedRect(QRectF(8, 8, 84, 66), 18, 18);
  QPolygonF tail({QPointF(26, 70), QPointF(20, 94), QPointF(46, 72)});
  path.addPolygon(tail);
  path = path.simplified();
  p.setPen(QPen(fill.darker(140), 3));
  p.setBrush(fill);
  p.drawPath(path);
}

void round_button(QPainter& p, QColor fill) {
  QRadialGradient gradient(QPointF(40, 35), 60);
  gradient.setColorAt(0, fill.lighter(150));
  gradient.setColorAt(1, fill);
  p.setPen(QPen(fill.darker(150), 3));
  p.setBrush(gradient);
  p.drawEllipse(QRectF(8, 8, 84, 84));
}

void check_mark(QPainter& p, QColor colour, qreal width) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(QPolygonF({QPointF(24, 52), QPointF(42, 70), QPointF(76, 30)}));
}

void cross(QPainter& p, QColor colour, qreal width) {
  p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(30, 30), QPointF(70, 70));
  p.drawLine(QPointF(70, 30), QPointF(30, 70));
}

void arrow(QPainter& p, QColor colour, bool right) {
  QPolygonF shape({QPointF(14, 40), QPointF(54, 40), QPointF(54, 20), QPointF(88, 50), QPointF(54, 80),
                   QPointF(54, 60), QPointF(14, 60)});
  if (!right) {
    for (QPointF& point : shape) point.setX(100 - point.x());
  }
  p.setPen(QPen(colour.darker(140), 3, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
  p.setBrush(colour);
  p.drawPolygon(shape);
}

void page(QPainter& p) {
  p.setPen(QPen(kGrey.darker(130), 3));
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygonF({QPointF(22, 8), QPointF(64, 8), QPointF(80, 24), QPointF(80, 92), QPointF(22, 92)}));
}

void folder(QPainter& p, bool open) {
  p.setPen(QPen(QColor(170, 120, 20), 3));
  p.setBrush(QColor(240, 190, 60));
  p.drawPolygon(QPolygonF({QPointF(8, 22), QPointF(36, 22), QPointF(44, 30), QPointF(92, 30), QPointF(92, 84),
                           QPointF(8, 84)}));
  if (open) {
    p.setBrush(QColor(250, 215, 110));
    p.drawPolygon(QPolygonF({QPointF(20, 44), QPointF(98, 44), QPointF(88, 84), QPointF(8, 84)}));
  }
}

void band(QPainter& p, QSize size, bool vertical) {
  QLinearGradient gradient(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
  gradient.setColorAt(0, kDeepBlue);
  gradient.setColorAt(1, kBlue.lighter(130));
  p.fillRect(QRect(QPoint(0, 0), size), gradient);
  // A few soft rings to give the band some depth.
  p.setPen(QPen(QColor(255, 255, 255, 40), 2));
  p.setBrush(Qt::NoBrush);
  int unit = std::min(size.width(), size.height());
  QPointF centre = vertical ? QPointF(size.width() * 0.5, size.height() * 0.8) : QPointF(size.width() * 0.85, 0);
  for (int ring = 1; ring <= 4; ++ring) p.drawEllipse(centre, unit * 0.3 * ring, unit * 0.3 * ring);
}

void emblem(QPainter& p) {
  // A scroll...
  p.setPen(QPen(QColor(150, 110, 50), 3));
  p.setBrush(QColor(250, 236, 200));
  p.drawRoundedRect(QRectF(14, 30, 62, 60), 6, 6);
  p.setPen(QPen(QColor(180, 150, 100), 2));
  for (int line = 0; line < 4; ++line) p.drawLine(QPointF(24, 46 + line * 10), QPointF(64, 46 + line * 10));
  // ...and a quill across it.
  QPainterPath feather;
  feather.moveTo(40, 80);
  feather.cubicTo(50, 40, 70, 14, 92, 6);
  feather.cubicTo(84, 30, 66, 56, 40, 80);
  p.setPen(QPen(kDeepBlue, 2));
  p.setBrush(kBlue);
  p.drawPath(feather);
  p.drawLine(QPointF(40, 80), QPointF(34, 92));
}

void draw_on_canvas(QPainter& p, Picture picture) {
  switch (picture) {
    case Picture::kExclamation:
      speech_bubble(p, QColor(200, 200, 200));
      glyph(p, "!", QRectF(8, 10, 84, 62), QColor(60, 60, 60));
      break;
    case Picture::kQuestion:
      round_button(p, kBlue);
      glyph(p, "?", QRectF(8, 12, 84, 76), Qt::white);
      break;
    case Picture::kInformation:
      speech_bubble(p, kBlue);
      glyph(p, "i", QRectF(8, 10, 84, 62), Qt::white);
      break;
    case Picture::kYes:
      check_mark(p, kGreen, 14);
      break;
    case Picture::kNo: {
      QPainterPath turn;
      turn.moveTo(78, 78);
      turn.cubicTo(86, 30, 50, 18, 28, 40);
      p.setPen(QPen(kBlue, 12, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawPath(turn);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawPolygon(QPolygonF({QPointF(12, 22), QPointF(44, 30), QPointF(22, 56)}));
      break;
    }
    case Picture::kNext:
      arrow(p, kBlue, true);
      break;
    case Picture::kBack:
      arrow(p, kBlue, false);
      break;
    case Picture::kQuit:
      p.setPen(QPen(QColor(120, 80, 40), 3));
      p.setBrush(QColor(190, 140, 80));
      p.drawRect(QRectF(14, 8, 44, 84));
      p.setBrush(QColor(60, 40, 20));
      p.drawEllipse(QRectF(46, 48, 6, 6));
      arrow(p, kRed, true);
      break;
    case Picture::kFinish:
      p.setPen(QPen(QColor(90, 90, 90), 5));
      p.drawLine(QPointF(22, 8), QPointF(22, 94));
      p.setPen(QPen(kDeepBlue, 2));
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({QPointF(24, 10), QPointF(86, 26), QPointF(24, 46)}));
      break;
    case Picture::kAbout:
      page(p);
      glyph(p, "i", QRectF(22, 20, 58, 60), kBlue);
      break;
    case Picture::kNewFile:
      page(p);
      glyph(p, "\u2605", QRectF(30, 30, 44, 44), QColor(240, 180, 30));
      break;
    case Picture::kOpenFile:
      folder(p, true);
      break;
    case Picture::kBrowse:
      folder(p, false);
      glyph(p, "...", QRectF(8, 30, 84, 44), QColor(90, 60, 10));
      break;
    case Picture::kClose:
      cross(p, kRed, 12);
      break;
    case Picture::kOk:
      round_button(p, kGreen);
      check_mark(p, Qt::white, 10);
      break;
    case Picture::kCancel:
      round_button(p, kRed);
      cross(p, Qt::white, 10);
      break;
    case Picture::kBanner:
    case Picture::kSidePanel:
      break;  // drawn at their own size
    case Picture::kEmblem:
      emblem(p);
      break;
  }
}

}  // namespace

QPixmap draw_picture(Picture picture, QSize size) {
  QPixmap pixmap(size.expandedTo(QSize(1, 1)));
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  if (picture == Picture::kBanner || picture == Picture::kSidePanel) {
    band(p, pixmap.size(), picture == Picture::kSidePanel);
    return pixmap;
  }
  // Square pictures keep their shape, centred in a size of another shape.
  qreal side = std::min(pixmap.width(), pixmap.height());
  p.translate((pixmap.width() - side) / 2, (pixmap.height() - side) / 2);
  p.scale(side / 100.0, side / 100.0);
  draw_on_canvas(p, picture);
  return pixmap;
}

QIcon drawn_icon(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (int side : {16, 32, 48}) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 100.0, side / 100.0);
    draw(p);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

QIcon program_icon(QChar letter, QColor colour) {
  return drawn_icon([&](QPainter& p) {
    p.setPen(QPen(colour.darker(150), 4));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(4, 4, 92, 92), 18, 18);
    glyph(p, QString(letter), QRectF(4, 8, 92, 84), Qt::white);
  });
}

QLabel* add_picture_box(QWidget* parent, std::string_view name, Picture picture, const QRect& twips) {
  auto* box = new QLabel(parent);  // owned by its parent
  box->setObjectName(qt_name(name));
  box->setGeometry(twips_rect(twips.x(), twips.y(), twips.width(), twips.height()));
  box->setPixmap(draw_picture(picture, box->size()));
  return box;
}

QToolButton* add_picture_button(QWidget* parent, std::string_view name, std::string_view gbk_caption,
                                Picture picture, const QRect& twips) {
  auto* button = new QToolButton(parent);  // owned by its parent
  button->setObjectName(qt_name(name));
  QRect place = twips_rect(twips.x(), twips.y(), twips.width(), twips.height());
  button->setGeometry(place);
  button->setText(from_gbk(gbk_caption));
  int text_height = button->text().isEmpty() ? 0 : button->fontMetrics().height() + 2;
  int side = std::max(8, std::min(place.width(), place.height() - text_height) - 10);
  button->setIcon(QIcon(draw_picture(picture, QSize(side, side))));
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
  line->setGeometry(top_left.x(), top_left.y(), std::max(1, std::abs(to.x() - from.x())),
                    std::max(1, std::abs(to.y() - from.y())));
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
  palette.setColor(QPalette::WindowText, colour);
  outline->setPalette(palette);
  outline->setAttribute(Qt::WA_TransparentForMouseEvents);
  return outline;
}

}  // namespace zadkit::platform::window

/*
 * Paints each Artwork picture with QPainter, for use as a window-layer Drawing. artwork() returns
 * a closure that keeps the requested picture and, when given a size, takes one of two paths. The
 * banner and side panel are painted by band() straight into a transparent pixmap of that size.
 * Every other picture goes through draw_on_canvas to draw_square_picture, whose helpers use fixed
 * coordinates inside a 100 by 100 square. Several pictures are layered by calling helpers in
 * order, so a later call paints over an earlier one.
 */
#include "wizard/talewright/artwork.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>

namespace zadkit::talewright {
namespace {
using platform::window::draw_glyph;

const QColor kDeepBlue(28, 72, 160);
const QColor kGreen(46, 160, 67);
const QColor kGrey(150, 150, 150);
const QColor kRed(200, 60, 50);

void speech_bubble(QPainter& p, QColor fill) {
  QPainterPath path;
  path.addRoundedRect(QRectF(8, 8, 84, 66), 18, 18);
  QPolygonF tail({QPointF(26, 70), QPointF(20, 94), QPointF(46, 72)});
  path.addPolygon(tail);
  // Merging the tail into the rounded rectangle gives one outline around both, so the pen draws no
  // seam where the tail meets the bubble.
  path = path.simplified();
  p.setPen(QPen(fill.darker(140), 3));
  p.setBrush(fill);
  p.drawPath(path);
}

void round_button(QPainter& p, QColor fill) {
  // The gradient centre sits up and left of the circle's centre (50, 50), so the light spot falls
  // on the upper left. Its radius of 60 reaches past the far edge of the circle.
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
  QPolygonF shape({QPointF(14, 40), QPointF(54, 40), QPointF(54, 20), QPointF(88, 50), QPointF(54, 80), QPointF(54, 60),
                   QPointF(14, 60)});
  if (!right) {
    // Mirrors the arrow about x = 50 so it points left: the tip at 88 moves to 12, and the tail's
    // end at 14 moves to 86.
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
  p.drawPolygon(
      QPolygonF({QPointF(8, 22), QPointF(36, 22), QPointF(44, 30), QPointF(92, 30), QPointF(92, 84), QPointF(8, 84)}));
  if (open) {
    p.setBrush(QColor(250, 215, 110));
    p.drawPolygon(QPolygonF({QPointF(20, 44), QPointF(98, 44), QPointF(88, 84), QPointF(8, 84)}));
  }
}

void band(QPainter& p, QSize size, bool vertical) {
  // A vertical band shades from top to bottom, and a horizontal one from left to right.
  QLinearGradient gradient(0, 0, vertical ? 0 : size.width(), vertical ? size.height() : 0);
  gradient.setColorAt(0, kDeepBlue);
  // kBlue comes from artwork.h, where the windows share it.
  gradient.setColorAt(1, kBlue.lighter(130));
  p.fillRect(QRect(QPoint(0, 0), size), gradient);
  // A few soft rings to give the band some depth.
  p.setPen(QPen(QColor(255, 255, 255, 40), 2));
  p.setBrush(Qt::NoBrush);
  // Rings are measured against the shorter side. For a 500 by 60 banner, unit is 60, so the four
  // radii are 18, 36, 54 and 72 around (425, 0).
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

// The switch names every Artwork value. The banner and side panel paint nothing here because
// artwork() draws them before this point is reached.
void draw_square_picture(QPainter& p, Artwork picture) {
  switch (picture) {
    case Artwork::kExclamation:
      speech_bubble(p, QColor(200, 200, 200));
      draw_glyph(p, "!", QRectF(8, 10, 84, 62), QColor(60, 60, 60));
      break;
    case Artwork::kQuestion:
      round_button(p, kBlue);
      draw_glyph(p, "?", QRectF(8, 12, 84, 76), Qt::white);
      break;
    case Artwork::kInformation:
      speech_bubble(p, kBlue);
      draw_glyph(p, "i", QRectF(8, 10, 84, 62), Qt::white);
      break;
    case Artwork::kYes:
      check_mark(p, kGreen, 14);
      break;
    // The braces give the local path its own scope inside the case.
    case Artwork::kNo: {
      QPainterPath turn;
      turn.moveTo(78, 78);
      turn.cubicTo(86, 30, 50, 18, 28, 40);
      p.setPen(QPen(kBlue, 12, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawPath(turn);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      // The triangle is the arrowhead at the curve's end near (28, 40); the pen is cleared first
      // so it has no outline.
      p.drawPolygon(QPolygonF({QPointF(12, 22), QPointF(44, 30), QPointF(22, 56)}));
      break;
    }
    case Artwork::kNext:
      arrow(p, kBlue, true);
      break;
    case Artwork::kBack:
      arrow(p, kBlue, false);
      break;
    case Artwork::kQuit:
      p.setPen(QPen(QColor(120, 80, 40), 3));
      p.setBrush(QColor(190, 140, 80));
      p.drawRect(QRectF(14, 8, 44, 84));
      p.setBrush(QColor(60, 40, 20));
      p.drawEllipse(QRectF(46, 48, 6, 6));
      // The red arrow is drawn after the door, so it lies over the door's right edge.
      arrow(p, kRed, true);
      break;
    case Artwork::kFinish:
      p.setPen(QPen(QColor(90, 90, 90), 5));
      p.drawLine(QPointF(22, 8), QPointF(22, 94));
      p.setPen(QPen(kDeepBlue, 2));
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({QPointF(24, 10), QPointF(86, 26), QPointF(24, 46)}));
      break;
    case Artwork::kAbout:
      page(p);
      draw_glyph(p, "i", QRectF(22, 20, 58, 60), kBlue);
      break;
    case Artwork::kNewFile:
      page(p);
      draw_glyph(p, "\u2605", QRectF(30, 30, 44, 44), QColor(240, 180, 30));
      break;
    case Artwork::kOpenFile:
      folder(p, true);
      break;
    case Artwork::kBrowse:
      folder(p, false);
      draw_glyph(p, "...", QRectF(8, 30, 84, 44), QColor(90, 60, 10));
      break;
    case Artwork::kClose:
      cross(p, kRed, 12);
      break;
    case Artwork::kOk:
      round_button(p, kGreen);
      check_mark(p, Qt::white, 10);
      break;
    case Artwork::kCancel:
      round_button(p, kRed);
      cross(p, Qt::white, 10);
      break;
    case Artwork::kBanner:
    case Artwork::kSidePanel:
      break;  // drawn at their own size
    case Artwork::kEmblem:
      emblem(p);
      break;
  }
}

}  // namespace

platform::window::Drawing artwork(Artwork picture) {
  // The picture is captured by value, so the Drawing does not depend on the caller's variable.
  return [picture](QSize size) {
    if (picture == Artwork::kBanner || picture == Artwork::kSidePanel) {
      // Raising each side to at least 1 keeps the pixmap from being empty. For example, a QSize(0,
      // 40) request becomes 1 by 40.
      QPixmap pixmap(size.expandedTo(QSize(1, 1)));
      pixmap.fill(Qt::transparent);
      QPainter p(&pixmap);
      p.setRenderHint(QPainter::Antialiasing);
      // The pixmap's own size is passed, not the requested one, so the band covers the enlarged
      // pixmap.
      band(p, pixmap.size(), picture == Artwork::kSidePanel);
      return pixmap;
    }
    return platform::window::draw_on_canvas(size, [picture](QPainter& p) { draw_square_picture(p, picture); });
  };
}

}  // namespace zadkit::talewright

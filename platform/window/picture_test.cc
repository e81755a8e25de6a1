// Icons drawn by the programs: drawn when first needed, then the same as an
// icon made of the pictures at the usual sizes.
#include "platform/window/picture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace zadkit::platform::window {
namespace {

// A picture that shows where it was drawn at which size: a filled square, a
// diagonal and a ring, so that a scaled or shifted copy differs.
void test_drawing(QPainter& p) {
  p.setPen(QPen(Qt::darkBlue, 6));
  p.setBrush(QColor(200, 80, 40));
  p.drawRect(QRectF(10, 10, 50, 50));
  p.drawLine(QPointF(0, 100), QPointF(100, 0));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(40, 40, 55, 55));
}

// The icon as it was made before it was drawn lazily: the three pictures.
QIcon eager_icon() {
  QIcon icon;
  for (int side : {16, 32, 48}) icon.addPixmap(draw_on_canvas(QSize(side, side), test_drawing));
  return icon;
}

TEST(DrawnIcon, DrawsNothingUntilAskedThenEachUsualSizeOnce) {
  int drawings = 0;
  QIcon icon = drawn_icon([&drawings](QPainter& p) {
    ++drawings;
    test_drawing(p);
  });
  QWidget window;
  window.setWindowIcon(icon);
  window.show();
  QApplication::processEvents();
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_EQ(drawings, 0);

  EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(16, 16), QSize(32, 32), QSize(48, 48)}));
  EXPECT_EQ(drawings, 3);
  for (int side : {16, 32, 48}) {
    SCOPED_TRACE(side);
    EXPECT_EQ(icon.pixmap(side, side).toImage(), draw_on_canvas(QSize(side, side), test_drawing).toImage());
  }
  EXPECT_EQ(drawings, 3);  // drawn once, at the three sizes
}

TEST(DrawnIcon, AnswersAsTheIconOfItsPictures) {
  const QIcon drawn = drawn_icon(test_drawing);
  const QIcon eager = eager_icon();
  for (int side : {8, 16, 24, 40, 48, 64}) {
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
      SCOPED_TRACE(testing::Message() << "side " << side << " mode " << mode);
      EXPECT_EQ(drawn.actualSize(QSize(side, side), mode), eager.actualSize(QSize(side, side), mode));
      EXPECT_EQ(drawn.pixmap(side, side, mode).toImage(), eager.pixmap(side, side, mode).toImage());
    }
  }
  // Painted into a box of another shape: the same size, place and pixels.
  auto painted = [](const QIcon& icon) {
    QImage image(70, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    icon.paint(&p, QRect(3, 2, 60, 36));
    return image;
  };
  EXPECT_EQ(painted(drawn), painted(eager));
  EXPECT_EQ(QIcon(drawn).pixmap(32, 32).toImage(), eager.pixmap(32, 32).toImage());  // a copy too
}

}  // namespace
}  // namespace zadkit::platform::window

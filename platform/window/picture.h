#pragma once
// Controls that show pictures (picture boxes, buttons with a picture above
// their caption), lines and rectangle outlines, and the helpers with which a
// program draws its own pictures. The pictures themselves belong to the
// programs: each hands the layer a drawing, which the layer asks for at the
// size in pixels that the control needs.
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <functional>
#include <string_view>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace zadkit::platform::window {

// A picture drawn by its program at the size asked for (pixels).
using Drawing = std::function<QPixmap(QSize size)>;

// A transparent pixmap of `size` on which `draw` paints on a canvas of
// 100 x 100 units: scaled to the shorter side and centred, so that a square
// picture keeps its shape in a box of another shape.
QPixmap draw_on_canvas(QSize size, const std::function<void(QPainter&)>& draw);
// Text centred in `box` (canvas units), bold by default, in the program's
// font at 80 % of the box's height.
void draw_glyph(QPainter& p, const QString& text, const QRectF& box, QColor colour, int weight = QFont::Bold);

// A window icon: `letter` on a rounded square of `colour`, at the usual sizes.
QIcon program_icon(QChar letter, QColor colour);
// An icon that `make` makes when the icon is first asked for a picture or
// for its sizes, and that then answers as the icon made does; `make` gives
// an icon that is not null. For an icon that may never be shown.
QIcon deferred_icon(std::function<QIcon()> make);
// An icon in the usual sizes (16, 32 and 48 pixels) from a drawing on a
// canvas of 100 x 100 units (a program's own picture). The pictures are drawn
// when the icon is first asked for one or for its sizes, not before: an icon
// given to a window that no window manager shows costs nothing.
QIcon drawn_icon(std::function<void(QPainter&)> draw);

// A named box showing `picture` drawn at the box's size.
QLabel* add_picture_box(QWidget* parent, std::string_view name, const Drawing& picture, const QRect& twips);

// A named button showing `picture` above its caption (GBK; may be empty, then
// the picture fills the button). Its text() is the caption.
QToolButton* add_picture_button(QWidget* parent, std::string_view name, std::string_view gbk_caption,
                                const Drawing& picture, const QRect& twips);

// A named straight line from one point to another (twips; horizontal or
// vertical), drawn one pixel wide in `colour`.
QFrame* add_line(QWidget* parent, std::string_view name, QPoint from_twips, QPoint to_twips,
                 QColor colour = QColor(160, 160, 160));
// A named rectangle outline along the edge of `twips`, one pixel wide.
QFrame* add_outline(QWidget* parent, std::string_view name, const QRect& twips, QColor colour);

}  // namespace zadkit::platform::window

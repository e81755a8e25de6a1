#pragma once
// The toolkit's own pictures, drawn here in code, and the controls that show
// them: picture boxes, buttons with a picture above their caption, lines and
// rectangle outlines.
#include <QColor>
#include <QIcon>
#include <QPainter>

#include <functional>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <string_view>

class QFrame;
class QLabel;
class QToolButton;
class QWidget;

namespace zadkit::platform::window {

enum class Picture {
  kExclamation,  // an exclamation mark in a grey speech bubble
  kQuestion,     // a question mark in a blue circle
  kInformation,  // the letter i in a blue speech bubble
  kYes,          // a green check mark
  kNo,           // a blue arrow turning back
  kNext,         // an arrow to the right
  kBack,         // an arrow to the left
  kQuit,         // a door with an arrow leaving it
  kFinish,       // a flag
  kAbout,        // the letter i on a page
  kNewFile,      // a blank page with a star
  kOpenFile,     // an open folder
  kBrowse,       // a small folder with three dots
  kClose,        // a cross
  kOk,           // a check mark on a round button
  kCancel,       // a cross on a round button
  kBanner,       // a wide blue band for the top of a page
  kSidePanel,    // a tall blue panel for the left side of a page
  kEmblem,       // a quill over a scroll: the picture of an about window
};

// The picture drawn at `size` (pixels).
QPixmap draw_picture(Picture picture, QSize size);

// A window icon: `letter` on a rounded square of `colour`, at the usual sizes.
QIcon program_icon(QChar letter, QColor colour);
// An icon in the usual sizes from a drawing on a canvas of 100 x 100 units
// (a program's own picture).
QIcon drawn_icon(const std::function<void(QPainter&)>& draw);

// A named box showing `picture` scaled to fill it.
QLabel* add_picture_box(QWidget* parent, std::string_view name, Picture picture, const QRect& twips);

// A named button showing `picture` above its caption (GBK; may be empty, then
// the picture fills the button). Its text() is the caption.
QToolButton* add_picture_button(QWidget* parent, std::string_view name, std::string_view gbk_caption,
                                Picture picture, const QRect& twips);

// A named straight line from one point to another (twips; horizontal or
// vertical), drawn one pixel wide in `colour`.
QFrame* add_line(QWidget* parent, std::string_view name, QPoint from_twips, QPoint to_twips,
                 QColor colour = QColor(160, 160, 160));
// A named rectangle outline along the edge of `twips`, one pixel wide.
QFrame* add_outline(QWidget* parent, std::string_view name, const QRect& twips, QColor colour);

}  // namespace zadkit::platform::window

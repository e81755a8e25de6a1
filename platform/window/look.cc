/*
 * Gives controls and windows their look. A font named by a program becomes an ordered list of
 * installed faces, always ending with Chinese-capable faces. A WindowShape becomes Qt window flags
 * and size limits, and window_shape reads those flags and limits back into a shape. Per-control
 * text and background colours are set through the palette. window_shape reads the border from the
 * frameless flag and from whether the minimum and maximum sizes are equal, and reads the boxes
 * from the button hints under CustomizeWindowHint; it therefore depends on the exact flags
 * set_window_shape sets.
 */
#include "platform/window/look.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace zadkit::platform::window {
namespace {

// Faces that stand in for the fonts the programs name, nearest first, each
// list ending with faces that hold the Chinese characters.
QStringList stand_in_families(std::string_view family) {
  // Appended to every list, so characters the chosen face lacks fall back to a CJK face.
  static const QStringList kChinese{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Noto Sans SC"};
  QString name = QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
  QStringList families;
  // The match ignores case, so "arial" maps to the same list, with two metric-compatible
  // fallbacks.
  if (name.compare("Arial", Qt::CaseInsensitive) == 0) {
    families = {"Arial", "Liberation Sans", "DejaVu Sans"};
  } else if (name == QString::fromUtf8("宋体") || name.compare("SimSun", Qt::CaseInsensitive) == 0) {
    families = {"SimSun"};
  } else {
    // Any other name is passed on unchanged as the first choice.
    families = {name};
  }
  // For example, "Tahoma" gives Tahoma, WenQuanYi Micro Hei, Noto Sans CJK SC, Noto Sans SC.
  return families + kChinese;
}

}  // namespace

QFont program_font(std::string_view family, double points, bool bold) {
  QFont font;
  font.setFamilies(stand_in_families(family));
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void set_window_shape(QWidget* window, const WindowShape& shape) {
  // Qt::Tool keeps the window out of the task bar; window_shape reads this back through
  // WindowType_Mask.
  Qt::WindowFlags flags = shape.in_task_bar ? Qt::Window : Qt::Tool;
  if (shape.border == Border::kNone) {
    flags |= Qt::FramelessWindowHint;
  } else {
    // CustomizeWindowHint drops the default title-bar buttons, so only the hints added below
    // appear.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (shape.close_box) flags |= Qt::WindowCloseButtonHint;
    if (shape.minimize_box) flags |= Qt::WindowMinimizeButtonHint;
    // Only a sizable window gets a maximise button, even if the shape asks for one.
    if (shape.maximize_box && shape.border == Border::kSizable) flags |= Qt::WindowMaximizeButtonHint;
  }
  window->setWindowFlags(flags);
  if (shape.border == Border::kSizable) {
    // Lifts the limits a previous fixed shape may have set.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  } else {
    // Sets both minimum and maximum to the current size (for example 351x130); window_shape reads
    // equal limits as kFixed.
    window->setFixedSize(window->size());
  }
}

WindowShape window_shape(const QWidget* window) {
  Qt::WindowFlags flags = window->windowFlags();
  WindowShape shape;
  // A sizable window whose minimum and maximum happen to be equal also reads back as kFixed.
  bool fixed = window->minimumSize() == window->maximumSize();
  shape.border = flags.testFlag(Qt::FramelessWindowHint) ? Border::kNone : fixed ? Border::kFixed : Border::kSizable;
  bool custom = flags.testFlag(Qt::CustomizeWindowHint);
  bool framed = shape.border != Border::kNone;
  // Without CustomizeWindowHint the platform's default buttons are assumed, so a framed window
  // reports every box.
  shape.close_box = framed && (!custom || flags.testFlag(Qt::WindowCloseButtonHint));
  shape.minimize_box = framed && (!custom || flags.testFlag(Qt::WindowMinimizeButtonHint));
  shape.maximize_box = shape.border == Border::kSizable && (!custom || flags.testFlag(Qt::WindowMaximizeButtonHint));
  shape.in_task_bar = (flags & Qt::WindowType_Mask) != Qt::Tool;
  return shape;
}

void set_font(QWidget* control, std::string_view family, double points, bool bold) {
  control->setFont(program_font(family, points, bold));
}

void set_colours(QWidget* control, std::optional<QColor> text, std::optional<QColor> background) {
  QPalette palette = control->palette();
  // The three roles cover a label's text, a text box's text and a button's caption.
  if (text) {
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, *text);
  }
  if (background) {
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, *background);
    // The background only shows when auto-fill is on. When no background is given, auto-fill is
    // left as it was, so a label stays transparent.
    control->setAutoFillBackground(true);
  }
  control->setPalette(palette);
}

void set_transparent(QWidget* control) { control->setAutoFillBackground(false); }

QColor system_colour(SystemColour colour) {
  switch (colour) {
    case SystemColour::kDesktop:
      // A fixed colour, not read from any palette.
      return QColor(58, 110, 165);  // the classic desktop blue
    case SystemColour::kTooltipBack:
      return QToolTip::palette().color(QPalette::ToolTipBase);
    case SystemColour::kButtonFace:
      return QApplication::palette().color(QPalette::Button);
    case SystemColour::kWindowBack:
      return QApplication::palette().color(QPalette::Base);
  }
  // Reached only for a value outside the enumerators; it returns an invalid QColor.
  return {};
}

}  // namespace zadkit::platform::window

#pragma once
// The shape of a window (border, title bar and its boxes, task bar entry) and
// the fonts and colours of single controls.
#include <QColor>
#include <QFont>
#include <optional>
#include <string_view>

class QWidget;

namespace zadkit::platform::window {

enum class Border {
  kSizable,  // a resizable frame with a title bar
  kFixed,    // a fixed frame with a title bar (single fixed border, fixed dialog)
  kNone,     // no frame and no title bar
};

struct WindowShape {
  Border border = Border::kSizable;
  bool close_box = true;
  bool minimize_box = true;
  bool maximize_box = true;
  bool in_task_bar = true;  // false: a tool window that the task bar does not list
};

// Gives a top-level window its shape; call before the window is first shown.
// A fixed window keeps the size it has now. The window manager may still
// offer its own ways to close a window; the programs' close interception
// (window_set.h) sees those too.
void set_window_shape(QWidget* window, const WindowShape& shape);
// The shape that a window has now.
WindowShape window_shape(const QWidget* window);

// A font named by the program ("Arial", "宋体", UTF-8) in the nearest
// installed face, with a CJK face for Chinese characters.
QFont program_font(std::string_view family, double points, bool bold = false);

// The font of one control. `family` is the font named by the program ("Arial",
// "宋体", UTF-8): the nearest installed face stands in for it, with a CJK face
// for Chinese characters.
void set_font(QWidget* control, std::string_view family, double points, bool bold = false);

// Text and background colours of one control (a label, text box, button or
// window). A background given makes the control paint it; a label without
// one is transparent.
void set_colours(QWidget* control, std::optional<QColor> text, std::optional<QColor> background = std::nullopt);
// Makes a control's background transparent (the parent shows through).
void set_transparent(QWidget* control);

// The colours that the programs take from the system.
enum class SystemColour {
  kDesktop,      // the desktop's background
  kTooltipBack,  // the background of tooltips
  kButtonFace,   // the face of buttons and dialogs
  kWindowBack,   // the background of text boxes
};
QColor system_colour(SystemColour colour);

}  // namespace zadkit::platform::window

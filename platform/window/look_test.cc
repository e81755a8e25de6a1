// The window layer's window shapes, fonts and colours.
#include "platform/window/look.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/text_area.h"

namespace zadkit::platform::window {
namespace {
using platform::gbk;

// Each shape is applied to a 351x130 window and read back with window_shape, and every field must
// survive the round trip.
TEST(WindowShape, ShapesRoundTripThroughTheWindowFlags) {
  WindowShape shapes[] = {
      {.border = Border::kNone,
       .close_box = false,
       .minimize_box = false,
       .maximize_box = false,
       .in_task_bar = false},  // a notice: no frame, not in the task bar
      {.border = Border::kFixed,
       .close_box = false,
       .minimize_box = false,
       .maximize_box = false},                            // a wizard page: no close box
      {.border = Border::kFixed, .maximize_box = false},  // a fixed dialog with a minimise box
      {.border = Border::kFixed, .minimize_box = false, .maximize_box = false, .in_task_bar = false},  // a tool dialog
      {},
  };
  for (const WindowShape& shape : shapes) {
    QWidget window;
    window.resize(351, 130);
    set_window_shape(&window, shape);
    WindowShape back = window_shape(&window);
    EXPECT_EQ(back.border, shape.border);
    EXPECT_EQ(back.close_box, shape.close_box);
    EXPECT_EQ(back.minimize_box, shape.minimize_box);
    EXPECT_EQ(back.maximize_box, shape.maximize_box);
    EXPECT_EQ(back.in_task_bar, shape.in_task_bar);
    // Every non-sizable shape, including kNone, fixes the window at the size it had before
    // set_window_shape.
    if (shape.border != Border::kSizable) {
      EXPECT_EQ(window.maximumSize(), QSize(351, 130));
    }
  }
}

TEST(Look, FontsAndColoursPerControl) {
  QWidget form;
  auto* label = add_label(&form, "lbltxt", gbk("保存路径为空"), QRect(2160, 240, 2775, 1335));
  set_font(label, "Arial", 12, true);
  // Only a text colour is given, so auto-fill stays off and the label remains transparent.
  set_colours(label, QColor(61, 125, 222));
  EXPECT_TRUE(label->font().bold());
  EXPECT_EQ(label->font().pointSizeF(), 12);
  // The named face comes first, and the Chinese fallbacks follow it in the same list.
  EXPECT_EQ(label->font().families().front(), "Arial");
  EXPECT_TRUE(label->font().families().contains("WenQuanYi Micro Hei"));
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(61, 125, 222));
  EXPECT_FALSE(label->autoFillBackground());  // transparent
  auto* notes = add_text_area(&form, "Text2", "", QRect(0, 0, 1000, 1000), ScrollBars::kVertical);
  // A background given to the text area sets its Base role, which holds the background of text
  // boxes.
  set_colours(notes, QColor(61, 125, 222), system_colour(SystemColour::kTooltipBack));
  EXPECT_EQ(notes->palette().color(QPalette::Base), system_colour(SystemColour::kTooltipBack));
  // The Chinese name is mapped to the SimSun face.
  EXPECT_TRUE(program_font("宋体", 9).families().contains("SimSun"));
}

}  // namespace
}  // namespace zadkit::platform::window

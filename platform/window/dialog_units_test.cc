// The window layer's dialog units from a font's base units.
#include "platform/window/dialog_units.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "platform/window/look.h"

namespace zadkit::platform::window {
namespace {

TEST(DialogUnits, ConvertFromTheFontsBaseUnits) {
  // Fixed base units keep these expectations free of installed fonts: 320 * 6 / 4 = 480 and 197 *
  // 12 / 8 = 295.5, rounded to 296.
  const DialogBaseUnits base{6, 12};
  EXPECT_EQ(dialog_units_rect(0, 0, 320, 197, base), QRect(0, 0, 480, 296));
  EXPECT_EQ(dialog_units_rect(1, 188, 64, 8, base), QRect(2, 282, 96, 12));  // 1.5 rounds up
  EXPECT_EQ(dialog_x_to_pixels(74, DialogBaseUnits{7, 15}), 130);            // 129.5
  EXPECT_EQ(dialog_y_to_pixels(185, DialogBaseUnits{7, 15}), 347);           // 346.875
  // A real font's measurement varies by system, so only its relations are checked: the height
  // equals the metrics height and the width lies between 2 and that height.
  DialogBaseUnits measured = dialog_base_units(program_font("SimSun", 9));
  QFontMetrics metrics(program_font("SimSun", 9));
  EXPECT_EQ(measured.y, metrics.height());
  EXPECT_GT(measured.x, 2);
  EXPECT_LT(measured.x, measured.y);
}

}  // namespace
}  // namespace zadkit::platform::window

#pragma once
// Dialog units, the measure of dialog templates, beside twips (form.h): one
// horizontal unit is a quarter of the dialog font's average character width,
// one vertical unit an eighth of its height.
#include <QFont>
#include <QRect>

namespace zadkit::platform::window {

struct DialogBaseUnits {
  int x = 0;  // average character width, pixels
  int y = 0;  // character height, pixels
};

// The base units of a dialog font: the average width of the 52 letters A-Z
// and a-z, rounded, and the font's height.
DialogBaseUnits dialog_base_units(const QFont& font);

// Dialog units to pixels, rounded to the nearest pixel.
int dialog_x_to_pixels(int units, const DialogBaseUnits& base);
int dialog_y_to_pixels(int units, const DialogBaseUnits& base);
QRect dialog_units_rect(int left, int top, int width, int height, const DialogBaseUnits& base);

}  // namespace zadkit::platform::window

/*
 * Converts dialog-template units to pixels from base units measured on a font. dialog_base_units
 * takes an average letter width and the font height, and each conversion scales units by that base
 * over 4 horizontally or 8 vertically, with scale rounding halves away from zero.
 */
#include "platform/window/dialog_units.h"

#include <QFontMetrics>

namespace zadkit::platform::window {
namespace {

// units * base / divisor, rounded to the nearest whole number.
int scale(int units, int base, int divisor) {
  // Widened before multiplying, so a large units times base cannot overflow int before the
  // division.
  long long product = static_cast<long long>(units) * base;
  long long half = divisor / 2;
  // Adding half the divisor to the magnitude rounds halves away from zero on both signs: 1 unit at
  // base 6 over 4 is (6 + 2) / 4 = 2, and -1 gives -2.
  return static_cast<int>(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

}  // namespace

DialogBaseUnits dialog_base_units(const QFont& font) {
  QFontMetrics metrics(font);
  int letters = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // letters / 26 is twice the average width of the 52 letters, so adding one and halving rounds
  // it: an advance of 338 gives 13, then (13 + 1) / 2 = 7 for an average of 6.5.
  return {(letters / 26 + 1) / 2, metrics.height()};
}

int dialog_x_to_pixels(int units, const DialogBaseUnits& base) { return scale(units, base.x, 4); }
int dialog_y_to_pixels(int units, const DialogBaseUnits& base) { return scale(units, base.y, 8); }

// Left and width are rounded independently, so the right edge is not the rounded sum of left and
// width in units.
QRect dialog_units_rect(int left, int top, int width, int height, const DialogBaseUnits& base) {
  return QRect(dialog_x_to_pixels(left, base), dialog_y_to_pixels(top, base), dialog_x_to_pixels(width, base),
               dialog_y_to_pixels(height, base));
}

}  // namespace zadkit::platform::window

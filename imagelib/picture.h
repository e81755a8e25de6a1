#pragma once
// Pictures made from BMP files, and the four-grey rule that both the preview
// and the type-2 tile encoder apply to a pixel's colour.
#include <QImage>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zadkit::imagelib {

// A decoded picture: a QImage in Format_RGB32, so every pixel reads as
// 0xFFRRGGBB, rows from the top, and a window can draw it as it is.
class Picture {
 public:
  Picture() = default;
  // Takes an image of Format_RGB32.
  explicit Picture(QImage image) : image_(std::move(image)) {}
  // A picture from pixels 0xRRGGBB, rows from the top.
  static Picture from_pixels(int width, int height, const std::vector<uint32_t>& rgb);

  int width() const { return image_.width(); }
  int height() const { return image_.height(); }
  const uint32_t* row(int y) const { return reinterpret_cast<const uint32_t*>(image_.constScanLine(y)); }
  uint32_t* mutable_row(int y) { return reinterpret_cast<uint32_t*>(image_.scanLine(y)); }
  uint32_t pixel(int x, int y) const { return row(y)[x]; }
  std::vector<uint32_t> pixels() const;
  const QImage& image() const { return image_; }

 private:
  QImage image_;
};

// The key colour RGB(255, 0, 255): transparent where pixel (0, 0) has it.
inline constexpr uint32_t kKeyColour = 0xFF00FF;

inline constexpr uint32_t rgb_of(uint32_t pixel) { return pixel & 0xFFFFFF; }
inline constexpr int red_of(uint32_t pixel) { return static_cast<int>((pixel >> 16) & 0xFF); }
inline constexpr int green_of(uint32_t pixel) { return static_cast<int>((pixel >> 8) & 0xFF); }
inline constexpr int blue_of(uint32_t pixel) { return static_cast<int>(pixel & 0xFF); }

// Weighted grey of a colour, 0 to 237: the weights add up to 930, so white
// does not reach 255.
inline constexpr int grey_of(int red, int green, int blue) { return (114 * red + 587 * green + 229 * blue) / 1000; }
inline constexpr int grey_of(uint32_t pixel) { return grey_of(red_of(pixel), green_of(pixel), blue_of(pixel)); }

// The two-bit grey value (0 darkest to 3 lightest) that a type-2 record
// stores: grey_of(pixel) >> 6, which is the weighted sum divided by 64,000.
// The sum is at most 237,150, so the value counts the thresholds 64,000,
// 128,000 and 192,000 that it reaches: no division, and a loop over many
// pixels can compare them all at once.
inline constexpr int grey_value(uint32_t pixel) {
  const int sum = 114 * red_of(pixel) + 587 * green_of(pixel) + 229 * blue_of(pixel);
  return (sum >= 64000) + (sum >= 128000) + (sum >= 192000);
}
static_assert(grey_value(0xFFFFFF) == grey_of(0xFFFFFF) >> 6 && grey_value(0x454545) == 1 && grey_value(0x444444) == 0);

// The level (0, 64, 128 or 192) the four-grey preview draws: 64 times the
// stored grey value.
inline constexpr int four_grey_level(uint32_t pixel) { return grey_of(pixel) & 0xC0; }

// The most pixels a picture may have: more than a device record can hold, at
// four pixels to a byte in the 1 MiB work buffer after the record header, so
// that a small file claiming a huge picture is never decoded.
inline constexpr int64_t kMaxPicturePixels = 4 * (1'048'576 - 12);

struct BmpSize {
  int width = 0;
  int height = 0;  // rows, whichever order they are stored in
};

// The size of the picture a whole BMP file (file header included) describes,
// read from its headers alone; nullopt when the headers describe no picture
// to decode: a size of 0 or above kMaxPicturePixels, or pixel data that the
// file does not hold in full (uncompressed rows cut short, a run-length
// stream shorter than its header says, a pixel offset past the end).
std::optional<BmpSize> read_bmp_size(std::string_view bmp_file);

// Makes a picture from the bytes of a whole BMP file (file header included);
// nullopt when read_bmp_size refuses the headers or the decoder refuses the
// data. The alpha byte of 32-bit files is ignored, as on a screen-compatible
// bitmap.
std::optional<Picture> decode_bmp(std::string_view bmp_file);

// The picture as the four-grey preview shows it: every pixel grey at its
// four_grey_level. The key colour gets no special treatment here. Works row
// by row in the picture's own memory when no one else shares it.
Picture four_grey_preview(Picture picture);

}  // namespace zadkit::imagelib

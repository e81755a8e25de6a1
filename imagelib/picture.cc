#include "imagelib/picture.h"

#include <QByteArrayView>

#include <new>

namespace zadkit::imagelib {
namespace {

// Sets the alpha byte of every pixel of an RGB32 image.
void make_opaque(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
}

}  // namespace

Picture Picture::from_pixels(int width, int height, const std::vector<uint32_t>& rgb) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | rgb[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
  return Picture(std::move(image));
}

std::vector<uint32_t> Picture::pixels() const {
  std::vector<uint32_t> pixels;
  pixels.reserve(static_cast<size_t>(width()) * static_cast<size_t>(height()));
  for (int y = 0; y < height(); ++y) pixels.insert(pixels.end(), row(y), row(y) + width());
  return pixels;
}

std::optional<Picture> decode_bmp(std::string_view bmp_file) {
  try {
    if (bmp_file.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    QImage image = QImage::fromData(QByteArrayView(bmp_file.data(), static_cast<qsizetype>(bmp_file.size())), "BMP");
    if (image.isNull()) return std::nullopt;
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) {
      // The colour bits stay as they are: the alpha byte is dropped, never
      // blended in, as on a screen-compatible bitmap.
      image.reinterpretAsFormat(QImage::Format_RGB32);
      make_opaque(image);
    } else if (image.format() != QImage::Format_RGB32) {
      image = image.convertToFormat(QImage::Format_RGB32);
      if (image.isNull()) return std::nullopt;
    }
    return Picture(std::move(image));
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

Picture four_grey_preview(const Picture& picture) {
  QImage grey(picture.width(), picture.height(), QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    const uint32_t* source = picture.row(y);
    auto* target = reinterpret_cast<uint32_t*>(grey.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const auto level = static_cast<uint32_t>(four_grey_level(source[x]));
      target[x] = 0xFF000000u | level << 16 | level << 8 | level;
    }
  }
  return Picture(std::move(grey));
}

}  // namespace zadkit::imagelib

#include "imagelib/picture.h"

#include <QByteArrayView>
#include <QImage>

#include <cstring>
#include <new>

namespace zadkit::imagelib {

std::optional<Picture> DecodeBmp(std::string_view bmp_file) {
  try {
    if (bmp_file.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    QImage image = QImage::fromData(QByteArrayView(bmp_file.data(), static_cast<qsizetype>(bmp_file.size())), "BMP");
    if (image.isNull()) return std::nullopt;
    // A bitmap with an alpha channel keeps its colour bits as they are: the
    // alpha byte is dropped, never blended in.
    if (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) {
      image.reinterpretAsFormat(QImage::Format_RGB32);
    } else if (image.format() != QImage::Format_RGB32) {
      image = image.convertToFormat(QImage::Format_RGB32);
      if (image.isNull()) return std::nullopt;
    }
    Picture picture;
    picture.width = image.width();
    picture.height = image.height();
    picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
      const auto* source = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
      uint32_t* target = picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width);
      for (int x = 0; x < picture.width; ++x) target[x] = source[x] | 0xFF000000u;
    }
    return picture;
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

Picture FourGreyPreview(const Picture& picture) {
  Picture grey = picture;
  for (uint32_t& pixel : grey.pixels) {
    auto level = static_cast<uint32_t>(FourGreyLevel(pixel));
    pixel = 0xFF000000u | level << 16 | level << 8 | level;
  }
  return grey;
}

Picture PreviewOf(const Picture& picture, int view_mode) {
  return view_mode == kViewFourGrey ? FourGreyPreview(picture) : picture;
}

}  // namespace zadkit::imagelib

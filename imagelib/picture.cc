#include "imagelib/picture.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstdlib>
#include <new>

#include "platform/byte_order.h"

namespace zadkit::imagelib {
namespace {

// Sets the alpha byte of every pixel of an RGB32 image.
void make_opaque(QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) row[x] |= 0xFF000000u;
  }
}

constexpr uint32_t kCoreHeaderSize = 12;  // the old header: 16-bit width and height, no compression
constexpr uint32_t kInfoHeaderSize = 40;
enum class Compression : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

Compression compression_of(std::string_view bmp) { return static_cast<Compression>(platform::read_le32(bmp, 30)); }

// Where the decoder starts reading pixels: at the pixel offset, or right
// after the colour table when the offset points before its end.
uint64_t pixel_start(std::string_view bmp, uint32_t info_size, int bits, Compression compression) {
  uint64_t table = 14 + uint64_t{info_size};
  if (info_size == kInfoHeaderSize && compression == Compression::kBitFields) table += 12;
  if (info_size == kInfoHeaderSize && compression == Compression::kAlphaBitFields) table += 16;
  if (bits <= 8) {
    const uint32_t used = info_size >= kInfoHeaderSize ? platform::read_le32(bmp, 46) : 0;
    const uint64_t colours = used != 0 ? used : uint64_t{1} << bits;
    table += colours * (info_size == kCoreHeaderSize ? 3 : 4);
  }
  return std::max<uint64_t>(platform::read_le32(bmp, 10), table);
}

// Index pixels of a run-length stream, one byte each, bottom row first as
// stored. Pixels that the stream skips (line ends, jumps, an early end, a
// stream that stops short) stay colour 0, so that nothing undefined is shown.
class RunLengthExpander {
 public:
  RunLengthExpander(int width, int height, bool four_bits)
      : width_(width), height_(height), four_bits_(four_bits),
        pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), '\0') {}

  std::string expand(std::string_view stream) {
    size_t at = 0;
    auto next = [&](uint8_t* byte) {
      if (at >= stream.size()) return false;
      *byte = static_cast<uint8_t>(stream[at++]);
      return true;
    };
    uint8_t count = 0, value = 0;
    while (y_ < height_ && next(&count) && next(&value)) {
      if (count > 0) {
        run(count, value);
      } else if (value == 0) {  // end of line
        x_ = 0;
        ++y_;
      } else if (value == 1) {  // end of picture
        break;
      } else if (value == 2) {  // jump right and up
        uint8_t dx = 0, dy = 0;
        if (!next(&dx) || !next(&dy)) break;
        x_ += dx;
        y_ += dy;
      } else {  // `value` pixels given one by one, padded to a 16-bit boundary
        const size_t bytes = four_bits_ ? (value + 1u) / 2 : value;
        if (bytes > stream.size() - at) break;
        for (int i = 0; i < value; ++i) {
          const auto byte = static_cast<uint8_t>(stream[at + (four_bits_ ? static_cast<size_t>(i / 2) : static_cast<size_t>(i))]);
          put(four_bits_ ? (i % 2 == 0 ? byte >> 4 : byte & 0x0F) : byte);
        }
        at += bytes + bytes % 2;
      }
    }
    return std::move(pixels_);
  }

 private:
  void run(int count, uint8_t value) {
    for (int i = 0; i < count; ++i) put(four_bits_ ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
  }
  void put(int index) {
    if (x_ < width_ && y_ < height_) {
      pixels_[static_cast<size_t>(y_) * static_cast<size_t>(width_) + static_cast<size_t>(x_)] = static_cast<char>(index);
    }
    ++x_;
  }

  int64_t x_ = 0, y_ = 0;
  int width_, height_;
  bool four_bits_;
  std::string pixels_;
};

// A run-length BMP rewritten as an uncompressed 8-bit BMP with the same
// colours, which the decoder then takes as it is.
std::string expand_run_length_bmp(std::string_view bmp, int width, int height) {
  const Compression compression = compression_of(bmp);
  const int bits = platform::read_le16(bmp, 28);
  const uint32_t used = platform::read_le32(bmp, 46);
  const uint64_t colours_given = std::min<uint64_t>(used != 0 ? used : uint64_t{1} << std::min(bits, 8), 256);
  const uint64_t colours = 256;  // indices past the file's colours show as black, whatever the decoder does
  const uint64_t table = 14 + uint64_t{platform::read_le32(bmp, 14)};
  const uint64_t start = pixel_start(bmp, platform::read_le32(bmp, 14), bits, compression);
  const uint32_t data_size = platform::read_le32(bmp, 34);
  const std::string_view stream = bmp.substr(start, data_size);
  std::string indices = RunLengthExpander(width, height, compression == Compression::kRle4).expand(stream);

  const size_t stride = (static_cast<size_t>(width) + 3) / 4 * 4;
  std::string out(14 + kInfoHeaderSize, '\0');
  out.replace(0, 2, "BM");
  out.replace(14, kInfoHeaderSize, bmp.substr(14, kInfoHeaderSize));
  platform::store_le32(out.data() + 10, static_cast<uint32_t>(14 + kInfoHeaderSize + 4 * colours));
  platform::store_le32(out.data() + 14, kInfoHeaderSize);
  platform::store_le16(out.data() + 28, 8);
  platform::store_le32(out.data() + 30, static_cast<uint32_t>(Compression::kRgb));
  platform::store_le32(out.data() + 34, static_cast<uint32_t>(stride * static_cast<size_t>(height)));
  platform::store_le32(out.data() + 46, static_cast<uint32_t>(colours));
  std::string palette(bmp.substr(table, 4 * colours_given));
  palette.resize(4 * colours, '\0');
  out += palette;
  for (int y = 0; y < height; ++y) {
    out.append(indices, static_cast<size_t>(y) * static_cast<size_t>(width), static_cast<size_t>(width));
    out.append(stride - static_cast<size_t>(width), '\0');
  }
  return out;
}

bool is_run_length(std::string_view bmp) {
  if (platform::read_le32(bmp, 14) < kInfoHeaderSize) return false;
  const Compression compression = compression_of(bmp);
  return compression == Compression::kRle8 || compression == Compression::kRle4;
}

}  // namespace

std::optional<BmpSize> read_bmp_size(std::string_view bmp) {
  if (bmp.size() < 18 || !bmp.starts_with("BM")) return std::nullopt;
  const uint32_t info_size = platform::read_le32(bmp, 14);
  if (info_size != kCoreHeaderSize && info_size < kInfoHeaderSize) return std::nullopt;
  if (14 + uint64_t{info_size} > bmp.size()) return std::nullopt;
  int64_t width = 0, height = 0;
  int bits = 0;
  Compression compression = Compression::kRgb;
  uint32_t data_size = 0;
  if (info_size == kCoreHeaderSize) {
    width = platform::read_le16(bmp, 18);
    height = platform::read_le16(bmp, 20);
    bits = platform::read_le16(bmp, 24);
  } else {
    width = static_cast<int32_t>(platform::read_le32(bmp, 18));
    height = std::abs(int64_t{static_cast<int32_t>(platform::read_le32(bmp, 22))});
    bits = platform::read_le16(bmp, 28);
    compression = compression_of(bmp);
    data_size = platform::read_le32(bmp, 34);
  }
  if (width <= 0 || height <= 0 || width * height > kMaxPicturePixels || bits > 32) return std::nullopt;
  const uint64_t start = pixel_start(bmp, info_size, bits, compression);
  uint64_t needed = 1;  // any picture has at least one byte of pixels
  if (compression == Compression::kRgb || compression == Compression::kBitFields || compression == Compression::kAlphaBitFields) {
    needed = static_cast<uint64_t>((width * bits + 31) / 32 * 4 * height);
  } else if (compression == Compression::kRle8 || compression == Compression::kRle4) {
    needed = std::max<uint64_t>(data_size, 1);
  }
  if (start > bmp.size() || needed > bmp.size() - start) return std::nullopt;
  return BmpSize{static_cast<int>(width), static_cast<int>(height)};
}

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
    const auto size = read_bmp_size(bmp_file);
    if (bmp_file.size() > static_cast<size_t>(INT32_MAX) || !size) return std::nullopt;
    // The decoder leaves the pixels that a run-length stream skips undefined:
    // those are expanded here, every pixel set.
    std::string expanded;
    if (is_run_length(bmp_file)) {
      expanded = expand_run_length_bmp(bmp_file, size->width, size->height);
      bmp_file = expanded;
    }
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

// four_grey_level without the division: the weighted sum compared with the
// sums where the levels begin (grey 64, 128 and 192 times 1000), which the
// compiler can do for many pixels at once.
constexpr uint32_t four_grey_pixel(uint32_t pixel) {
  const auto sum = static_cast<uint32_t>(114 * red_of(pixel) + 587 * green_of(pixel) + 229 * blue_of(pixel));
  const uint32_t level = 64u * ((sum >= 64000u) + (sum >= 128000u) + (sum >= 192000u));
  return 0xFF000000u | level << 16 | level << 8 | level;
}
static_assert(four_grey_pixel(0xFFFFFF) == 0xFFC0C0C0u && four_grey_pixel(0x00FF00) == 0xFF808080u);

Picture four_grey_preview(Picture picture) {
  const int width = picture.width();
  const int height = picture.height();
  for (int y = 0; y < height; ++y) {
    uint32_t* row = picture.mutable_row(y);
    for (int x = 0; x < width; ++x) row[x] = four_grey_pixel(row[x]);
  }
  return picture;
}

}  // namespace zadkit::imagelib

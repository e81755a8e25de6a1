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

// What the headers of a BMP file say, and where its colour table and pixel
// data lie.
struct BmpLayout {
  uint32_t info_size = 0;
  int64_t width = 0;
  int64_t height = 0;         // rows, whichever order they are stored in
  int64_t stored_height = 0;  // as the header gives it: negative for rows stored from the top
  int bits = 0;
  Compression compression = Compression::kRgb;
  uint32_t data_size = 0;     // run-length streams: the stream's length
  uint64_t table_start = 0;
  uint64_t entry_size = 4;    // bytes of one colour table entry
  uint64_t colours = 0;       // colour table entries there are (pictures of 8 bits or fewer)
  bool short_table = false;   // fewer entries than the header gives: the pixels start before its end
  uint64_t pixel_start = 0;
};

// The colour table of a picture of 8 bits or fewer holds the entries the
// header gives (all 2^bits when it gives 0). Some writers store fewer and
// put the pixels right after them: the table then ends at the pixel offset.
// A pixel offset at or before the table's start is no such place; the
// pixels are then taken right after the whole table.
void place_table_and_pixels(std::string_view bmp, BmpLayout& layout) {
  layout.table_start = 14 + uint64_t{layout.info_size};
  if (layout.info_size == kInfoHeaderSize && layout.compression == Compression::kBitFields) layout.table_start += 12;
  if (layout.info_size == kInfoHeaderSize && layout.compression == Compression::kAlphaBitFields) {
    layout.table_start += 16;
  }
  layout.entry_size = layout.info_size == kCoreHeaderSize ? 3 : 4;
  const uint64_t offset = platform::read_le32(bmp, 10);
  if (layout.bits > 8) {
    layout.pixel_start = std::max(offset, layout.table_start);
    return;
  }
  const uint32_t used = layout.info_size >= kInfoHeaderSize ? platform::read_le32(bmp, 46) : 0;
  const uint64_t declared = used != 0 ? used : uint64_t{1} << layout.bits;
  const uint64_t declared_end = layout.table_start + declared * layout.entry_size;
  if (offset > layout.table_start && offset < declared_end) {
    layout.colours = (offset - layout.table_start) / layout.entry_size;
    layout.short_table = true;
    layout.pixel_start = offset;
  } else {
    layout.colours = declared;
    layout.pixel_start = std::max(offset, declared_end);
  }
}

// The layout of a whole BMP file; nullopt when its headers describe no
// picture to decode (see read_bmp_size).
std::optional<BmpLayout> read_layout(std::string_view bmp) {
  if (bmp.size() < 18 || !bmp.starts_with("BM")) return std::nullopt;
  BmpLayout layout;
  layout.info_size = platform::read_le32(bmp, 14);
  if (layout.info_size != kCoreHeaderSize && layout.info_size < kInfoHeaderSize) return std::nullopt;
  if (14 + uint64_t{layout.info_size} > bmp.size()) return std::nullopt;
  if (layout.info_size == kCoreHeaderSize) {
    layout.width = platform::read_le16(bmp, 18);
    layout.stored_height = platform::read_le16(bmp, 20);
    layout.bits = platform::read_le16(bmp, 24);
  } else {
    layout.width = static_cast<int32_t>(platform::read_le32(bmp, 18));
    layout.stored_height = static_cast<int32_t>(platform::read_le32(bmp, 22));
    layout.bits = platform::read_le16(bmp, 28);
    layout.compression = compression_of(bmp);
    layout.data_size = platform::read_le32(bmp, 34);
  }
  layout.height = std::abs(layout.stored_height);
  if (layout.width <= 0 || layout.height <= 0 || layout.width * layout.height > kMaxPicturePixels ||
      layout.bits > 32) {
    return std::nullopt;
  }
  place_table_and_pixels(bmp, layout);
  uint64_t needed = 1;  // any picture has at least one byte of pixels
  const Compression compression = layout.compression;
  if (compression == Compression::kRgb || compression == Compression::kBitFields ||
      compression == Compression::kAlphaBitFields) {
    needed = static_cast<uint64_t>((layout.width * layout.bits + 31) / 32 * 4 * layout.height);
  } else if (compression == Compression::kRle8 || compression == Compression::kRle4) {
    needed = std::max<uint64_t>(layout.data_size, 1);
  }
  if (layout.pixel_start > bmp.size() || needed > bmp.size() - layout.pixel_start) return std::nullopt;
  return layout;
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

// The headers of a new BMP file of `layout`'s size with a 40-byte header,
// `bits` per pixel, `colours` table entries after it and the rows in the
// same order.
std::string bmp_headers(const BmpLayout& layout, int bits, uint32_t colours, size_t pixel_bytes) {
  std::string out(14 + kInfoHeaderSize, '\0');
  out.replace(0, 2, "BM");
  const auto pixel_start = static_cast<uint32_t>(14 + kInfoHeaderSize + 4 * colours);
  platform::store_le32(out.data() + 2, static_cast<uint32_t>(pixel_start + pixel_bytes));
  platform::store_le32(out.data() + 10, pixel_start);
  platform::store_le32(out.data() + 14, kInfoHeaderSize);
  platform::store_le32(out.data() + 18, static_cast<uint32_t>(layout.width));
  platform::store_le32(out.data() + 22, static_cast<uint32_t>(static_cast<int32_t>(layout.stored_height)));
  platform::store_le16(out.data() + 26, 1);
  platform::store_le16(out.data() + 28, static_cast<uint16_t>(bits));
  platform::store_le32(out.data() + 30, static_cast<uint32_t>(Compression::kRgb));
  platform::store_le32(out.data() + 34, static_cast<uint32_t>(pixel_bytes));
  platform::store_le32(out.data() + 46, colours);
  return out;
}

// An uncompressed 8-bit BMP of the colour table the file holds and of colour
// indices, one byte each, rows in the order stored. The table has all 256
// entries: indices past the file's colours show as black, whatever the
// decoder would do with them.
std::string indexed_bmp(std::string_view bmp, const BmpLayout& layout, const std::string& indices) {
  constexpr uint32_t kColours = 256;
  const auto width = static_cast<size_t>(layout.width);
  const size_t stride = (width + 3) / 4 * 4;
  std::string out = bmp_headers(layout, 8, kColours, stride * static_cast<size_t>(layout.height));
  std::string palette(4 * kColours, '\0');
  const uint64_t given = std::min<uint64_t>(layout.colours, kColours);
  for (uint64_t i = 0; i < given; ++i) {
    const uint64_t at = layout.table_start + i * layout.entry_size;
    if (at + 3 > bmp.size()) break;
    palette.replace(4 * i, 3, bmp.substr(at, 3));  // blue, green, red
  }
  out += palette;
  for (int64_t y = 0; y < layout.height; ++y) {
    out.append(indices, static_cast<size_t>(y) * width, width);
    out.append(stride - width, '\0');
  }
  return out;
}

// The colour indices of an uncompressed picture of 8 bits or fewer, one byte
// each, rows in the order stored; the leftmost pixel of a byte is in its top
// bits.
std::string unpacked_indices(std::string_view bmp, const BmpLayout& layout) {
  const auto width = static_cast<size_t>(layout.width);
  const size_t stride = (width * static_cast<size_t>(layout.bits) + 31) / 32 * 4;
  const size_t per_byte = 8 / static_cast<size_t>(layout.bits);
  const unsigned mask = (1u << layout.bits) - 1;
  std::string indices(width * static_cast<size_t>(layout.height), '\0');
  for (size_t y = 0; y < static_cast<size_t>(layout.height); ++y) {
    const size_t row = layout.pixel_start + y * stride;
    for (size_t x = 0; x < width; ++x) {
      const auto shift = static_cast<unsigned>(8 - layout.bits * static_cast<int>(x % per_byte + 1));
      indices[y * width + x] = static_cast<char>((platform::byte_at(bmp, row + x / per_byte) >> shift) & mask);
    }
  }
  return indices;
}

// A run-length BMP rewritten as an uncompressed 8-bit BMP with the same
// colours, every pixel set.
std::string expand_run_length_bmp(std::string_view bmp, const BmpLayout& layout) {
  const std::string_view stream = bmp.substr(layout.pixel_start, layout.data_size);
  RunLengthExpander expander(static_cast<int>(layout.width), static_cast<int>(layout.height),
                             layout.compression == Compression::kRle4);
  return indexed_bmp(bmp, layout, expander.expand(stream));
}

// One colour channel of a 16-bit pixel: its bits under `mask`, stretched over
// 0 to 255 so that the largest value is full (31 and 63 become 255), where a
// shift alone would leave white at 248.
class Channel {
 public:
  explicit Channel(uint32_t mask) : mask_(mask) {
    if (mask == 0) return;
    while (((mask >> shift_) & 1u) == 0) ++shift_;
    max_ = mask >> shift_;
  }
  uint32_t of(uint32_t pixel) const {
    if (max_ == 0) return 0;
    return static_cast<uint32_t>((uint64_t{(pixel & mask_) >> shift_} * 255 + max_ / 2) / max_);
  }

 private:
  uint32_t mask_;
  unsigned shift_ = 0;
  uint32_t max_ = 0;
};

// A 16-bit BMP rewritten as an uncompressed 32-bit one, each channel
// stretched to the full range. Without bit fields the pixels are 5-5-5.
std::string expand_16_bit_bmp(std::string_view bmp, const BmpLayout& layout) {
  // The masks follow a 40-byte header or lie inside a longer one.
  const bool fields = layout.compression != Compression::kRgb && bmp.size() >= 66;
  const Channel red(fields ? platform::read_le32(bmp, 54) : 0x7C00);
  const Channel green(fields ? platform::read_le32(bmp, 58) : 0x03E0);
  const Channel blue(fields ? platform::read_le32(bmp, 62) : 0x001F);
  const auto width = static_cast<size_t>(layout.width);
  const auto height = static_cast<size_t>(layout.height);
  const size_t stride = (width * 2 + 3) / 4 * 4;
  std::string out = bmp_headers(layout, 32, 0, 4 * width * height);
  out.reserve(out.size() + 4 * width * height);
  for (size_t y = 0; y < height; ++y) {
    const size_t row = layout.pixel_start + y * stride;
    for (size_t x = 0; x < width; ++x) {
      const uint32_t pixel = platform::read_le16(bmp, row + 2 * x);
      const char bgr0[4] = {static_cast<char>(blue.of(pixel)), static_cast<char>(green.of(pixel)),
                            static_cast<char>(red.of(pixel)), '\0'};
      out.append(bgr0, 4);
    }
  }
  return out;
}

// The file rewritten into a form the decoder reads as the picture it is;
// empty when the decoder takes the file as it stands.
std::string rewritten_for_decoder(std::string_view bmp, const BmpLayout& layout) {
  const Compression compression = layout.compression;
  // The decoder leaves the pixels that a run-length stream skips undefined.
  if (compression == Compression::kRle8 || compression == Compression::kRle4) {
    return expand_run_length_bmp(bmp, layout);
  }
  if (compression != Compression::kRgb && compression != Compression::kBitFields &&
      compression != Compression::kAlphaBitFields) {
    return {};
  }
  // The decoder would read a whole table and take pixels as colours.
  if (layout.short_table && compression == Compression::kRgb && layout.bits > 0 && 8 % layout.bits == 0) {
    return indexed_bmp(bmp, layout, unpacked_indices(bmp, layout));
  }
  // The decoder stretches 16-bit channels by shifting alone.
  if (layout.bits == 16) return expand_16_bit_bmp(bmp, layout);
  return {};
}

}  // namespace

std::optional<BmpSize> read_bmp_size(std::string_view bmp) {
  const auto layout = read_layout(bmp);
  if (!layout) return std::nullopt;
  return BmpSize{static_cast<int>(layout->width), static_cast<int>(layout->height)};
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
    const auto layout = read_layout(bmp_file);
    if (bmp_file.size() > static_cast<size_t>(INT32_MAX) || !layout) return std::nullopt;
    const std::string rewritten = rewritten_for_decoder(bmp_file, *layout);
    if (!rewritten.empty()) bmp_file = rewritten;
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

// A pixel of the preview: grey at its four_grey_level, 64 times its grey
// value, which needs no division, so the compiler can do many pixels at once.
constexpr uint32_t four_grey_pixel(uint32_t pixel) {
  const auto level = 64u * static_cast<uint32_t>(grey_value(pixel));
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

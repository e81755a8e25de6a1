#include "imagelib/tile_encoder.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_order.h"

namespace zadkit::imagelib {
namespace {

struct TileLayout {
  int64_t width = 0;
  int64_t height = 0;
  int64_t count = 0;
  int64_t per_row = 0;  // tiles side by side in one tile row
};

TileLayout layout_for(const Picture& picture, int32_t split_height, int32_t split_width) {
  TileLayout tiles;
  if (split_height != 0 && split_width != 0) {
    tiles.width = split_width;
    tiles.height = split_height;
    if (tiles.width > 0 && tiles.height > 0) {
      tiles.per_row = picture.width() / tiles.width;
      tiles.count = (picture.height() / tiles.height) * tiles.per_row;
    }
  } else {
    tiles.width = picture.width();
    tiles.height = picture.height();
    tiles.per_row = 1;
    tiles.count = 1;
  }
  return tiles;
}

int64_t row_bytes_of(int64_t tile_width) { return (tile_width + 3) / 4; }

void put_le16(uint8_t* at, int64_t value) {
  platform::store_le16(reinterpret_cast<char*>(at), static_cast<uint16_t>(value & 0xFFFF));
}

// Pixels in a byte of a type-2 plane; the leftmost sits in its top two bits.
constexpr int64_t kPixelsPerByte = 4;
// What a key-colour pixel of a masked picture counts as in a row of grey
// values: its image bits (the low two) are 0, and bit 2 marks it for the
// mask plane.
constexpr uint8_t kKeyPixel = 4;

// Four bit pairs, one in the low bits of each byte of `pairs` (the first
// pixel in the lowest byte), packed into one plane byte, the first pixel in
// its top two bits: the multiplication moves pair i to bits 30 - 2i, and
// nothing else it adds reaches bit 24.
constexpr uint8_t pack_pairs(uint32_t pairs) { return static_cast<uint8_t>((pairs * 0x40100401u) >> 24); }
static_assert(pack_pairs(0x00010203u) == 0xE4 && pack_pairs(0x03030303u) == 0xFF && pack_pairs(0x03000000u) == 0x03);

// Four grey values in one number, the first in the lowest byte.
uint32_t four_values(const uint8_t* values) {
  return values[0] | uint32_t{values[1]} << 8 | uint32_t{values[2]} << 16 | uint32_t{values[3]} << 24;
}

// One row of a tile: its grey values first (a loop the compiler does for
// many pixels at once), then four of them to a byte of the image plane and,
// for a masked picture, of the mask plane. `values` has room for the row
// rounded up to whole bytes; the values past the row's end are 0, and so are
// their bits.
void encode_grey_row(const uint32_t* source, int64_t width, bool masked, uint8_t* values, uint8_t* image_row,
                     uint8_t* mask_row) {
  for (int64_t x = 0; x < width; ++x) {
    const uint32_t pixel = source[x];
    const auto grey = static_cast<uint8_t>(grey_value(pixel));
    values[x] = masked && rgb_of(pixel) == kKeyColour ? kKeyPixel : grey;
  }
  const int64_t row_bytes = row_bytes_of(width);
  for (int64_t b = 0; b < row_bytes; ++b) {
    image_row[b] = pack_pairs(four_values(values + kPixelsPerByte * b) & 0x03030303u);
  }
  if (!masked) return;
  for (int64_t b = 0; b < row_bytes; ++b) {
    mask_row[b] = pack_pairs((four_values(values + kPixelsPerByte * b) >> 2 & 0x01010101u) * 3);
  }
}

// Type 2: per tile its mask plane (masked pictures only), then its image
// plane.
void encode_grey(const Picture& picture, const TileLayout& tiles, bool masked, uint8_t* data) {
  const int64_t row_bytes = row_bytes_of(tiles.width);
  const int64_t plane = row_bytes * tiles.height;
  std::vector<uint8_t> values(static_cast<size_t>(row_bytes * kPixelsPerByte), 0);
  for (int64_t t = 0; t < tiles.count; ++t) {
    uint8_t* mask_plane = data;
    uint8_t* image_plane = masked ? data + plane : data;
    const int64_t x0 = (t % tiles.per_row) * tiles.width;
    const int64_t y0 = (t / tiles.per_row) * tiles.height;
    for (int64_t y = 0; y < tiles.height; ++y) {
      encode_grey_row(picture.row(static_cast<int>(y0 + y)) + x0, tiles.width, masked, values.data(),
                      image_plane + y * row_bytes, mask_plane + y * row_bytes);
    }
    data += masked ? 2 * plane : plane;
  }
}

// One row of a tile as RGB565 words, little-endian.
void encode_colour_row(const uint32_t* source, int64_t width, uint8_t* out) {
  for (int64_t x = 0; x < width; ++x) {
    const uint32_t pixel = source[x];
    const uint32_t word = (pixel >> 8 & 0xF800u) | (pixel >> 5 & 0x07E0u) | (pixel >> 3 & 0x001Fu);
    out[2 * x] = static_cast<uint8_t>(word & 0xFF);
    out[2 * x + 1] = static_cast<uint8_t>(word >> 8);
  }
}

// Type 16: every pixel's RGB565 word, tile by tile, row by row.
void encode_colour(const Picture& picture, const TileLayout& tiles, uint8_t* data) {
  for (int64_t t = 0; t < tiles.count; ++t) {
    const int64_t x0 = (t % tiles.per_row) * tiles.width;
    const int64_t y0 = (t / tiles.per_row) * tiles.height;
    for (int64_t y = 0; y < tiles.height; ++y, data += 2 * tiles.width) {
      encode_colour_row(picture.row(static_cast<int>(y0 + y)) + x0, tiles.width, data);
    }
  }
}

}  // namespace

EncodeResult encode_image(const Picture& picture, std::vector<uint8_t>& buffer, int32_t split_height,
                          int32_t split_width, RecordType type) {
  const TileLayout tiles = layout_for(picture, split_height, split_width);
  if (tiles.width < 0 || tiles.height < 0) return {EncodeResult::Outcome::kNegativeTileSize};
  if (tiles.width > 0xFFFF || tiles.height > 0xFFFF || tiles.count > 0xFFFF) {
    return {EncodeResult::Outcome::kTooLargeFor16Bits};
  }
  const bool masked = picture.width() > 0 && picture.height() > 0 && rgb_of(picture.pixel(0, 0)) == kKeyColour;
  const bool known_type = type == RecordType::kGrey2 || type == RecordType::kColour16;
  const int64_t pixels = tiles.width * tiles.height * tiles.count;
  int64_t data_length = 0;
  if (type == RecordType::kGrey2) {
    data_length = (masked ? 2 : 1) * row_bytes_of(tiles.width) * tiles.height * tiles.count;
  } else if (type == RecordType::kColour16) {
    data_length = 2 * pixels;
  }
  const int64_t pad = data_length % 2;
  const int64_t length = static_cast<int64_t>(kRecordHeaderSize) + data_length + pad;
  if (length > static_cast<int64_t>(kWorkBufferSize)) return {EncodeResult::Outcome::kTooLargeForBuffer};

  if (buffer.size() < kWorkBufferSize) buffer.resize(kWorkBufferSize);
  uint8_t* record = buffer.data();
  // The encoders write every byte of the data; the header's zero fields and
  // the pad byte are all that is left to clear.
  std::memset(record, 0, kRecordHeaderSize);
  if (pad != 0) record[length - 1] = 0;
  put_le16(record, tiles.width);
  put_le16(record + 2, tiles.height);
  record[5] = masked ? 1 : 0;
  put_le16(record + 6, tiles.count);
  // Any other type gets the header alone and the length 0.
  if (!known_type) return {};
  if (type == RecordType::kGrey2) {
    encode_grey(picture, tiles, masked, record + kRecordHeaderSize);
  } else {
    encode_colour(picture, tiles, record + kRecordHeaderSize);
  }
  return {EncodeResult::Outcome::kEncoded, static_cast<uint32_t>(length)};
}

}  // namespace zadkit::imagelib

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

// Type 2: per tile its mask plane (masked pictures only), then its image
// plane; the leftmost pixel of a byte sits in its top two bits.
void encode_grey(const Picture& picture, const TileLayout& tiles, bool masked, uint8_t* data) {
  const int64_t row_bytes = row_bytes_of(tiles.width);
  const int64_t plane = row_bytes * tiles.height;
  for (int64_t t = 0; t < tiles.count; ++t) {
    uint8_t* mask_plane = data;
    uint8_t* image_plane = masked ? data + plane : data;
    const int64_t x0 = (t % tiles.per_row) * tiles.width;
    const int64_t y0 = (t / tiles.per_row) * tiles.height;
    for (int64_t y = 0; y < tiles.height; ++y) {
      const uint32_t* source = picture.row(static_cast<int>(y0 + y)) + x0;
      uint8_t* mask_row = mask_plane + y * row_bytes;
      uint8_t* image_row = image_plane + y * row_bytes;
      for (int64_t x = 0; x < tiles.width; ++x) {
        const uint32_t pixel = source[x];
        const int shift = 6 - 2 * static_cast<int>(x % 4);
        if (masked && rgb_of(pixel) == kKeyColour) {
          mask_row[x / 4] = static_cast<uint8_t>(mask_row[x / 4] | (3 << shift));
        } else {
          image_row[x / 4] = static_cast<uint8_t>(image_row[x / 4] | (grey_value(pixel) << shift));
        }
      }
    }
    data += masked ? 2 * plane : plane;
  }
}

// Type 16: every pixel's RGB565 word, tile by tile, row by row.
void encode_colour(const Picture& picture, const TileLayout& tiles, uint8_t* data) {
  for (int64_t t = 0; t < tiles.count; ++t) {
    const int64_t x0 = (t % tiles.per_row) * tiles.width;
    const int64_t y0 = (t / tiles.per_row) * tiles.height;
    for (int64_t y = 0; y < tiles.height; ++y) {
      const uint32_t* source = picture.row(static_cast<int>(y0 + y)) + x0;
      for (int64_t x = 0; x < tiles.width; ++x) {
        const uint32_t pixel = source[x];
        const uint32_t word = (static_cast<uint32_t>(red_of(pixel)) >> 3) << 11 |
                              (static_cast<uint32_t>(green_of(pixel)) >> 2) << 5 |
                              (static_cast<uint32_t>(blue_of(pixel)) >> 3);
        put_le16(data, word);
        data += 2;
      }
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
  std::memset(record, 0, static_cast<size_t>(length));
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

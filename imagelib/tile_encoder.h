#pragma once
// The image record of a device image library: a 12-byte header and the
// picture cut into tiles, as four grey levels with an optional transparency
// mask (type 2) or as RGB565 colour (type 16).
#include <cstdint>
#include <vector>

#include "imagelib/picture.h"

namespace zadkit::imagelib {

enum class RecordType : int {
  kGrey2 = 2,      // 2 bits per pixel, mask plane when pixel (0, 0) has the key colour
  kColour16 = 16,  // RGB565, one little-endian u16 per pixel
};

// Every record is encoded into one work buffer of this size; a record that
// would not fit is refused.
inline constexpr size_t kWorkBufferSize = 1'048'576;
inline constexpr size_t kRecordHeaderSize = 12;
static_assert(kMaxPicturePixels == 4 * static_cast<int64_t>(kWorkBufferSize - kRecordHeaderSize),
              "the largest picture is the most pixels a record holds");

struct EncodeResult {
  enum class Outcome {
    kEncoded,
    kNegativeTileSize,   // a tile height or width below 0
    kTooLargeFor16Bits,  // the tile width, height or count does not fit its 16-bit field
    kTooLargeForBuffer,  // the record would not fit the work buffer
  };
  Outcome outcome = Outcome::kEncoded;
  uint32_t length = 0;  // L, the record's length in the buffer; 0 unless encoded
};

// Encodes `picture` as an image record into the start of `buffer` (resized to
// kWorkBufferSize when smaller). Tiles are split_height x split_width pixels
// when both are non-zero, else the whole picture is one tile. A record whose
// tile width, height or count does not fit 16 bits, whose tile size is
// negative or that exceeds the work buffer is refused with nothing written. A
// type other than kGrey2 and kColour16 writes the header alone and gives the
// length 0.
EncodeResult encode_image(const Picture& picture, std::vector<uint8_t>& buffer, int32_t split_height,
                          int32_t split_width, RecordType type);

}  // namespace zadkit::imagelib

#pragma once
// Conversion of image resources (kinds 7 to 11) and effect resources (kind 5)
// into expanded 2-bit planes.
//
// An image resource starts with six header bytes: byte 0, byte 1, width,
// height, frames, mode (1: one bit per pixel, 2: two bits per pixel), then its
// rows frame after frame. Converted, the header keeps its bytes except mode,
// which becomes mode + 2, and every source bit becomes a pair of equal bits:
// 11 for a set bit and 00 for a clear one, or the reverse in the inverted
// polarity. A one-bit image gives one plane per frame, a two-bit image two
// (the plane of the high bits, then the plane of the low bits); a plane is
// `height` rows of ceil(width / 4) bytes.
//
// An effect resource is six header bytes (byte 2: record count, byte 3: image
// count), 5 bytes per record, then its images without lengths; converted, the
// header and records stay and each image is converted in turn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zadkit::libconvert {

enum class Polarity { kNormal, kInverted };

// A 16-bit length prefix bounds every record of the linear layout.
inline constexpr std::uint32_t kMaxRecordLength = 0xFFFF;

// A read position in bytes held in memory; every read is checked against the end.
struct InputCursor {
  std::string_view bytes;
  std::size_t position = 0;
  std::size_t remaining() const { return position < bytes.size() ? bytes.size() - position : 0; }
};

struct Converted {
  enum class Outcome {
    kConverted,
    kPastEnd,  // the resource runs past the end of the input
    kTooLong,  // the converted record would be longer than 65,535 bytes
  };
  Outcome outcome = Outcome::kConverted;
  std::uint32_t length = 0;  // converted length, without the prefix
  std::string error;         // GBK detail, when not converted
  bool ok() const { return outcome == Outcome::kConverted; }
};

// The converted length of an image from its header: 6 + ceil(width / 4) *
// height * frames, twice the planes for mode 2, and 6 for any other mode.
std::uint32_t converted_image_length(std::uint8_t width, std::uint8_t height, std::uint8_t frames, std::uint8_t mode);

// Converts one image resource from the input's position, appending it to
// `output`, with its converted length as a u16 prefix when `write_prefix` is
// set. A mode other than 1 and 2 is converted as its six header bytes alone:
// no pixel byte is read, and its converted length is 6. Fails (GBK text) when
// the image runs past the end of the input, or when a prefixed image would be
// longer than 65,535 bytes. The input is left behind the image's last byte.
// With `output` null the image is only checked and measured, the same way.
Converted convert_image(InputCursor& input, std::string* output, bool write_prefix, Polarity polarity);

// Converts one effect resource from the input's position into a prefixed
// record appended to `output`: u16 length, then the header, the records and
// the converted images. Fails when it runs past the end of the input or would
// be longer than 65,535 bytes; `output` then holds a part of the record. With
// `output` null the effect is only checked and measured.
Converted convert_compound(InputCursor& input, std::string* output, Polarity polarity);

}  // namespace zadkit::libconvert

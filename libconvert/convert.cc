#include "libconvert/convert.h"

#include <array>
#include <cstring>

#include "platform/byte_order.h"
#include "platform/codec.h"

namespace zadkit::libconvert {

namespace {

constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEffectRecordSize = 5;

// Doubles each of the four bits of `nibble`: bit 3 -> bits 7-6, ..., bit 0 -> bits 1-0.
constexpr std::uint8_t expand_nibble(unsigned nibble) {
  unsigned out = 0;
  for (unsigned bit = 0; bit < 4; ++bit) {
    if (nibble & (1u << bit)) out |= 3u << (2 * bit);
  }
  return static_cast<std::uint8_t>(out);
}

// Per source byte of a one-bit image, the two output bytes it gives: the
// expansion of its upper half, then of its lower half.
using BytePairs = std::array<std::array<char, 2>, 256>;

constexpr BytePairs make_pairs(Polarity polarity) {
  const unsigned flip = polarity == Polarity::kInverted ? 0xFF : 0x00;
  BytePairs pairs{};
  for (unsigned s = 0; s < 256; ++s) {
    pairs[s][0] = static_cast<char>(expand_nibble(s >> 4) ^ flip);
    pairs[s][1] = static_cast<char>(expand_nibble(s & 0x0F) ^ flip);
  }
  return pairs;
}

constexpr BytePairs kNormalPairs = make_pairs(Polarity::kNormal);
constexpr BytePairs kInvertedPairs = make_pairs(Polarity::kInverted);

std::size_t ceil_div(std::size_t value, std::size_t divisor) { return (value + divisor - 1) / divisor; }

using platform::byte_at;

// One-bit rows: each source byte gives two output bytes, but the last byte
// of a row gives one when the output row has an odd length.
void expand_one_bit(const unsigned char* in, std::size_t rows, std::size_t in_row, std::size_t out_row,
                    const BytePairs& pairs, char* out) {
  const std::size_t whole = out_row % 2 == 1 ? in_row - 1 : in_row;  // source bytes that give two
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t k = 0; k < whole; ++k, out += 2) std::memcpy(out, pairs[*in++].data(), 2);
    if (whole < in_row) *out++ = pairs[*in++][0];
  }
}

// A two-bit source byte splits into the bits of its pixels' high bits (7, 5,
// 3, 1) and of their low bits (6, 4, 2, 0); each bit is doubled in place, so
// that a bit and its neighbour both take its value. Eight bytes at a time.
constexpr std::uint64_t kHighBits = 0xAAAAAAAAAAAAAAAAull;
constexpr std::uint64_t kLowBits = 0x5555555555555555ull;
constexpr std::uint64_t high_plane_bytes(std::uint64_t s) { return (s & kHighBits) | (s & kHighBits) >> 1; }
constexpr std::uint64_t low_plane_bytes(std::uint64_t s) { return (s & kLowBits) | (s & kLowBits) << 1; }
static_assert(high_plane_bytes(0x1B) == 0x0F && low_plane_bytes(0x1B) == 0x33);
static_assert(high_plane_bytes(0xE4) == 0xF0 && low_plane_bytes(0xE4) == 0xCC);

// Two-bit frames: each source byte (but a row's last when the output row has
// an odd length, which holds no pixel) gives one byte of the high-bit plane
// and one of the low-bit plane; per frame the high plane comes first.
void expand_two_bit(const unsigned char* in, std::size_t frames, std::size_t height, std::size_t in_row,
                    std::size_t out_row, Polarity polarity, char* out) {
  const std::uint64_t flip = polarity == Polarity::kInverted ? ~std::uint64_t{0} : 0;
  const std::size_t plane = out_row * height;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    char* high = out + 2 * plane * frame;
    char* low = high + plane;
    for (std::size_t row = 0; row < height; ++row, in += in_row, high += out_row, low += out_row) {
      std::size_t k = 0;
      for (; k + 8 <= out_row; k += 8) {
        std::uint64_t s;
        std::memcpy(&s, in + k, 8);
        const std::uint64_t high_bytes = high_plane_bytes(s) ^ flip, low_bytes = low_plane_bytes(s) ^ flip;
        std::memcpy(high + k, &high_bytes, 8);
        std::memcpy(low + k, &low_bytes, 8);
      }
      for (; k < out_row; ++k) {
        high[k] = static_cast<char>(high_plane_bytes(in[k]) ^ flip);
        low[k] = static_cast<char>(low_plane_bytes(in[k]) ^ flip);
      }
    }
  }
}

std::string past_end_text(std::string_view what, std::size_t needed, std::size_t remaining) {
  return std::string(what) + platform::gbk("超出文件末尾 (需要 ") + std::to_string(needed) +
         platform::gbk(" 字节,只剩 ") + std::to_string(remaining) + platform::gbk(" 字节)");
}

std::string too_long_text(std::uint32_t length) {
  return platform::gbk("转换后长 ") + std::to_string(length) + platform::gbk(" 字节,超过 65535 字节");
}

Converted refused(Converted::Outcome outcome, std::string error) {
  Converted result;
  result.outcome = outcome;
  result.error = std::move(error);
  return result;
}

}  // namespace

std::uint32_t converted_image_length(std::uint8_t width, std::uint8_t height, std::uint8_t frames, std::uint8_t mode) {
  if (mode != 1 && mode != 2) return kHeaderSize;
  const std::size_t planes = mode;  // one plane per frame for mode 1, two for mode 2
  return static_cast<std::uint32_t>(kHeaderSize + planes * ceil_div(width, 4) * height * frames);
}

Converted convert_image(InputCursor& input, std::string* output, bool write_prefix, Polarity polarity) {
  Converted result;
  if (input.remaining() < kHeaderSize) {
    return refused(Converted::Outcome::kPastEnd, past_end_text(platform::gbk("图像头部"), kHeaderSize, input.remaining()));
  }
  const std::string_view header = input.bytes.substr(input.position, kHeaderSize);
  const std::uint8_t width = byte_at(header, 2), height = byte_at(header, 3), frames = byte_at(header, 4),
                     mode = byte_at(header, 5);
  const bool has_pixels = mode == 1 || mode == 2;
  const std::size_t in_row = has_pixels ? mode * ceil_div(width, 8) : 0;
  const std::size_t out_row = ceil_div(width, 4);
  const std::size_t pixel_bytes = in_row * height * frames;
  if (input.remaining() - kHeaderSize < pixel_bytes) {
    return refused(Converted::Outcome::kPastEnd,
                   past_end_text(platform::gbk("图像像素数据"), pixel_bytes, input.remaining() - kHeaderSize));
  }
  result.length = converted_image_length(width, height, frames, mode);
  if (write_prefix) {
    if (result.length > kMaxRecordLength) {
      return refused(Converted::Outcome::kTooLong, platform::gbk("图像") + too_long_text(result.length));
    }
    if (output) platform::append_le16(*output, static_cast<std::uint16_t>(result.length));
  }
  input.position += kHeaderSize;
  if (!output) {
    input.position += pixel_bytes;
    return result;
  }
  output->append(header.substr(0, 5));
  output->push_back(static_cast<char>((mode + 2) & 0xFF));
  if (!has_pixels) return result;

  const std::size_t at = output->size();
  output->resize(at + (result.length - kHeaderSize));
  const auto* in = reinterpret_cast<const unsigned char*>(input.bytes.data() + input.position);
  if (mode == 1) {
    expand_one_bit(in, std::size_t{height} * frames, in_row, out_row,
                   polarity == Polarity::kInverted ? kInvertedPairs : kNormalPairs, output->data() + at);
  } else {
    expand_two_bit(in, frames, height, in_row, out_row, polarity, output->data() + at);
  }
  input.position += pixel_bytes;
  return result;
}

Converted convert_compound(InputCursor& input, std::string* output, Polarity polarity) {
  Converted result;
  if (input.remaining() < kHeaderSize) {
    return refused(Converted::Outcome::kPastEnd,
                   past_end_text(platform::gbk("特效资源头部"), kHeaderSize, input.remaining()));
  }
  const std::size_t record_offset = output ? output->size() : 0;
  if (output) platform::append_le16(*output, 0);  // the length is written when it is known
  const std::uint8_t records = byte_at(input.bytes, input.position + 2);
  const std::uint8_t images = byte_at(input.bytes, input.position + 3);
  const std::size_t record_bytes = kEffectRecordSize * records;
  if (input.remaining() - kHeaderSize < record_bytes) {
    return refused(Converted::Outcome::kPastEnd,
                   past_end_text(platform::gbk("特效资源记录"), record_bytes, input.remaining() - kHeaderSize));
  }
  if (output) output->append(input.bytes.substr(input.position, kHeaderSize + record_bytes));
  input.position += kHeaderSize + record_bytes;
  std::uint32_t length = static_cast<std::uint32_t>(kHeaderSize + record_bytes);
  for (unsigned image = 0; image < images; ++image) {
    Converted converted = convert_image(input, output, false, polarity);
    if (!converted.ok()) {
      return refused(converted.outcome, platform::gbk("特效资源的第 ") + std::to_string(image) +
                                            platform::gbk(" 个图像: ") + converted.error);
    }
    length += converted.length;
    if (length > kMaxRecordLength) {
      return refused(Converted::Outcome::kTooLong, platform::gbk("特效资源") + too_long_text(length));
    }
  }
  if (output) {
    platform::store_le16(output->data() + record_offset, static_cast<std::uint16_t>(length));
  }
  result.length = length;
  return result;
}

}  // namespace zadkit::libconvert

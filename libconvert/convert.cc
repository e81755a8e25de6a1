#include "libconvert/convert.h"

#include <array>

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

// The four bits of `s` at bit positions `first`, first - 2, first - 4, first - 6, as a nibble.
constexpr unsigned every_other_bit(unsigned s, unsigned first) {
  return ((s >> first) & 1u) << 3 | ((s >> (first - 2)) & 1u) << 2 | ((s >> (first - 4)) & 1u) << 1 |
         ((s >> (first - 6)) & 1u);
}

// Per source byte, the two output bytes it gives: for one-bit images its upper
// and lower half, for two-bit images its odd bits (high bits of the pixels)
// and its even bits (low bits).
struct Expansion {
  std::array<std::uint8_t, 256> upper{}, lower{}, odd{}, even{};
};

constexpr Expansion make_expansion(Polarity polarity) {
  const unsigned flip = polarity == Polarity::kInverted ? 0xFF : 0x00;
  Expansion e;
  for (unsigned s = 0; s < 256; ++s) {
    e.upper[s] = static_cast<std::uint8_t>(expand_nibble(s >> 4) ^ flip);
    e.lower[s] = static_cast<std::uint8_t>(expand_nibble(s & 0x0F) ^ flip);
    e.odd[s] = static_cast<std::uint8_t>(expand_nibble(every_other_bit(s, 7)) ^ flip);
    e.even[s] = static_cast<std::uint8_t>(expand_nibble(every_other_bit(s, 6)) ^ flip);
  }
  return e;
}

constexpr Expansion kNormal = make_expansion(Polarity::kNormal);
constexpr Expansion kInverted = make_expansion(Polarity::kInverted);

std::size_t ceil_div(std::size_t value, std::size_t divisor) { return (value + divisor - 1) / divisor; }

using platform::byte_at;

// One-bit rows: each source byte gives two output bytes, but the last byte
// of a row gives one when the output row has an odd length.
void expand_one_bit(const unsigned char* in, std::size_t rows, std::size_t in_row, std::size_t out_row,
                    const Expansion& e, char* out) {
  const bool drop_last_lower = out_row % 2 == 1;
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t k = 0; k < in_row; ++k) {
      const unsigned char s = *in++;
      *out++ = static_cast<char>(e.upper[s]);
      if (!(drop_last_lower && k + 1 == in_row)) *out++ = static_cast<char>(e.lower[s]);
    }
  }
}

// Two-bit frames: each source byte (but a row's last when the output row has
// an odd length, which holds no pixel) gives one byte of the high-bit plane
// and one of the low-bit plane; per frame the high plane comes first.
void expand_two_bit(const unsigned char* in, std::size_t frames, std::size_t height, std::size_t in_row,
                    std::size_t out_row, const Expansion& e, char* out) {
  const std::size_t plane = out_row * height;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    char* high = out + 2 * plane * frame;
    char* low = high + plane;
    for (std::size_t row = 0; row < height; ++row) {
      for (std::size_t k = 0; k < out_row; ++k) {
        const unsigned char s = in[k];
        *high++ = static_cast<char>(e.odd[s]);
        *low++ = static_cast<char>(e.even[s]);
      }
      in += in_row;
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
  const Expansion& e = polarity == Polarity::kInverted ? kInverted : kNormal;
  if (mode == 1) {
    expand_one_bit(in, std::size_t{height} * frames, in_row, out_row, e, output->data() + at);
  } else {
    expand_two_bit(in, frames, height, in_row, out_row, e, output->data() + at);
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

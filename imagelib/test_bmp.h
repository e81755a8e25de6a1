/*
 * Builds complete BMP byte strings for tests. make_bmp derives a palette (at 8 bits or fewer), the
 * padded row size and the header fields, then writes the rows in stored order. solid_bmp feeds it
 * one repeated colour. run_length_bmp writes only the headers and palette before a compressed
 * stream the caller supplies. Every number goes out through put_le, little-endian.
 */
#pragma once
// Test helper: writes small BMP files from pixel colours (0xRRGGBB, rows from
// the top), at 1, 4, 8, 24 or 32 bits per pixel, stored bottom-up (the usual
// order) or top-down (a negative height).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zadkit::imagelib::testing {

// Writes the low `bytes` bytes of value, least significant first: put_le(out, 0x1234, 2) appends
// 34 12.
inline void put_le(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

struct BmpOptions {
  int bits = 24;
  bool top_down = false;
  uint8_t alpha = 0x00;  // the fourth byte of 32-bit pixels
};

// Throws std::logic_error unless rgb holds exactly width x height colours.
inline std::string make_bmp(int width, int height, const std::vector<uint32_t>& rgb, BmpOptions options = {}) {
  if (rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) throw std::logic_error("pixel count");
  const int bits = options.bits;
  std::vector<uint32_t> palette;
  std::vector<int> index(rgb.size(), 0);
  if (bits <= 8) {
    // Palette entries come in order of first appearance, found by linear search, so the first
    // pixel's colour is always index 0.
    for (size_t i = 0; i < rgb.size(); ++i) {
      size_t k = 0;
      while (k < palette.size() && palette[k] != rgb[i]) ++k;
      if (k == palette.size()) palette.push_back(rgb[i]);
      index[i] = static_cast<int>(k);
    }
    if (palette.size() > (1u << bits)) throw std::logic_error("too many colours for the bit depth");
    // The palette is padded with zero entries to the full 2^bits, so the pixel data starts at a
    // fixed offset for each bit depth: 14 + 40 + 1024 = 1078 bytes at 8 bits.
    palette.resize(size_t{1} << bits, 0);
  }
  // Rows round up to whole 4-byte words: 3 pixels at 24 bits need 9 bytes and take 12.
  const size_t stride = ((static_cast<size_t>(width) * static_cast<size_t>(bits) + 31) / 32) * 4;
  const size_t bits_offset = 14 + 40 + 4 * palette.size();
  const size_t file_size = bits_offset + stride * static_cast<size_t>(height);

  std::string out;
  out += "BM";
  put_le(out, file_size, 4);
  put_le(out, 0, 4);
  put_le(out, bits_offset, 4);
  put_le(out, 40, 4);
  put_le(out, static_cast<uint32_t>(width), 4);
  put_le(out, static_cast<uint32_t>(options.top_down ? -height : height), 4);
  put_le(out, 1, 2);
  put_le(out, static_cast<uint64_t>(bits), 2);
  put_le(out, 0, 4);  // no compression
  put_le(out, stride * static_cast<size_t>(height), 4);
  // 2835 pixels per metre, horizontally and then vertically.
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  // Colours used: the padded palette size at 8 bits or fewer, else 0.
  put_le(out, bits <= 8 ? palette.size() : 0, 4);
  put_le(out, 0, 4);
  for (uint32_t colour : palette) put_le(out, colour & 0xFFFFFF, 4);  // B, G, R, 0

  for (int stored = 0; stored < height; ++stored) {
    // Bottom-up files store the last picture row first.
    const int y = options.top_down ? stored : height - 1 - stored;
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
      const uint32_t c = rgb[i];
      if (bits == 24 || bits == 32) {
        // 24- and 32-bit pixels are stored blue, green, red.
        const size_t at = static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
        row[at] = static_cast<char>(c & 0xFF);
        row[at + 1] = static_cast<char>((c >> 8) & 0xFF);
        row[at + 2] = static_cast<char>((c >> 16) & 0xFF);
        if (bits == 32) row[at + 3] = static_cast<char>(options.alpha);
      } else {
        // Packed pixels fill each byte from its top bits: at 4 bits pixel 0 shifts by 4 and pixel
        // 1 by 0; at 1 bit pixel 0 lands in bit 7.
        const int per_byte = 8 / bits;
        const size_t at = static_cast<size_t>(x / per_byte);
        const int shift = 8 - bits * (x % per_byte + 1);
        row[at] = static_cast<char>(static_cast<uint8_t>(row[at]) | (index[i] << shift));
      }
    }
    out += row;
  }
  return out;
}

// A picture of one colour.
inline std::string solid_bmp(int width, int height, uint32_t rgb, BmpOptions options = {}) {
  return make_bmp(width, height, std::vector<uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), rgb),
                 options);
}

// A run-length BMP (8 or 4 bits a pixel) around the given stream; the header's
// data size is the stream's length unless `claimed_size` is given.
inline std::string run_length_bmp(int width, int height, const std::vector<uint32_t>& palette,
                                  const std::string& stream, int bits = 8, int64_t claimed_size = -1) {
  // No palette padding here: the header counts exactly the entries given.
  const size_t bits_offset = 14 + 40 + 4 * palette.size();
  std::string out = "BM";
  // The file size follows the stream's real length even when claimed_size differs.
  put_le(out, bits_offset + stream.size(), 4);
  put_le(out, 0, 4);
  put_le(out, bits_offset, 4);
  put_le(out, 40, 4);
  put_le(out, static_cast<uint32_t>(width), 4);
  put_le(out, static_cast<uint32_t>(height), 4);
  put_le(out, 1, 2);
  put_le(out, static_cast<uint64_t>(bits), 2);
  // Compression 1 for 8 bits and 2 for any other depth; the height is always written positive, so
  // rows are bottom-up.
  put_le(out, bits == 8 ? 1 : 2, 4);
  put_le(out, claimed_size < 0 ? stream.size() : static_cast<uint64_t>(claimed_size), 4);
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  put_le(out, palette.size(), 4);
  put_le(out, 0, 4);
  for (uint32_t colour : palette) put_le(out, colour & 0xFFFFFF, 4);
  return out + stream;
}

}  // namespace zadkit::imagelib::testing

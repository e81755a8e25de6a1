#pragma once
// Little- and big-endian integers in byte buffers.
#include <cstdint>
#include <string_view>

namespace zadkit::imagelib {

// The u32 at `at`; the caller has checked that four bytes are there.
inline uint32_t ReadLe32(std::string_view bytes, uint64_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<uint64_t>(i)]);
  return value;
}

inline void StoreLe32(char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void StoreBe32(char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

}  // namespace zadkit::imagelib

#pragma once
// Little- and big-endian integers in byte buffers. The toolkit's formats store
// their integers little-endian (one device library stores big-endian); these
// are the only place where bytes are put together or taken apart.
//
// Readers take a position the caller has already checked against the buffer's
// length; they never look past `at + width`.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zadkit::platform {

inline uint8_t byte_at(std::string_view bytes, std::size_t at) { return static_cast<uint8_t>(bytes[at]); }

inline uint16_t read_le16(std::string_view bytes, std::size_t at) {
  return static_cast<uint16_t>(byte_at(bytes, at) | byte_at(bytes, at + 1) << 8);
}

inline uint32_t read_le32(std::string_view bytes, std::size_t at) {
  return static_cast<uint32_t>(byte_at(bytes, at)) | static_cast<uint32_t>(byte_at(bytes, at + 1)) << 8 |
         static_cast<uint32_t>(byte_at(bytes, at + 2)) << 16 | static_cast<uint32_t>(byte_at(bytes, at + 3)) << 24;
}

inline uint32_t read_be32(std::string_view bytes, std::size_t at) {
  return static_cast<uint32_t>(byte_at(bytes, at)) << 24 | static_cast<uint32_t>(byte_at(bytes, at + 1)) << 16 |
         static_cast<uint32_t>(byte_at(bytes, at + 2)) << 8 | static_cast<uint32_t>(byte_at(bytes, at + 3));
}

// Writes into memory the caller owns (at least 2 or 4 bytes from `at`).
inline void store_le16(char* at, uint16_t value) {
  at[0] = static_cast<char>(value & 0xFF);
  at[1] = static_cast<char>(value >> 8);
}

inline void store_le24(char* at, uint32_t value) {
  for (int i = 0; i < 3; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void store_le32(char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void store_be32(char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}

// Appends to a growing output.
inline void append_le16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

inline void append_le32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace zadkit::platform

#pragma once
// Test helper: .rlb bytes written by hand from a list of entries, as inputs
// for the reader and the converters.
#include <cstdint>
#include <string>
#include <vector>

#include "imagelib/test_bmp.h"

namespace zadkit::imagelib::testing {

struct RlbInput {
  std::string name;  // up to 24 bytes are stored
  int32_t split_height = 0;
  int32_t split_width = 0;
  std::string data;
};

inline std::string rlb_bytes(const std::vector<RlbInput>& entries) {
  std::string out;
  const size_t n = entries.size();
  put_le(out, n, 4);
  size_t offset = 4 + 36 * n;
  for (const RlbInput& entry : entries) {
    put_le(out, offset, 4);
    offset += 4 + entry.data.size();
  }
  for (const RlbInput& entry : entries) {
    std::string name = entry.name.substr(0, 24);
    name.resize(24, '\0');
    out += name;
    put_le(out, static_cast<uint32_t>(entry.split_height), 4);
    put_le(out, static_cast<uint32_t>(entry.split_width), 4);
  }
  for (const RlbInput& entry : entries) {
    put_le(out, entry.data.size(), 4);
    out += entry.data;
  }
  return out;
}

// A .rlb file whose entries all point at one block, each named "s.bmp".
inline std::string shared_block_rlb(int entries, const std::string& data) {
  std::string out;
  put_le(out, static_cast<uint64_t>(entries), 4);
  const uint64_t block = 4 + 36 * static_cast<uint64_t>(entries);
  for (int i = 0; i < entries; ++i) put_le(out, block, 4);
  for (int i = 0; i < entries; ++i) out += std::string("s.bmp") + std::string(27, '\0');
  put_le(out, data.size(), 4);
  return out + data;
}

}  // namespace zadkit::imagelib::testing

/*
 * Assembles paged game libraries in memory for tests. Bodies and loose head bytes go into one
 * buffer that grows as the builder is called, while index entries are only collected. build() then
 * lays the head, the index and the address table over a copy of that buffer, so the builder can be
 * built more than once. Bodies added without a start are packed one after another from
 * next_start_, which only moves forward. The free functions make resource bodies and the game file
 * that wraps a library.
 */
#include "gamefile/testing/library_builder.h"

#include <algorithm>
#include <stdexcept>

#include "gamefile/game_library.h"
#include "platform/byte_order.h"

namespace zadkit::gamefile::testing {
namespace {

// Grows the buffer with zero bytes when the data would end past it, then copies; data inside the
// buffer overwrites what is there.
void put(std::string& bytes, std::size_t offset, std::string_view data) {
  if (bytes.size() < offset + data.size()) bytes.resize(offset + data.size(), '\0');
  std::copy(data.begin(), data.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

char byte(unsigned value) { return static_cast<char>(value & 0xFF); }

}  // namespace

Address address_of(std::uint32_t start) {
  // The page is one byte, so any start from page 256 on throws. For example 0x9234 gives page 2,
  // offset 0x1234.
  if (start / kPageSize > 0xFF) throw std::invalid_argument("start beyond the last page");
  return {static_cast<std::uint8_t>(start / kPageSize), static_cast<std::uint16_t>(start % kPageSize)};
}

LibraryBuilder::LibraryBuilder() = default;

LibraryBuilder& LibraryBuilder::add(std::uint8_t kind, std::uint8_t type, std::uint8_t id, std::string_view body) {
  add_at(kind, type, id, next_start_, body);
  return *this;
}

LibraryBuilder& LibraryBuilder::add_at(std::uint8_t kind, std::uint8_t type, std::uint8_t id, std::uint32_t start,
                                       std::string_view body) {
  // address_of runs before the push, so a start past the last page throws with nothing added.
  entries_.push_back({kind, type, id, address_of(start)});
  place(start, body);
  // Only moves forward. After 128 bytes at 0x4000 it is 0x4080, and 2 bytes at 0x9234 then make it
  // 0x9236; a body placed lower afterwards leaves it there.
  next_start_ = std::max<std::uint32_t>(next_start_, start + static_cast<std::uint32_t>(body.size()));
  return *this;
}

LibraryBuilder& LibraryBuilder::add_entry(std::uint8_t kind, std::uint8_t type, std::uint8_t id, Address address) {
  entries_.push_back({kind, type, id, address});
  return *this;
}

LibraryBuilder& LibraryBuilder::head_byte(std::size_t offset, std::uint8_t value) {
  put(bytes_, offset, std::string(1, byte(value)));
  return *this;
}

LibraryBuilder& LibraryBuilder::table_bytes(std::uint16_t value) {
  table_bytes_ = value;
  return *this;
}

LibraryBuilder& LibraryBuilder::place(std::uint32_t offset, std::string_view bytes) {
  put(bytes_, offset, bytes);
  return *this;
}

LibraryBuilder& LibraryBuilder::min_size(std::size_t size) {
  if (bytes_.size() < size) bytes_.resize(size, '\0');
  return *this;
}

std::string LibraryBuilder::build() const {
  std::string bytes = bytes_;
  // The file must reach past the head and past every entry's address bytes, even when no body lies
  // that far.
  const std::size_t tables_end = kAddressTableOffset + kEntrySize * entries_.size();
  if (bytes.size() < std::max(kHeadSize, tables_end)) bytes.resize(std::max(kHeadSize, tables_end), '\0');
  // A negative value means table_bytes() was never called; the default of 3 per entry is cut to 16
  // bits when stored.
  const unsigned table = table_bytes_ >= 0 ? static_cast<unsigned>(table_bytes_)
                                            : static_cast<unsigned>(kEntrySize * entries_.size());
  platform::store_le16(bytes.data() + kTableBytesOffset, static_cast<std::uint16_t>(table));
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const Entry& e = entries_[i];
    // Entry i takes 3 index bytes (kind, type, id) and 3 address bytes (page, then the offset
    // little-endian) at position i of each table.
    put(bytes, kIndexOffset + kEntrySize * i, std::string{byte(e.kind), byte(e.type), byte(e.id)});
    bytes[kAddressTableOffset + kEntrySize * i] = byte(e.address.page);
    platform::store_le16(bytes.data() + kAddressTableOffset + kEntrySize * i + 1, e.address.offset);
  }
  return bytes;
}

std::string make_game_file(std::string_view library, char front_fill) {
  std::string game(kLibraryOffset, front_fill);
  game.append(library);
  return game;
}

std::string image_resource(std::uint8_t width, std::uint8_t height, std::uint8_t frames, std::uint8_t mode,
                           std::string_view pixels, std::uint8_t byte0, std::uint8_t byte1) {
  std::string body{byte(byte0), byte(byte1), byte(width), byte(height), byte(frames), byte(mode)};
  body.append(pixels);
  return body;
}

std::string effect_resource(std::string_view records, const std::vector<std::string>& images, std::uint8_t byte0,
                            std::uint8_t byte1) {
  // The record count is the records' length divided by 5, rounded down; both counts keep only
  // their low byte.
  std::string body{byte(byte0), byte(byte1), byte(static_cast<unsigned>(records.size() / 5)),
                   byte(static_cast<unsigned>(images.size())), '\0', '\0'};
  body.append(records);
  for (const auto& image : images) body.append(image);
  return body;
}

std::string script_resource(std::uint8_t type, std::uint8_t index, std::uint16_t image_length, char fill) {
  std::string body(24, '\0');
  body[0] = byte(type);
  body[1] = byte(index);
  body.replace(2, 4, "test");
  // At least 2 bytes are made so the length can be stored, then the image is cut to its length.
  // For 5 that is 05 00 and three fill bytes, 29 bytes with the header.
  std::string image(std::max<std::uint16_t>(image_length, 2), fill);
  platform::store_le16(image.data(), image_length);
  image.resize(image_length);
  return body + image;
}

std::string counting_bytes(std::size_t count, std::uint8_t first) {
  std::string bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) bytes[i] = byte(static_cast<unsigned>((first + i) % 251));
  return bytes;
}

}  // namespace zadkit::gamefile::testing

#pragma once
// Builds paged game libraries and game files for tests. No program of the
// toolkit writes these layouts; tests need them as inputs.
//
//   std::string library = LibraryBuilder()
//       .add(4, 1, 2, std::string(128, '\x11'))          // placed after the tables
//       .add_at(7, 0, 1, 0x9234, image_resource(8, 1, 1, 1, hex("A5")))
//       .add_entry(12, 0, 1, Address{2, 0x1234})          // an entry naming any bytes
//       .build();
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::gamefile::testing {

struct Address {
  std::uint8_t page = 0;
  std::uint16_t offset = 0;
};

// The canonical address of a start: page = start / 0x4000, offset = the rest.
Address address_of(std::uint32_t start);

class LibraryBuilder {
 public:
  LibraryBuilder();

  // Adds an index entry with a body placed right after the bodies placed so
  // far (the first at 0x4000, behind the address area).
  LibraryBuilder& add(std::uint8_t kind, std::uint8_t type, std::uint8_t id, std::string_view body);
  // Adds an index entry with its body at `start`; bytes already written there
  // are overwritten.
  LibraryBuilder& add_at(std::uint8_t kind, std::uint8_t type, std::uint8_t id, std::uint32_t start,
                         std::string_view body);
  // Adds an index entry with the address entry given as it stands; no body.
  LibraryBuilder& add_entry(std::uint8_t kind, std::uint8_t type, std::uint8_t id, Address address);

  // Sets one of the uninterpreted head bytes (0 to 11, 14, 15, or anything
  // behind the index); the tables are written over it by build().
  LibraryBuilder& head_byte(std::size_t offset, std::uint8_t value);
  // Writes this `table_bytes` in place of 3 per entry.
  LibraryBuilder& table_bytes(std::uint16_t value);
  // Places bytes at `offset` (resource data that no entry names, or a body
  // shared by several entries); the file grows as needed.
  LibraryBuilder& place(std::uint32_t offset, std::string_view bytes);
  // Makes the library at least this long (zero bytes at the end).
  LibraryBuilder& min_size(std::size_t size);

  // The next start that add() uses.
  std::uint32_t next_start() const { return next_start_; }

  // The library bytes: head, index, address table and bodies. The file is at
  // least 0x2000 + 3 per entry bytes long, and ends after the last body.
  std::string build() const;

 private:
  struct Entry {
    std::uint8_t kind, type, id;
    Address address;
  };
  std::vector<Entry> entries_;
  std::string bytes_;  // bodies and head bytes at their offsets
  std::uint32_t next_start_ = 0x4000;
  int table_bytes_ = -1;
};

// A game file: a front part of 0x48000 bytes of `front_fill`, then `library`.
std::string make_game_file(std::string_view library, char front_fill = '\x5A');

// Resource bodies.
// An image resource: header (byte 0, byte 1, width, height, frames, mode), then pixels.
std::string image_resource(std::uint8_t width, std::uint8_t height, std::uint8_t frames, std::uint8_t mode,
                           std::string_view pixels, std::uint8_t byte0 = 0, std::uint8_t byte1 = 0);
// An effect resource: bytes 0, 1, records, images, 4, 5, then `records` (5
// bytes each) and the embedded images.
std::string effect_resource(std::string_view records, const std::vector<std::string>& images,
                            std::uint8_t byte0 = 0, std::uint8_t byte1 = 0);
// A script resource: 24-byte header (type, index, description), then a
// compiled image whose first u16 is its length (filled with `fill`).
std::string script_resource(std::uint8_t type, std::uint8_t index, std::uint16_t image_length, char fill = '\x33');
// Bytes 0, 1, 2, ... (mod 251), `count` of them: a body whose every position
// differs from its neighbours, so misplaced copies show.
std::string counting_bytes(std::size_t count, std::uint8_t first = 0);

}  // namespace zadkit::gamefile::testing

#pragma once
// The game file and the game library in its paged layout.
//
// A game file (.gam) is a front part of 0x48000 bytes that nothing here reads,
// followed by the library part, which is a game library byte for byte. The
// library starts with a head of 0x2000 bytes: `table_bytes` (u16 at 12) gives
// the length of the index (3 bytes per entry: kind, type, id) that starts at
// 16. The address table at 0x2000 holds one entry per index entry: page (u8),
// then offset (u16); the resource starts at page * 0x4000 + offset. Resource
// bodies carry no length (see resource_kind.h for their sizes). All numbers
// are little-endian; every read here is checked against the library's length.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::gamefile {

inline constexpr std::size_t kLibraryOffset = 0x48000;  // start of a game file's library part

inline constexpr std::size_t kHeadSize = 0x2000;
inline constexpr std::size_t kTableBytesOffset = 12;
inline constexpr std::size_t kIndexOffset = 16;
inline constexpr std::size_t kAddressTableOffset = 0x2000;
inline constexpr std::size_t kEntrySize = 3;  // index and address entries alike
inline constexpr std::uint32_t kPageSize = 0x4000;
// The index must end within the head: (0x2000 - 16) / 3 = 2,725 entries.
inline constexpr std::size_t kMaxIndexEntries = (kHeadSize - kIndexOffset) / kEntrySize;

struct IndexEntry {
  std::uint8_t kind = 0;
  std::uint8_t type = 0;
  std::uint8_t id = 0;
};

struct AddressEntry {
  std::uint8_t page = 0;
  std::uint16_t offset = 0;
  std::uint32_t start() const { return page * kPageSize + offset; }
};

// One index entry together with its address entry.
struct LibraryEntry {
  std::size_t number = 0;  // 0-based position in the index
  IndexEntry index;
  AddressEntry address;
  std::uint32_t start() const { return address.start(); }
};

// `table_bytes`, or nullopt when the library is too short to hold it.
std::optional<std::uint16_t> read_table_bytes(std::string_view library);

// The entry count that `table_bytes` gives (rounded down).
inline std::size_t entry_count(std::uint16_t table_bytes) { return table_bytes / kEntrySize; }

// Index entry `number` with its address entry; nullopt when either lies
// (partly) past the end of the library.
std::optional<LibraryEntry> read_entry(std::string_view library, std::size_t number);

// The entry walk: every index entry with its address entry, in index order.
// Fails when the library cannot hold `table_bytes` or an entry; `error` (GBK)
// names the first entry that is missing. The walk does not limit the entry
// count; callers that need the head's limit compare with kMaxIndexEntries.
std::optional<std::vector<LibraryEntry>> walk_entries(std::string_view library, std::string* error);

// "索引项 5 (种类 3, 类型 1, ID 2)": an entry as messages name it (GBK).
std::string describe_entry(const LibraryEntry& entry);

// The first index entry whose kind, type and id all match, with its start.
struct ResourceLookup {
  enum class Outcome { kFound, kNotFound, kDamaged };
  Outcome outcome = Outcome::kNotFound;
  LibraryEntry entry;  // when found
  std::string error;   // GBK, when damaged: the library ends inside its index or address table
};
ResourceLookup find_resource(std::string_view library, std::uint8_t kind, std::uint8_t type, std::uint8_t id);

// The library part of a game file held in memory; nullopt when the game file
// is not longer than 0x48000 bytes.
std::optional<std::string_view> library_part(std::string_view game_file);

// Writes the library part of `game_file` into `target` (a name the user gave),
// which afterwards holds exactly those bytes whatever it held before. A
// target that did not exist is left created and empty when the game file
// turns out too short; an existing target keeps its content on every
// failure, since the new content is written aside and renamed over it.
// Nothing is created when the game file cannot be read. Asking before a
// target is replaced is the caller's part.
struct CutResult {
  enum class Outcome {
    kDone,
    kCannotOpenGameFile,
    kGameFileTooLarge,  // longer than the bound of whole-file reads (64 MiB): not read
    kGameFileTooShort,
    kCannotWriteTarget,
  };
  Outcome outcome = Outcome::kDone;
  // GBK, the file that failed and why ("<file>: <reason>", file_messages.h);
  // each caller shows its own message above it.
  std::string error;
  bool ok() const { return outcome == Outcome::kDone; }
};
CutResult extract_library_part(const std::filesystem::path& game_file, const std::filesystem::path& target);

}  // namespace zadkit::gamefile

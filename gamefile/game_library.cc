/*
 * Reads the paged game library out of a byte string and cuts it out of a game file.
 * read_table_bytes takes the u16 at 12 and entry_count turns it into a count; read_entry pairs
 * index entry n at 16 + 3n with address entry n at 0x2000 + 3n. walk_entries and find_resource
 * both walk that count, and each read of the library first passes holds(), so a short library
 * gives nullopt or kDamaged. extract_library_part reads the whole game file and writes what
 * follows 0x48000 through an AtomicFile.
 */
#include "gamefile/game_library.h"

#include <algorithm>
#include <cerrno>

#include "gamefile/file_messages.h"
#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/whole_file.h"
#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::gamefile {
namespace {

// Compares at first and subtracts after, so at + count is never formed and cannot overflow; for a
// 0x2004-byte library, holds(lib, 0x2003, 3) is false because 3 > 1.
bool holds(std::string_view bytes, std::size_t at, std::size_t count) {
  return at <= bytes.size() && count <= bytes.size() - at;
}

std::string missing_entry_text(std::size_t number) {
  return platform::gbk("游戏库不完整: 索引项 ") + std::to_string(number) +
         platform::gbk(" 的索引或地址超出文件末尾");
}

}  // namespace

std::optional<std::uint16_t> read_table_bytes(std::string_view library) {
  if (!holds(library, kTableBytesOffset, 2)) return std::nullopt;
  return platform::read_le16(library, kTableBytesOffset);
}

std::optional<LibraryEntry> read_entry(std::string_view library, std::size_t number) {
  // For number 5: index at 16 + 15 = 31, address at 0x2000 + 15 = 0x200F.
  const std::size_t index_at = kIndexOffset + kEntrySize * number;
  const std::size_t address_at = kAddressTableOffset + kEntrySize * number;
  if (!holds(library, index_at, kEntrySize) || !holds(library, address_at, kEntrySize)) return std::nullopt;
  LibraryEntry entry;
  entry.number = number;
  entry.index = {platform::byte_at(library, index_at), platform::byte_at(library, index_at + 1), platform::byte_at(library, index_at + 2)};
  entry.address = {platform::byte_at(library, address_at), platform::read_le16(library, address_at + 1)};
  return entry;
}

std::optional<std::vector<LibraryEntry>> walk_entries(std::string_view library, std::string* error) {
  auto table_bytes = read_table_bytes(library);
  if (!table_bytes) {
    *error = platform::gbk("游戏库不完整: 文件只有 ") + std::to_string(library.size()) +
             platform::gbk(" 字节,读不到索引长度");
    return std::nullopt;
  }
  std::vector<LibraryEntry> entries;
  // table_bytes 10 gives 3 entries; a trailing partial entry is dropped.
  const std::size_t count = entry_count(*table_bytes);
  // A table_bytes near 0xFFFF names up to 21,845 entries; the reservation is capped by what the
  // file's address table can hold.
  const std::size_t address_bytes = library.size() > kAddressTableOffset ? library.size() - kAddressTableOffset : 0;
  entries.reserve(std::min(count, address_bytes / kEntrySize));  // never more than the file can hold
  for (std::size_t number = 0; number < count; ++number) {
    auto entry = read_entry(library, number);
    if (!entry) {
      *error = missing_entry_text(number);
      return std::nullopt;
    }
    entries.push_back(*entry);
  }
  return entries;
}

std::string describe_entry(const LibraryEntry& entry) {
  return platform::gbk("索引项 ") + std::to_string(entry.number) + platform::gbk(" (种类 ") +
         std::to_string(entry.index.kind) + platform::gbk(", 类型 ") + std::to_string(entry.index.type) +
         ", ID " + std::to_string(entry.index.id) + ")";
}

ResourceLookup find_resource(std::string_view library, std::uint8_t kind, std::uint8_t type, std::uint8_t id) {
  ResourceLookup lookup;
  auto table_bytes = read_table_bytes(library);
  if (!table_bytes) {
    lookup.outcome = ResourceLookup::Outcome::kDamaged;
    lookup.error = platform::gbk("游戏库不完整: 读不到索引长度");
    return lookup;
  }
  const std::size_t count = entry_count(*table_bytes);
  for (std::size_t number = 0; number < count; ++number) {
    const std::size_t at = kIndexOffset + kEntrySize * number;
    std::optional<LibraryEntry> entry;
    // The index bytes are compared before the address table is read, so a search that matches
    // nothing needs only the index; an index entry past the end leaves entry empty and counts as
    // damage.
    if (holds(library, at, kEntrySize)) {
      if (platform::byte_at(library, at) != kind || platform::byte_at(library, at + 1) != type || platform::byte_at(library, at + 2) != id) continue;
      entry = read_entry(library, number);
    }
    if (!entry) {
      lookup.outcome = ResourceLookup::Outcome::kDamaged;
      lookup.error = missing_entry_text(number);
      return lookup;
    }
    // The first match returns; later entries with the same kind, type and id are never reached.
    lookup.outcome = ResourceLookup::Outcome::kFound;
    lookup.entry = *entry;
    return lookup;
  }
  lookup.outcome = ResourceLookup::Outcome::kNotFound;
  return lookup;
}

std::optional<std::string_view> library_part(std::string_view game_file) {
  // Exactly 0x48000 bytes has no library part; 0x48001 gives a one-byte part.
  if (game_file.size() <= kLibraryOffset) return std::nullopt;
  return game_file.substr(kLibraryOffset);
}

CutResult extract_library_part(const std::filesystem::path& game_file, const std::filesystem::path& target) {
  using Outcome = CutResult::Outcome;
  CutResult result;
  std::string bytes, read_error;
  // The game file is read before the target is opened, so an unreadable game file leaves nothing
  // created.
  if (!platform::read_whole_file(game_file, &bytes, &read_error)) {
    result.outcome = errno == EFBIG ? Outcome::kGameFileTooLarge : Outcome::kCannotOpenGameFile;
    result.error = file_and_reason(game_file, platform::read_failure_reason());
    return result;
  }
  platform::AtomicFile output;
  // The target is opened before the length check, which is why a new target is left empty when the
  // game file is too short.
  if (!output.open(target, platform::TargetName::kNamedByUser)) {
    result.outcome = Outcome::kCannotWriteTarget;
    result.error = file_and_reason(target, output.reason());
    return result;
  }
  auto part = library_part(bytes);
  if (!part) {
    // Committing creates the empty new target; an existing one is not committed and keeps its
    // content.
    if (!output.target_existed()) output.commit();
    result.outcome = Outcome::kGameFileTooShort;
    result.error = file_and_reason(game_file, platform::gbk("不长于 0x48000 字节,没有游戏库部分"));
    return result;
  }
  // Write and commit failures both name the target with the AtomicFile's reason; on success the
  // outcome stays kDone.
  if (!output.write(*part) || !output.commit()) {
    result.outcome = Outcome::kCannotWriteTarget;
    result.error = file_and_reason(target, output.reason());
  }
  return result;
}

}  // namespace zadkit::gamefile

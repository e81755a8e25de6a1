#pragma once
// The resource library: BMP pictures kept as named entries with a tile size,
// held in a table that grows by 100 slots, and saved as a .rlb file:
//
//   N (i32) | N block offsets (u32) | N directory records of 32 bytes
//   (24 name bytes, split height i32, split width i32) | blocks (size u32, data)
//
// All integers little-endian. Readers take record i at 4 + 4N + 32i and its
// block at offset[i]; they never walk the blocks.
//
// Every operation returns an outcome; the program turns it into its message.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/byte_source.h"
#include "imagelib/picture.h"

namespace zadkit::imagelib {

// One picture of the library. Its data may lie in a buffer shared with other
// entries: entries opened from one file share the bytes of that file.
class ResourceEntry {
 public:
  std::string name;           // GBK file name without folder, at most kMaxNameBytes bytes
  int32_t split_height = 0;   // tile height; 0: the whole picture is one tile
  int32_t split_width = 0;    // tile width; 0: the whole picture is one tile
  bool has_picture = false;   // the data is a BMP file whose headers describe a picture to decode

  // The whole BMP file as read from disk.
  std::string_view data() const {
    return buffer_ ? std::string_view(*buffer_).substr(offset_, size_) : std::string_view();
  }
  uint32_t size() const { return size_; }
  void set_data(std::string bytes);
  // `size` bytes from `offset` in a buffer that other entries may use too.
  void share_data(std::shared_ptr<const std::string> buffer, size_t offset, uint32_t size);

 private:
  std::shared_ptr<const std::string> buffer_;
  size_t offset_ = 0;
  uint32_t size_ = 0;
};

inline constexpr int kMaxEntries = 10000;       // one picture handle per entry, at most
inline constexpr int kTableGrowth = 100;        // slots added whenever the table is full
inline constexpr size_t kMaxNameBytes = 31;     // the name field holds 32 bytes with its terminator
inline constexpr size_t kStoredNameBytes = 24;  // name bytes a .rlb directory record keeps
inline constexpr size_t kDirectoryRecordSize = 32;

// The directory of a .rlb file, checked against the file's length: where
// each entry's data lies.
struct RlbRecord {
  std::string name;
  int32_t split_height = 0;
  int32_t split_width = 0;
  uint64_t data_offset = 0;
  uint32_t size = 0;
};
struct RlbDirectory {
  enum class Outcome {
    kRead,
    kTooManyEntries,  // the count is above kMaxEntries
    kCountMismatch,   // the count is negative, or the directory runs past the end
    kBlockPastEnd,    // the block of `entry` runs past the end
  };
  Outcome outcome = Outcome::kRead;
  std::vector<RlbRecord> records;
  size_t entry = 0;  // kBlockPastEnd: the entry, counted from 0
  bool ok() const { return outcome == Outcome::kRead; }
};

// Reads the directory of a .rlb file (not the entries' data). A count that is
// negative or above kMaxEntries, or a directory, offset or block that runs
// past the end is refused; nothing outside the file is read.
RlbDirectory parse_library(ByteSource& source);

// The .rlb bytes of `entries`; nullopt when the offsets would not fit 32 bits.
std::optional<std::string> serialize_library(std::span<const ResourceEntry> entries);

// A GBK name cut to kMaxNameBytes bytes without splitting a character.
std::string fit_entry_name(std::string_view gbk_name);

// Outcome of one operation on the library.
struct LibraryResult {
  enum class Outcome {
    kDone,
    kCannotOpen,       // the file cannot be opened: it is skipped, and nobody is told
    kCannotRead,       // `error`: why the file could not be read
    kFileTooLarge,     // a picture file of more than 4 GB
    kNameOutsideGbk,   // the file name holds `character`, which GBK cannot hold
    kNoMemory,         // nothing changed
    kLoadedInPart,     // opening: memory ran out at `entry`; the entries before it are loaded
    kLibraryFull,      // the library holds kMaxEntries entries
    kDamaged,          // opening: the file is no library; `damage` and `entry` say how
    kTooLargeToSave,   // the .rlb file would pass 4 GB
    kCannotWrite,      // `error`: the writer's failure text
    kUnsafeName,       // exporting: the entry's name is no plain file name; `path` joins it to the folder
    kOutputIsLibrary,  // exporting onto the library's own file
  };
  Outcome outcome = Outcome::kDone;
  std::filesystem::path path;  // the file read or written
  std::string error;           // GBK
  char32_t character = 0;
  RlbDirectory::Outcome damage = RlbDirectory::Outcome::kRead;
  size_t entry = 0;  // counted from 0
  bool ok() const { return outcome == Outcome::kDone; }
};

struct Allocation {
  enum class Outcome { kAllocated, kLibraryFull, kNoMemory };
  Outcome outcome = Outcome::kAllocated;
  int index = -1;  // the new slot, or -1
};

// The entry table of a library and its capacity.
class ResourceLibrary {
 public:
  int count() const { return count_; }
  int capacity() const { return static_cast<int>(slots_.size()); }
  const ResourceEntry& entry(int index) const { return slots_.at(static_cast<size_t>(index)); }
  std::span<const ResourceEntry> entries() const { return {slots_.data(), static_cast<size_t>(count_)}; }
  bool valid(int index) const { return index >= 0 && index < count_; }

  // A new, empty slot at the end (count already raised), growing the table by
  // kTableGrowth slots when it is full. Refused past kMaxEntries entries or
  // when no memory is left; count is then unchanged.
  Allocation allocate_entry();

  // Drops every entry and the table.
  void clear_library();

  // Notes whether the entry's data makes a picture (only data beginning with
  // "BM" is tried; other data leaves the entry as it was). Only the headers
  // are read (read_bmp_size); the picture is decoded where it is drawn.
  void build_entry_bitmap(int index);

  // Loads a .rlb file in place of the current library. A file that cannot be
  // opened or read, or a damaged one, changes nothing. Each byte of the file
  // is held once, however many entries point at it, so a library never takes
  // more memory than its file.
  LibraryResult open_library(const std::filesystem::path& path);
  LibraryResult open_library_bytes(std::string_view bytes);
  LibraryResult open_library_source(ByteSource& source);

  // Writes the library as a .rlb file to `path` (whole or not at all).
  LibraryResult save_library(const std::filesystem::path& path) const;

  // The editing operations. A picture file that cannot be added changes
  // nothing.
  LibraryResult add_picture_file(const std::filesystem::path& path);
  LibraryResult replace_entry(int index, const std::filesystem::path& path);
  // Moves the last entry into the deleted one's place; false for no entry.
  bool delete_entry(int index);
  // Writes the entry's data into `folder` (empty: the current folder) under
  // its name; `path` of the result is that file either way. A name that is no
  // plain file name (a path separator in it, a leading ".", or none) is
  // refused, and so is a name that leads to `library_file` (the library's
  // own .rlb file): it is never written over.
  LibraryResult export_entry(int index, const std::filesystem::path& folder,
                              const std::filesystem::path& library_file) const;

 private:
  ResourceEntry& slot(int index) { return slots_[static_cast<size_t>(index)]; }

  std::vector<ResourceEntry> slots_;  // capacity() slots; those from count_ on are empty
  int count_ = 0;
};

}  // namespace zadkit::imagelib

/*
 * Implements the .rlb resource library: parse_library reads the entry count, the offset table and
 * the 32-byte directory records through a ByteSource, checking every block against the source's
 * length before any entry data is read. open_library_source then joins overlapping or touching
 * blocks into spans, reads each span once and lets every entry in it point into that shared
 * buffer. The entries are built in a separate ResourceLibrary that takes this one's place only at
 * the end. serialize_library writes the same layout back, and the editing calls all go through
 * allocate_entry, which raises count_ before the slot is filled, so a caller that fails afterwards
 * lowers count_ again.
 */
#include "imagelib/resource_library.h"

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

namespace zadkit::imagelib {
namespace fs = std::filesystem;
namespace {

using Outcome = LibraryResult::Outcome;

// Builds a result whose other fields (character, damage, entry) keep their defaults.
LibraryResult outcome_for(Outcome outcome, const fs::path& path, std::string error = {}) {
  LibraryResult result;
  result.outcome = outcome;
  result.path = path;
  result.error = std::move(error);
  return result;
}

// The name an added file takes in the library; nullopt when GBK cannot hold it.
std::optional<std::string> entry_name_of(const fs::path& path) {
  // Only the last path component is converted, so the folder never reaches the entry name;
  // fit_entry_name then cuts it to at most kMaxNameBytes bytes.
  auto gbk = platform::path_to_gbk(path.filename());
  if (!gbk) return std::nullopt;
  return fit_entry_name(*gbk);
}

// What read_picture_file hands back: name and data are filled only when result is kDone.
struct PictureFile {
  LibraryResult result;
  std::string name;
  std::string data;
};

// The checks run in a fixed order: open, size, read, then name. The path is stored first so that
// every failure reports it. Note that a name outside GBK is found only after the whole file has
// been read.
PictureFile read_picture_file(const fs::path& path) {
  PictureFile file;
  file.result.path = path;
  // Sets the outcome and moves the partly filled record out, so callers get the error text or the
  // character gathered so far.
  auto fail = [&](Outcome outcome) {
    file.result.outcome = outcome;
    return std::move(file);
  };
  std::error_code ec;
  // Only regular files are read: a pipe or a device has no end to go by.
  if (!platform::open_regular_for_reading(path)) return fail(Outcome::kCannotOpen);
  // A block's size field is a u32, so larger files cannot be stored. If the size cannot be
  // queried, the check is skipped and the read decides.
  if (const uintmax_t size = fs::file_size(path, ec); !ec && size > UINT32_MAX) return fail(Outcome::kFileTooLarge);
  std::string bytes;
  try {
    // read_whole_file fills result.error with its failure text, which the caller passes on.
    if (!platform::read_whole_file(path, &bytes, &file.result.error)) return fail(Outcome::kCannotRead);
  } catch (const std::bad_alloc&) {
    return fail(Outcome::kNoMemory);
  } catch (const std::length_error&) {
    return fail(Outcome::kNoMemory);
  }
  auto name = entry_name_of(path);
  if (!name) {
    // 0 when no character outside GBK is found in the name.
    file.result.character = platform::first_character_outside_gbk(path.filename().string()).value_or(0);
    return fail(Outcome::kNameOutsideGbk);
  }
  file.name = std::move(*name);
  file.data = std::move(bytes);
  return file;
}

// True for an entry name that is a plain file name: no path separator in
// it, not empty and not starting with "." (a hidden file, "." or ".."), so
// that an exported file lands beside the library as a file anyone sees. The
// name is walked character by character: the second byte of a GBK
// character may be the backslash's.
bool plain_file_name(std::string_view name) {
  if (name.empty() || name.front() == '.') return false;
  // Stepping by the GBK character length skips trail bytes, so a two-byte character whose second
  // byte is 0x5C is not taken as a backslash.
  for (size_t at = 0; at < name.size(); at += platform::gbk_character_length(name, at)) {
    if (name[at] == '/' || name[at] == '\\') return false;
  }
  return true;
}

// A stretch of the file that holds the data of one or more entries whose
// blocks overlap or touch; read once and shared by those entries.
struct ByteSpan {
  uint64_t begin = 0;
  uint64_t end = 0;
  std::shared_ptr<const std::string> bytes;  // null until read
};

// Joins the entries' data ranges where they overlap; returns for each record
// the index of its span in `spans`.
std::vector<size_t> merge_blocks(const std::vector<RlbRecord>& records, std::vector<ByteSpan>* spans) {
  // Visits records in order of their data offset, so each block either extends the last span or
  // starts a new one.
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return records[a].data_offset < records[b].data_offset; });
  std::vector<size_t> span_of(records.size());
  for (size_t i : order) {
    const uint64_t begin = records[i].data_offset;
    const uint64_t end = begin + records[i].size;
    // A new span starts only when the block begins strictly after the last span's end; a block
    // starting exactly at that end joins it. For example, a at 80..90 and b at 84..86 share one
    // span 80..90.
    if (spans->empty() || begin > spans->back().end) spans->push_back({begin, end, nullptr});
    // max keeps the end when a block lies wholly inside the span.
    spans->back().end = std::max(spans->back().end, end);
    span_of[i] = spans->size() - 1;
  }
  return span_of;
}

}  // namespace

void ResourceEntry::set_data(std::string bytes) {
  // The cast cannot cut here: read_picture_file refuses files larger than UINT32_MAX.
  size_ = static_cast<uint32_t>(bytes.size());
  offset_ = 0;
  // The entry owns a fresh buffer of its own, with offset 0, and drops any buffer it shared
  // before.
  buffer_ = std::make_shared<const std::string>(std::move(bytes));
}

void ResourceEntry::share_data(std::shared_ptr<const std::string> buffer, size_t offset, uint32_t size) {
  buffer_ = std::move(buffer);
  offset_ = offset;
  size_ = size;
}

RlbDirectory parse_library(ByteSource& source) {
  RlbDirectory directory;
  auto refuse = [&](RlbDirectory::Outcome outcome) {
    directory.outcome = outcome;
    directory.records.clear();
    return std::move(directory);
  };
  const uint64_t file_size = source.size();
  char count_bytes[4];
  // A source shorter than 4 bytes has no count and is reported as a count mismatch.
  if (!source.read(0, 4, count_bytes)) return refuse(RlbDirectory::Outcome::kCountMismatch);
  // The count is read as signed, so 0x80000000 and above become negative and are refused below.
  const auto count = static_cast<int32_t>(platform::read_le32(std::string_view(count_bytes, 4), 0));
  // Tested before the header is sized, so a huge count never leads to a large allocation.
  if (count > kMaxEntries) return refuse(RlbDirectory::Outcome::kTooManyEntries);
  const uint64_t n = static_cast<uint64_t>(count);
  // A negative count sizes the header at only 4 bytes; otherwise it is 4 + 4n offsets + 32n
  // records, for example 76 bytes for 2 entries.
  std::string head(4 + 36 * (count < 0 ? 0 : n), '\0');
  // The whole header must lie inside the source before it is read.
  if (count < 0 || head.size() > file_size || !source.read(0, head.size(), head.data())) {
    return refuse(RlbDirectory::Outcome::kCountMismatch);
  }
  directory.records.resize(n);
  for (uint64_t i = 0; i < n; ++i) {
    RlbRecord& record = directory.records[i];
    // Record i follows the offset table: with n = 2, record 1 starts at 4 + 8 + 32 = 44.
    const uint64_t at = 4 + 4 * n + kDirectoryRecordSize * i;
    std::string_view stored = std::string_view(head).substr(at, kStoredNameBytes);
    // The name stops at the first NUL, or takes all 24 bytes when there is none.
    record.name = std::string(stored.substr(0, stored.find('\0')));
    record.split_height = static_cast<int32_t>(platform::read_le32(head, at + 24));
    record.split_width = static_cast<int32_t>(platform::read_le32(head, at + 28));
    // Offsets are not required to point past the directory, so blocks may overlap the header or
    // each other.
    const uint64_t offset = platform::read_le32(head, 4 + 4 * i);
    char size_bytes[4];
    const bool sized = source.read(offset, 4, size_bytes);
    const uint64_t size = sized ? platform::read_le32(std::string_view(size_bytes, 4), 0) : 0;
    // Worked in 64 bits, so offset + 4 + size cannot wrap. For a 90-byte file with a block at 84
    // and size 3, 84 + 4 + 3 = 91 > 90, which is refused.
    if (!sized || offset + 4 + size > file_size) {
      directory.entry = i;
      return refuse(RlbDirectory::Outcome::kBlockPastEnd);
    }
    // data_offset skips the 4-byte size field and points at the data itself.
    record.data_offset = offset + 4;
    record.size = static_cast<uint32_t>(size);
  }
  return directory;
}

std::optional<std::string> serialize_library(std::span<const ResourceEntry> entries) {
  const uint64_t n = entries.size();
  // Precomputed in 64 bits only to reserve the output, so building it does not reallocate.
  uint64_t total = 4 + 36 * n;
  for (const ResourceEntry& entry : entries) total += 4 + uint64_t{entry.size()};
  // The count must fit the signed i32 that parse_library reads.
  if (n > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
  std::string out;
  out.reserve(total);
  platform::append_le32(out, static_cast<uint32_t>(n));
  // The first block follows the directory. For two entries of 1000 and 2000 bytes, the offsets are
  // 76 and 76 + 4 + 1000 = 1080.
  uint64_t offset = 4 + 36 * n;
  for (const ResourceEntry& entry : entries) {
    if (offset > UINT32_MAX) return std::nullopt;
    platform::append_le32(out, static_cast<uint32_t>(offset));
    offset += 4 + uint64_t{entry.size()};
  }
  for (const ResourceEntry& entry : entries) {
    // Names are cut to 24 bytes without regard to GBK characters and padded with NULs; a 24-byte
    // name is stored with no terminator.
    std::string name = entry.name.substr(0, kStoredNameBytes);
    name.resize(kStoredNameBytes, '\0');
    out += name;
    platform::append_le32(out, static_cast<uint32_t>(entry.split_height));
    platform::append_le32(out, static_cast<uint32_t>(entry.split_width));
  }
  for (const ResourceEntry& entry : entries) {
    platform::append_le32(out, entry.size());
    out += entry.data();
  }
  return out;
}

std::string fit_entry_name(std::string_view gbk_name) {
  return std::string(gbk_name.substr(0, platform::gbk_prefix_length(gbk_name, kMaxNameBytes)));
}

Allocation ResourceLibrary::allocate_entry() {
  // Checked before count_ changes, so a full library stays as it is.
  if (count_ >= kMaxEntries) return {Allocation::Outcome::kLibraryFull};
  const int index = count_;
  ++count_;
  // The table grows when the new entry takes its last slot: from capacity 0, the first entry grows
  // it to 100, and index 99 grows it to 200. A resize may move the entries, so references into
  // slots_ taken earlier are no longer valid.
  if (count_ < capacity()) return {Allocation::Outcome::kAllocated, index};
  try {
    slots_.resize(slots_.size() + kTableGrowth);
  } catch (const std::bad_alloc&) {
    // Growth failed, so the raised count is taken back.
    count_ = index;
    return {Allocation::Outcome::kNoMemory};
  }
  return {Allocation::Outcome::kAllocated, index};
}

void ResourceLibrary::clear_library() {
  // Assigning an empty vector also releases the table, so capacity returns to 0.
  slots_ = {};
  count_ = 0;
}

void ResourceLibrary::build_entry_bitmap(int index) {
  if (!valid(index)) return;
  ResourceEntry& entry = slot(index);
  // Data not starting with "BM" leaves has_picture as it was.
  if (!entry.data().starts_with("BM")) return;
  entry.has_picture = read_bmp_size(entry.data()).has_value();
}

LibraryResult ResourceLibrary::open_library(const fs::path& path) {
  FileSource file;
  if (!file.open(path)) return outcome_for(Outcome::kCannotOpen, path);
  LibraryResult result = open_library_source(file);
  // open_library_source knows only a ByteSource, so the path is filled in here.
  result.path = path;
  return result;
}

LibraryResult ResourceLibrary::open_library_bytes(std::string_view bytes) {
  MemorySource memory(bytes);
  return open_library_source(memory);
}

LibraryResult ResourceLibrary::open_library_source(ByteSource& source) {
  RlbDirectory directory;
  std::vector<ByteSpan> spans;
  std::vector<size_t> span_of;
  LibraryResult result;
  try {
    // Parsing and span merging allocate, so memory running out here leaves this library untouched
    // and reports kNoMemory.
    directory = parse_library(source);
    if (directory.ok()) span_of = merge_blocks(directory.records, &spans);
  } catch (const std::bad_alloc&) {
    result.outcome = Outcome::kNoMemory;
    return result;
  }
  if (!directory.ok()) {
    result.outcome = Outcome::kDamaged;
    result.damage = directory.outcome;
    result.entry = directory.entry;
    return result;
  }
  // Entries are built here and moved into this library only after the loop, so a read failure
  // changes nothing.
  ResourceLibrary loaded;
  for (size_t i = 0; i < directory.records.size(); ++i) {
    const RlbRecord& record = directory.records[i];
    Allocation allocation = loaded.allocate_entry();
    // loaded starts empty and the directory holds at most kMaxEntries records, so only a memory
    // failure lands here; the entries before i are kept.
    if (allocation.index < 0) {
      result.outcome = Outcome::kLoadedInPart;
      result.entry = i;
      break;
    }
    ByteSpan& span = spans[span_of[i]];
    // The first entry of a span reads its bytes; later entries in the same span reuse that buffer.
    if (!span.bytes) {
      std::string bytes;
      try {
        bytes.resize(span.end - span.begin);
      } catch (const std::exception&) {
        // Gives back the slot just allocated, since it will not be filled.
        --loaded.count_;
        result.outcome = Outcome::kLoadedInPart;
        result.entry = i;
        break;
      }
      // Returning here discards loaded, so the current library is kept whole.
      if (!source.read(span.begin, bytes.size(), bytes.data())) {
        result.outcome = Outcome::kCannotRead;
        return result;
      }
      span.bytes = std::make_shared<const std::string>(std::move(bytes));
    }
    ResourceEntry& entry = loaded.slot(allocation.index);
    // The entry's place in the span is its data offset minus the span start, for example 84 − 80 =
    // 4.
    entry.share_data(span.bytes, static_cast<size_t>(record.data_offset - span.begin), record.size);
    entry.name = record.name;
    entry.split_height = record.split_height;
    entry.split_width = record.split_width;
    loaded.build_entry_bitmap(allocation.index);
  }
  // Also reached after kLoadedInPart, so a partial load still replaces the library. Old buffers
  // are freed once no entry points at them.
  slots_ = std::move(loaded.slots_);
  count_ = loaded.count_;
  return result;
}

LibraryResult ResourceLibrary::save_library(const fs::path& path) const {
  std::optional<std::string> bytes;
  try {
    bytes = serialize_library(entries());
  } catch (const std::bad_alloc&) {
    return outcome_for(Outcome::kNoMemory, path);
  }
  // nullopt means an offset or the count does not fit the format's 32-bit fields.
  if (!bytes) return outcome_for(Outcome::kTooLargeToSave, path);
  std::string error;
  if (!platform::write_file_atomically(path, *bytes, platform::TargetName::kNamedByUser, &error)) {
    return outcome_for(Outcome::kCannotWrite, path, std::move(error));
  }
  return outcome_for(Outcome::kDone, path);
}

LibraryResult ResourceLibrary::add_picture_file(const fs::path& path) {
  // Allocating first means a full library is reported before the file is read.
  Allocation allocation = allocate_entry();
  if (allocation.index < 0) {
    return outcome_for(allocation.outcome == Allocation::Outcome::kLibraryFull ? Outcome::kLibraryFull
                                                                                : Outcome::kNoMemory,
                       path);
  }
  PictureFile file = read_picture_file(path);
  if (!file.result.ok()) {
    // The slot was never written, so lowering count_ is enough to give it back.
    --count_;  // the slot is given back
    return std::move(file.result);
  }
  // The reference is taken only after allocation, because growing the table may move the slots.
  ResourceEntry& entry = slot(allocation.index);
  entry.name = std::move(file.name);
  entry.set_data(std::move(file.data));
  build_entry_bitmap(allocation.index);
  return std::move(file.result);
}

LibraryResult ResourceLibrary::replace_entry(int index, const fs::path& path) {
  // An index with no entry is reported as kCannotOpen.
  if (!valid(index)) return outcome_for(Outcome::kCannotOpen, path);
  PictureFile file = read_picture_file(path);
  if (!file.result.ok()) return std::move(file.result);
  ResourceEntry& entry = slot(index);
  // Resetting first drops the old tile sizes and has_picture, so the new file starts at 0 × 0
  // tiles.
  entry = ResourceEntry{};
  entry.name = std::move(file.name);
  entry.set_data(std::move(file.data));
  build_entry_bitmap(index);
  return std::move(file.result);
}

bool ResourceLibrary::delete_entry(int index) {
  if (!valid(index)) return false;
  const int last = count_ - 1;
  // Order is not kept: the last entry fills the gap, which keeps entries 0..count_−1 contiguous.
  if (index != last) slot(index) = std::move(slot(last));
  // Keeps the slots from count_ on empty and drops this slot's hold on any shared buffer.
  slot(last) = ResourceEntry{};
  --count_;
  return true;
}

LibraryResult ResourceLibrary::export_entry(int index, const fs::path& folder, const fs::path& library_file) const {
  if (!valid(index)) return outcome_for(Outcome::kCannotOpen, folder);
  const std::string& name = entry(index).name;
  // Computed before the checks so that even a refused export reports the file it would have
  // written.
  const fs::path output = folder / platform::path_from_gbk(name);
  // Names come from the .rlb file, so one holding a separator or a leading dot is refused before
  // anything is written.
  if (!plain_file_name(name)) return outcome_for(Outcome::kUnsafeName, output);
  if (platform::same_file(output, library_file)) return outcome_for(Outcome::kOutputIsLibrary, output);
  std::string error;
  if (!platform::write_file_atomically(output, entry(index).data(), platform::TargetName::kDerived, &error)) {
    return outcome_for(Outcome::kCannotWrite, output, std::move(error));
  }
  return outcome_for(Outcome::kDone, output);
}

}  // namespace zadkit::imagelib

/*
 * Reads byte ranges from memory or from an opened regular file, refusing any range that does not
 * lie wholly within the size.
 */
#include "imagelib/byte_source.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace zadkit::imagelib {

bool MemorySource::read(uint64_t offset, size_t length, char* out) {
  // Offset first, then length against what is left, so offset + length never overflows; a zero
  // length at the very end succeeds.
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  if (length > 0) std::memcpy(out, bytes_.data() + offset, length);
  return true;
}

bool FileSource::open(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.empty()) return false;
  file_ = platform::open_regular_for_reading(path);
  if (!file_) return false;
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  // Unbuffered: the reads are few and mostly large, and go straight into
  // the caller's memory.
  std::setvbuf(file_.get(), nullptr, _IONBF, 0);
  size_ = size;
  return true;
}

bool FileSource::read(uint64_t offset, size_t length, char* out) {
  if (!file_ || offset > size_ || length > size_ - offset) return false;
  // fseek takes a long, so offsets past LONG_MAX are refused instead of being cut.
  if (offset > LONG_MAX || std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0) return false;
  return std::fread(out, 1, length, file_.get()) == length;
}

}  // namespace zadkit::imagelib

#include "imagelib/byte_source.h"

#include <cstring>

namespace zadkit::imagelib {

bool MemorySource::Read(uint64_t offset, size_t length, char* out) {
  if (offset > bytes_.size() || length > bytes_.size() - offset) return false;
  if (length > 0) std::memcpy(out, bytes_.data() + offset, length);
  return true;
}

bool FileSource::Open(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.empty() || std::filesystem::is_directory(path, ec)) return false;
  // Unbuffered: the reads are few and mostly large, and go straight into
  // the caller's memory.
  in_.rdbuf()->pubsetbuf(nullptr, 0);
  in_.open(path, std::ios::binary);
  if (!in_) return false;
  in_.seekg(0, std::ios::end);
  const std::streamoff end = in_.tellg();
  in_.seekg(0, std::ios::beg);
  if (end < 0 || !in_) return false;
  size_ = static_cast<uint64_t>(end);
  return true;
}

bool FileSource::Read(uint64_t offset, size_t length, char* out) {
  if (offset > size_ || length > size_ - offset) return false;
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
  in_.read(out, static_cast<std::streamsize>(length));
  return in_.gcount() == static_cast<std::streamsize>(length);
}

}  // namespace zadkit::imagelib

#pragma once
// Random access to the bytes of a file or of memory, so that the formats read
// from either and fetch only what they need.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/file.h"

namespace zadkit::imagelib {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual uint64_t size() const = 0;
  // Reads `length` bytes at `offset` into `out`; false when they are not all
  // there (nothing past the end is ever read).
  virtual bool read(uint64_t offset, size_t length, char* out) = 0;
};

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
  uint64_t size() const override { return bytes_.size(); }
  bool read(uint64_t offset, size_t length, char* out) override;

 private:
  std::string_view bytes_;
};

// A regular file, its length taken when it is opened.
class FileSource final : public ByteSource {
 public:
  // False when the path names no regular file or it cannot be opened for
  // reading (a pipe or a device has no length to go by).
  bool open(const std::filesystem::path& path);
  uint64_t size() const override { return size_; }
  bool read(uint64_t offset, size_t length, char* out) override;

 private:
  platform::File file_;
  uint64_t size_ = 0;
};

}  // namespace zadkit::imagelib

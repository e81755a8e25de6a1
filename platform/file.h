#pragma once
// C stdio files owned by a unique_ptr, and opening a file for reading the way
// the toolkit's programs expect on every platform.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace zadkit::platform {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens a file for reading bytes. A folder does not open (errno EISDIR), as on
// systems where opening a folder as a file fails.
File open_for_reading(const std::filesystem::path& path);

// Opens a regular file for reading bytes, without blocking on a FIFO or a
// device: anything that is not a regular file (folder, FIFO, device, socket)
// does not open, with errno EISDIR for a folder and EINVAL otherwise. For
// inputs that are read whole, where an endless source must never be read.
File open_regular_for_reading(const std::filesystem::path& path);

// The system's reason for the last failure (errno) as a GBK text.
std::string system_reason();
std::string system_reason(int error_number);

// Appends what is left of an open file to `bytes`, at most `limit` bytes.
// False on a read error (errno tells which), and when the file holds more
// than `limit` (errno EFBIG: an endless input is not read on); the bytes read
// before are kept.
bool read_to_end(std::FILE* file, std::string* bytes, std::uint64_t limit = UINT64_MAX);

}  // namespace zadkit::platform

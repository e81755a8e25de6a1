#pragma once
// Whole-file reads, shared by every program that reads an input into memory
// once (game files, libraries, pictures, scripts). Errors are GBK texts that
// name the file. Outputs are written by the atomic writer (atomic_file.h).
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/bulk_buffer.h"
#include "platform/paths.h"

namespace zadkit::platform {

// The most any whole-file read takes unless its caller names a smaller bound:
// more than every format of the toolkit can hold, so that an endless or huge
// input is refused instead of filling memory.
inline constexpr std::uint64_t kDefaultReadLimit = 64u << 20;

// Reads the whole file. Only regular files are read (a folder, FIFO or device
// is refused without being read), and at most `limit` bytes: a longer file is
// refused. On failure returns false and sets `error` to a GBK text that names
// the file and the reason; errno tells the reason (EFBIG when the bound
// refused the file, EINVAL for a FIFO or device), which read_failure_reason()
// words for a message that names the file its own way.
bool read_whole_file(const std::filesystem::path& path, std::string* bytes, std::string* error,
                     std::uint64_t limit = kDefaultReadLimit);

// Reads the file's first `limit` bytes (all of a shorter file): for a format
// whose longest valid file is known, one byte more than that tells a file too
// long without holding the rest. Only regular files are read; errors as
// read_whole_file.
bool read_file_start(const std::filesystem::path& path, std::size_t limit, std::string* bytes, std::string* error);

// Why the read that just failed failed (GBK, without the file's name): the
// bound `limit` that refused the file, "不是普通文件" for a FIFO or device,
// else the system's reason. It reads errno: call it straight after the read.
std::string read_failure_reason(std::uint64_t limit = kDefaultReadLimit);

// A whole file held in memory for reading, in a buffer that is cheap to set up
// for inputs of several MiB.
class FileBytes {
 public:
  std::string_view bytes() const { return view_; }

 private:
  friend bool read_whole_file(const std::filesystem::path& path, FileBytes* file, std::string* error,
                              std::uint64_t limit);
  BulkBuffer buffer_;
  std::string grown_;  // used instead when the file grew while it was read
  std::string_view view_;
};
bool read_whole_file(const std::filesystem::path& path, FileBytes* file, std::string* error,
                     std::uint64_t limit = kDefaultReadLimit);

}  // namespace zadkit::platform

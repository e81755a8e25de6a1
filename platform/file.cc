/*
 * Opens files for reading, refusing folders before the open, and reads whole inputs up to a byte
 * cap. Failures are reported through errno, which system_reason turns into GBK text.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/codec.h"

namespace zadkit::platform {

File open_for_reading(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    errno = EISDIR;
    return nullptr;
  }
  return File(std::fopen(path.c_str(), "rb"));
}

File open_regular_for_reading(const std::filesystem::path& path) {
  // O_NONBLOCK keeps the open from waiting for a writer on a FIFO. It is cleared once fstat shows
  // a regular file, so later reads block as usual.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    const int reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    errno = reason;
    return nullptr;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  File file(::fdopen(fd, "rb"));
  if (!file) ::close(fd);
  return file;
}

std::string system_reason(int error_number) {
  // The C library's text in the program's locale; shown inside GBK messages.
  return arg_to_gbk(std::strerror(error_number));
}

std::string system_reason() { return system_reason(errno); }

bool read_to_end(std::FILE* file, std::string* bytes, std::uint64_t limit) {
  char buffer[1 << 16];
  std::size_t got = 0;
  std::uint64_t taken = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    taken += got;
    // The check comes after each chunk is read, so up to one buffer past the limit may be read.
    // The chunk that crosses the limit is not appended.
    if (taken > limit) {
      errno = EFBIG;
      return false;
    }
    bytes->append(buffer, got);
  }
  return std::ferror(file) == 0;
}

}  // namespace zadkit::platform

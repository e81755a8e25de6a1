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

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {}, second {};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string system_reason(int error_number) {
  // The C library's text in the program's locale; shown inside GBK messages.
  return arg_to_gbk(std::strerror(error_number));
}

std::string system_reason() { return system_reason(errno); }

File open_file(const std::filesystem::path& path, const char* mode) { return File(std::fopen(path.c_str(), mode)); }

}  // namespace zadkit::platform

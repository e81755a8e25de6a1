#include "platform/file.h"

#include <cerrno>
#include <system_error>

namespace zadkit::platform {

File open_for_reading(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    errno = EISDIR;
    return nullptr;
  }
  return File(std::fopen(path.c_str(), "rb"));
}

bool read_to_end(std::FILE* file, std::string* bytes) {
  char buffer[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, got);
  return std::ferror(file) == 0;
}

File open_file(const std::filesystem::path& path, const char* mode) { return File(std::fopen(path.c_str(), mode)); }

}  // namespace zadkit::platform

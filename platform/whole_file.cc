#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zadkit::platform {
namespace {

std::string with_reason(std::string_view text, const std::filesystem::path& path, int error_number) {
  return gbk(text) + path_for_message(path) + ": " + system_reason(error_number);
}

// The texts of a failure leave errno as the failure set it, for the caller.
std::string open_failure(const std::filesystem::path& path) {
  const int reason = errno;
  std::string text = reason == EINVAL ? gbk("不是普通文件,无法读取: ") + path_for_message(path)
                                      : with_reason("无法打开文件: ", path, reason);
  errno = reason;
  return text;
}

std::string read_failure(const std::filesystem::path& path) {
  const int reason = errno;
  std::string text = with_reason("无法读取文件: ", path, reason);
  errno = reason;
  return text;
}

// Leaves errno EFBIG, which tells the caller that the bound refused the file.
std::string too_large(const std::filesystem::path& path, std::uint64_t limit) {
  std::string text = gbk("文件太大,无法读取: ") + path_for_message(path) + gbk(" (超过 ") + std::to_string(limit) +
                     gbk(" 字节)");
  errno = EFBIG;
  return text;
}

// The size of an open file as the system reports it, 0 when unknown.
std::uint64_t size_of(const std::filesystem::path& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

// Opens a regular file whose size, as the system reports it, is within
// `limit`; null with `error` set otherwise.
File open_bounded(const std::filesystem::path& path, std::uint64_t limit, std::uint64_t* size, std::string* error) {
  File file = open_regular_for_reading(path);
  if (!file) {
    *error = open_failure(path);
    return nullptr;
  }
  *size = size_of(path);
  if (*size > limit) {
    file.reset();  // closed before errno is set for the caller
    *error = too_large(path, limit);
    return nullptr;
  }
  return file;
}

// Appends what is left of the file (it may have grown since its size was
// taken), `room` bytes at most. The file is closed after a failure, before
// errno is set for the caller.
bool read_rest(File& file, std::string* bytes, std::uint64_t room, const std::filesystem::path& path,
               std::uint64_t limit, std::string* error) {
  if (read_to_end(file.get(), bytes, room)) return true;
  const int reason = errno;
  file.reset();
  errno = reason;
  *error = reason == EFBIG ? too_large(path, limit) : read_failure(path);
  return false;
}

}  // namespace

bool read_whole_file(const std::filesystem::path& path, std::string* bytes, std::string* error, std::uint64_t limit) {
  std::uint64_t size = 0;
  File file = open_bounded(path, limit, &size, error);
  if (!file) return false;
  std::string content(static_cast<std::size_t>(size), '\0');
  content.resize(std::fread(content.data(), 1, content.size(), file.get()));
  if (!read_rest(file, &content, limit - content.size(), path, limit, error)) return false;
  *bytes = std::move(content);
  return true;
}

bool read_file_start(const std::filesystem::path& path, std::size_t limit, std::string* bytes, std::string* error) {
  File file = open_regular_for_reading(path);
  if (!file) {
    *error = open_failure(path);
    return false;
  }
  std::string content;
  char buffer[1 << 16];
  while (content.size() < limit) {
    const std::size_t wanted = std::min(sizeof buffer, limit - content.size());
    const std::size_t got = std::fread(buffer, 1, wanted, file.get());
    content.append(buffer, got);
    if (got < wanted) break;
  }
  if (std::ferror(file.get())) {
    *error = read_failure(path);
    return false;
  }
  *bytes = std::move(content);
  return true;
}

std::string read_failure_reason(std::uint64_t limit) {
  const int reason = errno;
  if (reason == EINVAL) return gbk("不是普通文件");
  if (reason != EFBIG) return system_reason(reason);
  constexpr std::uint64_t kMiB = 1u << 20;
  const std::string bound =
      limit % kMiB == 0 ? std::to_string(limit / kMiB) + " MiB" : std::to_string(limit) + gbk(" 字节");
  return gbk("文件太大(超过 ") + bound + ")";
}

bool read_whole_file(const std::filesystem::path& path, FileBytes* result, std::string* error, std::uint64_t limit) {
  std::uint64_t size = 0;
  File file = open_bounded(path, limit, &size, error);
  if (!file) return false;
  BulkBuffer buffer(static_cast<std::size_t>(size));
  if (size > 0 && !buffer.data()) {
    *error = gbk("内存不足,无法读取文件: ") + path_for_message(path);
    errno = ENOMEM;
    return false;
  }
  const std::size_t got = size > 0 ? std::fread(buffer.data(), 1, static_cast<std::size_t>(size), file.get()) : 0;
  std::string grown;
  if (!read_rest(file, &grown, limit - got, path, limit, error)) return false;
  if (grown.empty()) {
    result->buffer_ = std::move(buffer);
    result->grown_.clear();
    result->view_ = std::string_view(result->buffer_.data(), got);
  } else {
    result->grown_ = std::string(buffer.data(), got) + grown;
    result->buffer_ = BulkBuffer();
    result->view_ = result->grown_;
  }
  return true;
}

}  // namespace zadkit::platform

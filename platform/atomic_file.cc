#include "platform/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace zadkit::platform {
namespace {

// Creates `path` exclusively; -1 with errno set when it cannot.
int create_new(const std::filesystem::path& path) {
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}

}  // namespace

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::open(const std::filesystem::path& target) {
  discard();
  target_ = target;
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string suffix = ".part" + std::to_string(random() % 1000000u);
    std::filesystem::path candidate = target;
    candidate += suffix;
    int fd = create_new(candidate);
    if (fd < 0 && errno == ENAMETOOLONG) {
      candidate = target.parent_path() / suffix;
      fd = create_new(candidate);
    }
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    ::close(fd);
    aside_ = candidate;
    out_.open(aside_, std::ios::binary | std::ios::trunc);
    if (out_) return true;
    discard();
    return false;
  }
  return false;
}

bool AtomicFile::commit() {
  if (aside_.empty() || !out_.is_open()) return false;
  out_.flush();
  out_.close();
  if (out_.fail()) {
    discard();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(aside_, target_, ec);
  if (ec) {
    discard();
    return false;
  }
  aside_.clear();
  return true;
}

void AtomicFile::discard() {
  if (out_.is_open()) out_.close();
  out_.clear();
  if (aside_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(aside_, ec);
  aside_.clear();
}

}  // namespace zadkit::platform

#include "platform/run_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/run_cleanup.h"

namespace zadkit::platform {
namespace {
namespace fs = std::filesystem;

constexpr std::string_view kRunPrefix = "zadkit-run-";
constexpr std::string_view kPendingPrefix = ".zadkit-run-";
constexpr std::size_t kUniquePart = 6;  // mkdtemp's XXXXXX
// A sweep that removes a folder between our making and locking it sends us
// round again; that many times in a row means something else is wrong.
constexpr int kAttempts = 8;

bool is_named(std::string_view name, std::string_view prefix) {
  if (name.size() != prefix.size() + kUniquePart || name.substr(0, prefix.size()) != prefix) return false;
  for (char c : name.substr(prefix.size())) {
    const bool letter_or_digit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!letter_or_digit) return false;
  }
  return true;
}

// The folder `name` in `parent`, opened without following a link; -1 when it
// is no folder, or not this user's.
int open_own_folder(int parent, const std::string& name) {
  const int folder = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return -1;
  struct stat info {};
  if (fstat(folder, &info) != 0 || info.st_uid != geteuid()) {
    close(folder);
    return -1;
  }
  return folder;
}

// Removes the folders in `parent` that runs left when they ended without
// removing them: those whose lock is free. A folder that cannot be locked
// at all (a file system without locks) is kept.
void sweep_ended_runs(const fs::path& parent) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (is_named(name, kRunPrefix) || is_named(name, kPendingPrefix)) names.push_back(std::move(name));
  }
  if (names.empty()) return;
  const int parent_fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd < 0) return;
  for (const std::string& name : names) {
    const int folder = open_own_folder(parent_fd, name);
    if (folder < 0) continue;
    if (flock(folder, LOCK_EX | LOCK_NB) == 0) {
      if (is_named(name, kRunPrefix)) {
        fs::remove_all(parent / name, ec);  // links inside are removed, not followed
      } else {
        unlinkat(parent_fd, name.c_str(), AT_REMOVEDIR);  // not yet in use: empty
      }
    }
    close(folder);
  }
  close(parent_fd);
}

// Gives a locked folder its run name, never over another folder.
bool rename_into_place(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL) return false;
  // A file system that cannot refuse to replace: the name is unique to us but for a tiny chance.
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) {
    errno = EEXIST;
    return false;
  }
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool same_folder(int folder, const fs::path& path) {
  struct stat open_info {}, named_info {};
  return fstat(folder, &open_info) == 0 && lstat(path.c_str(), &named_info) == 0 &&
         open_info.st_dev == named_info.st_dev && open_info.st_ino == named_info.st_ino;
}

std::string cannot_make(const fs::path& parent, int error_number) {
  return gbk("无法在文件夹中建立临时文件夹: ") + path_for_message(parent) + ": " + system_reason(error_number);
}

}  // namespace

std::optional<RunFolder> RunFolder::create(const fs::path& given_parent, std::string* error) {
  std::error_code ec;
  // Absolute, so that the folder can be removed from anywhere (an ending
  // signal) and means one folder whatever the current folder becomes.
  const fs::path parent = fs::absolute(given_parent, ec);
  if (ec) {
    *error = cannot_make(given_parent, ec.value());
    return std::nullopt;
  }
  sweep_ended_runs(parent);
  int last_error = 0;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string pending = (parent / (std::string(kPendingPrefix) + "XXXXXX")).string();
    // mkdtemp makes the folder with mode 0700 under a name it picks at random.
    if (::mkdtemp(pending.data()) == nullptr) {
      *error = cannot_make(parent, errno);
      return std::nullopt;
    }
    const fs::path final_path = parent / (std::string(kRunPrefix) + pending.substr(pending.size() - kUniquePart));
    const int lock = open(pending.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) {  // a sweep removed it before it was locked
      last_error = errno;
      continue;
    }
    // A file system without locks: the folder is used unlocked (no sweep
    // can take it either). A sweep holding it: it is about to go.
    if (flock(lock, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      last_error = errno;
      close(lock);
      continue;
    }
    // An ending signal waits while the folder gets its run name and its
    // registration: it finds it registered as soon as it has the name.
    EndingSignalsBlocked blocked;
    if (!rename_into_place(pending, final_path) || !same_folder(lock, final_path)) {
      last_error = errno;
      close(lock);
      ::rmdir(pending.c_str());
      continue;
    }
    return RunFolder(final_path, lock, register_run_folder(final_path));
  }
  *error = cannot_make(parent, last_error);
  return std::nullopt;
}

RunFolder::~RunFolder() { remove(); }

RunFolder::RunFolder(RunFolder&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      lock_(std::exchange(other.lock_, -1)),
      cleanup_slot_(std::exchange(other.cleanup_slot_, -1)) {}

RunFolder& RunFolder::operator=(RunFolder&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
    lock_ = std::exchange(other.lock_, -1);
    cleanup_slot_ = std::exchange(other.cleanup_slot_, -1);
  }
  return *this;
}

void RunFolder::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  unregister_run_folder(cleanup_slot_);
  if (lock_ >= 0) close(lock_);
  path_.clear();
  lock_ = -1;
  cleanup_slot_ = -1;
}

}  // namespace zadkit::platform

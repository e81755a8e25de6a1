#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <random>
#include <streambuf>
#include <string>
#include <system_error>

#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zadkit::platform {
namespace {

namespace fs = std::filesystem;

bool named_aside_files_only = false;
std::vector<std::string>* recorded_steps = nullptr;

// Marks a step whose order the writer's tests check.
void step(const char* name) {
  if (recorded_steps) recorded_steps->push_back(name);
}

// The writer's files beside a target are "<target><mark>NNNNNN", its copies
// of old contents in the private folder "<target><backup mark>NNNNNN".
constexpr std::string_view kAsideMark = ".part";
constexpr std::string_view kBackupMark = ".backup";
constexpr size_t kNameDigits = 6;

// Closes a descriptor at the end of a scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

fs::path folder_of(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

std::string numbered(std::string_view mark, std::mt19937& random) {
  std::array<char, kNameDigits + 1> digits{};
  std::snprintf(digits.data(), digits.size(), "%06u", static_cast<unsigned>(random() % 1000000u));
  return std::string(mark) + digits.data();
}

// Creates `path` exclusively, readable and writable by its owner alone; -1
// with errno set when it cannot.
int create_new(const fs::path& path) { return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600); }

// Creates a file under a name no file had: "<stem><mark>NNNNNN" in `folder`,
// or "<mark>NNNNNN" where that name is too long. -1 with errno set when it
// cannot.
int create_numbered(const fs::path& folder, const std::string& stem, std::string_view mark, fs::path* made) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string number = numbered(mark, random);
    fs::path candidate = folder / (stem + number);
    int fd = create_new(candidate);
    if (fd < 0 && errno == ENAMETOOLONG) {
      candidate = folder / number;
      fd = create_new(candidate);
    }
    if (fd >= 0) {
      *made = candidate;
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

// A file without a name in `folder`, or -1 where the file system has no such
// files (errno tells).
int create_anonymous(const fs::path& folder) {
#ifdef O_TMPFILE
  if (named_aside_files_only) {
    errno = EOPNOTSUPP;
    return -1;
  }
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
#else
  (void)folder;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// True for a name that the writer gives its files beside `target_name`.
bool is_aside_name(std::string_view name, std::string_view target_name) {
  constexpr size_t kSuffixLength = kAsideMark.size() + kNameDigits;
  if (name.size() == target_name.size() + kSuffixLength && name.starts_with(target_name)) {
    name.remove_prefix(target_name.size());
  }
  return name.size() == kSuffixLength && name.starts_with(kAsideMark) &&
         std::all_of(name.begin() + kAsideMark.size(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Marks a named file beside the target as in use for as long as this run
// holds it open: the lock goes with the open file, so a killed run leaves its
// file unlocked. False when a sweep got there first, between the file's
// creation and the lock (it removes the file). Where the system has no such
// locks the file is not marked, and sweeps there remove nothing.
bool mark_live(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK;
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

// Removes the files that killed runs left beside `target`: regular files of
// this user under the writer's names for it that no running writer holds.
void sweep_dead_asides(const fs::path& target) {
  DIR* folder = ::opendir(folder_of(target).c_str());
  if (folder == nullptr) return;
  const std::string target_name = target.filename().string();
  const int folder_fd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    if (!is_aside_name(entry->d_name, target_name)) continue;
    struct stat named {};
    if (::fstatat(folder_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        named.st_uid != ::geteuid()) {
      continue;
    }
    const Descriptor file(::openat(folder_fd, entry->d_name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      continue;
    }
    ::unlinkat(folder_fd, entry->d_name, 0);
  }
  ::closedir(folder);
}

// The file a chain of symbolic links named `target` leads to (the target
// itself when it is no link); links are followed at most 40 deep.
fs::path resolve_links(fs::path target) {
  for (int depth = 0; depth < 40; ++depth) {
    std::error_code ec;
    if (!fs::is_symlink(target, ec)) return target;
    fs::path link = fs::read_symlink(target, ec);
    if (ec) return target;
    target = link.is_absolute() ? link : target.parent_path() / link;
  }
  return target;
}

// What stands at the target now: followed through links for a name the user
// gave, the name itself for a derived one. False when nothing is there.
bool look_at(const fs::path& target, TargetName name, struct stat* found) {
  return (name == TargetName::kNamedByUser ? ::stat(target.c_str(), found) : ::lstat(target.c_str(), found)) == 0;
}

// A file whose owner, group, mode and extended attributes a new file takes
// over, or that is written in place. A second hard link at a derived name is
// a planted link like a symbolic one: it passes nothing on.
bool is_kept(const struct stat& found, TargetName name) {
  return S_ISREG(found.st_mode) && (name == TargetName::kNamedByUser || found.st_nlink == 1);
}

// The process's umask, read without changing it: a umask() pair would race
// with threads that create files meanwhile.
mode_t current_umask() {
  if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
    std::array<char, 256> line{};
    unsigned mask = 0;
    bool found = false;
    while (!found && std::fgets(line.data(), line.size(), status) != nullptr) {
      found = std::sscanf(line.data(), "Umask: %o", &mask) == 1;
    }
    std::fclose(status);
    if (found) return static_cast<mode_t>(mask & 0777);
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Puts the data of an open file on disk. A kind of file that the system
// cannot sync counts as synced.
bool synced(int fd) {
  while (::fsync(fd) != 0) {
    if (errno == EINTR) continue;
    return errno == EINVAL || errno == EROFS || errno == EOPNOTSUPP || errno == ENOSYS;
  }
  return true;
}

// Puts a folder's names on disk. A folder that can be written but not read
// cannot be opened to sync it; it is left as it is.
bool synced_folder(const fs::path& folder) {
  const Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() < 0) return errno == EACCES;
  return synced(opened.get());
}

// Copies the first `limit` bytes of `from` (all of it when shorter) over the
// start of `to`. The number of bytes copied, or -1 with errno set.
off_t copy_start(int from, int to, off_t limit) {
  std::string buffer(1 << 16, '\0');
  off_t at = 0;
  while (at < limit) {
    const size_t want = static_cast<size_t>(std::min<off_t>(static_cast<off_t>(buffer.size()), limit - at));
    const ssize_t got = ::pread(from, buffer.data(), want, at);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return -1;
    if (got == 0) break;
    for (ssize_t put = 0; put < got;) {
      const ssize_t written = ::pwrite(to, buffer.data() + put, static_cast<size_t>(got - put), at + put);
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        if (written == 0) errno = EIO;
        return -1;
      }
      put += written;
    }
    at += got;
  }
  return at;
}

// Reads a list or a value of extended attributes through `get` (a
// listxattr or getxattr call taking a buffer and its size); nullopt with
// errno set on a failure.
template <typename Get>
std::optional<std::string> read_attributes(Get get) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    const ssize_t size = get(nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : get(bytes.data(), bytes.size());
    if (got >= 0) {
      bytes.resize(static_cast<size_t>(got));
      return bytes;
    }
    if (errno != ERANGE) return std::nullopt;  // ERANGE: it grew meanwhile
  }
  return std::nullopt;
}

// Gives the open file `to` every extended attribute of `from` (a link there
// not followed), access lists among them. File capabilities are left out: a
// write drops them from a file as well. False when one cannot be read or set.
bool copy_attributes(const fs::path& from, int to) {
  auto names = read_attributes([&](char* buffer, size_t size) { return ::llistxattr(from.c_str(), buffer, size); });
  if (!names) return errno == EOPNOTSUPP;  // a file system without them
  for (size_t at = 0; at < names->size();) {
    const std::string name(names->c_str() + at);
    at += name.size() + 1;
    if (name.empty() || name == "security.capability") continue;
    const auto value = read_attributes(
        [&](char* buffer, size_t size) { return ::lgetxattr(from.c_str(), name.c_str(), buffer, size); });
    if (!value) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    // The system may have given the new file the same value already (a
    // security label): setting it again could need rights the user lacks.
    const auto own = read_attributes([&](char* buffer, size_t size) { return ::fgetxattr(to, name.c_str(), buffer, size); });
    if (own == value) continue;
    if (::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace

// A write buffer over a file descriptor that can seek (the formats fill in
// lengths after their data).
class AtomicFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd) { setp(data_.data(), data_.data() + data_.size()); }
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!flush_buffer()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return flush_buffer() ? 0 : -1; }
  pos_type seekoff(off_type offset, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    if (!flush_buffer()) return pos_type(off_type(-1));
    const int whence = dir == std::ios_base::beg ? SEEK_SET : dir == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (at < 0) error_ = errno;
    return pos_type(off_type(at));
  }
  pos_type seekpos(pos_type position, std::ios_base::openmode mode) override {
    return seekoff(off_type(position), std::ios_base::beg, mode);
  }

 private:
  bool flush_buffer() {
    const char* from = pbase();
    while (from < pptr()) {
      const ssize_t written = ::write(fd_, from, static_cast<size_t>(pptr() - from));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        error_ = written < 0 ? errno : EIO;
        return false;
      }
      from += written;
    }
    setp(data_.data(), data_.data() + data_.size());
    return true;
  }

  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> data_{};
};

AtomicFile::AtomicFile() : out_(nullptr) {}

AtomicFile::~AtomicFile() { discard(); }

int AtomicFile::last_error() const {
  if (error_ == 0 && buffer_) return buffer_->error();
  return error_;
}

std::string AtomicFile::reason() const {
  if (wrong_kind_) return gbk("不是普通文件");
  if (!detail_.empty()) return detail_;
  const int error_number = last_error();
  return error_number == 0 ? std::string() : system_reason(error_number);
}

std::string AtomicFile::error() const {
  std::string text = gbk("无法写入文件: ") + path_for_message(named_);
  const std::string why = reason();
  if (!why.empty()) text += ": " + why;
  return text;
}

bool AtomicFile::fail() {
  error_ = errno;
  discard();
  return false;
}

bool AtomicFile::refuse_kind() {
  discard();
  error_ = 0;
  wrong_kind_ = true;
  return false;
}

// A regular file that the user may not write is not replaced either: the
// system's answer to opening it for writing decides, and a file without any
// write permission bit counts as read-only even where the system would let
// the writer through. `found` is what stands at the target (look_at).
bool AtomicFile::refused(const struct stat& found) {
  if (!S_ISREG(found.st_mode)) return false;
  if ((found.st_mode & 0222) == 0) {
    errno = EACCES;
    return !fail();
  }
  if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return !fail();
  return false;
}

bool AtomicFile::open(const fs::path& target, TargetName name) {
  discard();
  error_ = 0;
  wrong_kind_ = false;
  in_place_ = false;
  detail_.clear();
  named_ = target;
  name_ = name;
  target_ = name == TargetName::kNamedByUser ? resolve_links(target) : target;
  struct stat existing {};
  target_existed_ = look_at(target_, name_, &existing);
  if (target_existed_) {
    if (S_ISDIR(existing.st_mode)) {
      errno = EISDIR;
      return fail();
    }
    if (S_ISCHR(existing.st_mode)) return open_device();
    if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return refuse_kind();
    if (refused(existing)) return false;
    // A file the user reaches by other names too stays one file.
    in_place_ = is_kept(existing, name_) && existing.st_nlink > 1;
  }
  if (!create_aside()) {
    // A writable file in a folder that cannot be written is written in place.
    if ((errno != EACCES && errno != EPERM) || !target_existed_ || !is_kept(existing, name_)) return fail();
    if (!create_staging()) return fail();
    in_place_ = true;
  }
  buffer_ = std::make_unique<Buffer>(fd_);
  out_.rdbuf(buffer_.get());
  out_.clear();
  return true;
}

// The file beside the target that takes the content: without a name where
// the file system allows it, else under a fresh name, marked as in use, after
// the files that killed runs left there were removed.
bool AtomicFile::create_aside() {
  const fs::path folder = folder_of(target_);
  fd_ = create_anonymous(folder);
  if (fd_ >= 0) {
    anonymous_ = true;
    (void)::flock(fd_, LOCK_EX | LOCK_NB);  // it gets a name just before the rename
    return true;
  }
  sweep_dead_asides(target_);
  for (int attempt = 0; attempt < 16; ++attempt) {
    fd_ = create_numbered(folder, target_.filename().string(), kAsideMark, &aside_);
    if (fd_ < 0) return false;
    if (mark_live(fd_)) return true;
    ::close(fd_);  // the sweep that took it removes it
    fd_ = -1;
    aside_.clear();
  }
  errno = EEXIST;
  return false;
}

// The file that takes the content of a file written in place whose folder
// cannot be written: in the private folder, without a name (nobody else can
// see into that folder, so a name needs no hiding either).
bool AtomicFile::create_staging() {
  const auto folder = private_folder(&detail_);
  if (!folder) return false;
  fd_ = create_anonymous(*folder);
  if (fd_ >= 0) return true;
  fs::path made;
  fd_ = create_numbered(*folder, target_.filename().string(), kAsideMark, &made);
  if (fd_ < 0) return false;
  ::unlink(made.c_str());
  return true;
}

// A character device (the null device, a terminal) cannot be replaced by a
// file and holds no half file: it is written directly, without waiting for
// it at the open.
bool AtomicFile::open_device() {
  fd_ = ::open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return fail();
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail();
  direct_ = true;
  buffer_ = std::make_unique<Buffer>(fd_);
  out_.rdbuf(buffer_.get());
  out_.clear();
  return true;
}

bool AtomicFile::write(std::string_view bytes) {
  if (fd_ < 0) return false;
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out_.good();
}

bool AtomicFile::commit() {
  if (fd_ < 0) return false;
  out_.flush();
  if (!out_.good()) {
    errno = buffer_->error() != 0 ? buffer_->error() : EIO;
    return fail();
  }
  if (direct_) {
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    direct_ = false;
    return closed || fail();
  }
  // The file may have been made read-only, or linked elsewhere, while the
  // content was written.
  struct stat existing {};
  const bool exists = look_at(target_, name_, &existing);
  if (exists && refused(existing)) return false;
  const bool kept = exists && is_kept(existing, name_);
  if (in_place_ || (kept && (existing.st_nlink > 1 || !give_attributes(existing)))) return write_in_place();
  if (!kept && !anonymous_ && ::fchmod(fd_, 0666 & ~current_umask()) != 0) return fail();
  return replace();
}

// Gives the new file the owner, group, extended attributes and permission
// bits of the file it replaces; false where it cannot have them (the file is
// then written in place instead). Set-id bits are not carried over, as a
// write drops them from a file. The mode comes last: an access list sets the
// group's bits, and the mode sets them back.
bool AtomicFile::give_attributes(const struct stat& existing) {
  return ::fchown(fd_, existing.st_uid, existing.st_gid) == 0 && copy_attributes(target_, fd_) &&
         ::fchmod(fd_, existing.st_mode & 0777) == 0;
}

// Puts the new file on disk, then under the target's name, then that name on
// disk. The file stays open (and marked as in use) until it has its name.
bool AtomicFile::replace() {
  step("sync file");
  if (!synced(fd_)) return fail();
  if (anonymous_ && !give_name()) return fail();
  step("rename");
  if (::rename(aside_.c_str(), target_.c_str()) != 0) return fail();
  aside_.clear();
  close_file();
  step("sync folder");
  if (!synced_folder(folder_of(target_))) return fail();
  return true;
}

// Links an anonymous file into the target's folder under a fresh name.
bool AtomicFile::give_name() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  std::random_device seed;
  std::mt19937 random(seed());
  step("link");
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string number = numbered(kAsideMark, random);
    fs::path candidate = target_;
    candidate += number;
    int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
    if (linked != 0 && errno == ENAMETOOLONG) {
      candidate = folder_of(target_) / number;
      linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, candidate.c_str(), AT_SYMLINK_FOLLOW);
    }
    if (linked == 0) {
      aside_ = candidate;
      anonymous_ = false;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

// Writes the new content over the existing file, which keeps its owner,
// group, mode, extended attributes and hard links. Its old content is copied
// away first; when the write fails it is written back.
bool AtomicFile::write_in_place() {
  const Descriptor target(::open(target_.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat found {};
  if (target.get() < 0 || ::fstat(target.get(), &found) != 0) return fail();
  if (!S_ISREG(found.st_mode)) return refuse_kind();
  if (name_ == TargetName::kDerived && found.st_nlink != 1) {
    errno = EMLINK;  // a link planted at a derived name in a folder that cannot be written
    return fail();
  }
  fs::path backup_path;
  const Descriptor backup(make_backup(target.get(), &backup_path));
  if (backup.get() < 0) return fail();
  struct stat content {};
  step("write in place");
  // Written over the old content and then cut to length: the file is never
  // empty on the way, and a full disk is met only past the old length.
  const bool written = ::fstat(fd_, &content) == 0 && copy_start(fd_, target.get(), content.st_size) >= 0 &&
                       ::ftruncate(target.get(), content.st_size) == 0 && (step("sync file"), synced(target.get()));
  if (!written) {
    const int error = errno;
    const off_t old_length = ::lseek(backup.get(), 0, SEEK_END);
    const bool restored = old_length >= 0 && copy_start(backup.get(), target.get(), old_length) == old_length &&
                          ::ftruncate(target.get(), old_length) == 0 && synced(target.get());
    if (restored) {
      ::unlink(backup_path.c_str());
    } else {
      detail_ = system_reason(error) + gbk("; 原有内容保存在: ") + path_for_message(backup_path);
    }
    errno = error;
    return fail();
  }
  step("remove backup");
  ::unlink(backup_path.c_str());
  discard();
  return true;
}

// Copies the old content of the open `target` (as long as it was when it was
// opened, however it grows) into a new file of the private folder, and puts
// that copy on disk. Its descriptor, or -1 with detail_ saying why (nothing
// was changed then).
int AtomicFile::make_backup(int target, fs::path* backup) {
  const auto folder = private_folder(&detail_);
  if (!folder) return -1;
  struct stat found {};
  const int fd = create_numbered(*folder, target_.filename().string(), kBackupMark, backup);
  const bool made = fd >= 0 && ::fstat(target, &found) == 0 && copy_start(target, fd, found.st_size) >= 0 &&
                    (step("sync backup"), synced(fd)) && synced_folder(*folder);
  if (made) return fd;
  const int error = errno;
  detail_ = gbk("无法备份原有内容: ") + path_for_message(fd >= 0 ? *backup : *folder) + ": " + system_reason(error);
  if (fd >= 0) {
    ::close(fd);
    ::unlink(backup->c_str());
  }
  errno = error;
  return -1;
}

void AtomicFile::close_file() {
  out_.rdbuf(nullptr);
  buffer_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  anonymous_ = false;
  direct_ = false;
}

void AtomicFile::discard() {
  const int saved = errno;
  close_file();
  in_place_ = false;
  if (!aside_.empty()) ::unlink(aside_.c_str());
  aside_.clear();
  errno = saved;
}

bool write_file_atomically(const fs::path& path, std::string_view bytes, TargetName name, std::string* error) {
  AtomicFile file;
  if (file.open(path, name) && file.write(bytes) && file.commit()) return true;
  *error = file.error();
  return false;
}

namespace atomic_file_testing {
void set_named_aside_files_only(bool on) { named_aside_files_only = on; }
void record_steps(std::vector<std::string>* steps) { recorded_steps = steps; }
}  // namespace atomic_file_testing

}  // namespace zadkit::platform

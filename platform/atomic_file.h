#pragma once
// Whole-file writes that never leave half a file: the new content goes into a
// fresh file beside the target, which is renamed over the target only when
// everything was written.
//
// Where the file system allows it the fresh file has no name at all until it
// is complete, so a run that is killed leaves nothing behind. A target that is
// a symbolic link gets its new content where the link leads (the link stays),
// and a target that exists keeps its permission bits. A folder is never
// replaced; a device (such as the null device) is written directly.
#include <filesystem>
#include <memory>
#include <ostream>

struct stat;

namespace zadkit::platform {

class AtomicFile {
 public:
  AtomicFile();
  // A file that was opened and not committed is removed again.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates a new file beside `target` (or beside the file a link named
  // `target` leads to) under no name or a name that no file had before, so
  // that a planted file or link is never written through. When the target's
  // name leaves no room for a longer name, a short one is used in the same
  // folder. False when no such file can be created.
  bool open(const std::filesystem::path& target);

  // Where the content goes; seeking is allowed.
  std::ostream& stream() { return out_; }

  // Flushes, closes and renames the file over the target. False on any
  // failure, and then the target is as it was and nothing else stays.
  bool commit();

  // Gives up: removes the file beside the target.
  void discard();

  // The system's error number of the last failure (0 when none), so that a
  // message can give the reason.
  int last_error() const;

 private:
  class Buffer;
  bool fail();
  bool give_name();
  bool open_special(const struct stat& existing);

  std::filesystem::path target_, aside_;
  int fd_ = -1;
  bool anonymous_ = false;  // the file has no name yet
  bool direct_ = false;     // a device written in place
  std::unique_ptr<Buffer> buffer_;
  std::ostream out_;
  int error_ = 0;
};

}  // namespace zadkit::platform

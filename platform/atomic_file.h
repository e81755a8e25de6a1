#pragma once
// Whole-file writes that never leave half a file: the new content goes into a
// fresh file beside the target, which is renamed over the target only when
// everything was written.
#include <filesystem>
#include <fstream>

namespace zadkit::platform {

class AtomicFile {
 public:
  AtomicFile() = default;
  // A file that was opened and not committed is removed again.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates a new file beside `target` under a name that no file had before,
  // so that a planted file or link is never written through. When the
  // target's name leaves no room for a longer name, a short one is used in
  // the same folder. False when no such file can be created.
  bool open(const std::filesystem::path& target);

  // Where the content goes; seeking is allowed.
  std::ostream& stream() { return out_; }

  // Flushes, closes and renames the file over the target. False on any
  // failure, and then the target is as it was and nothing else stays.
  bool commit();

  // Gives up: removes the file beside the target.
  void discard();

 private:
  std::filesystem::path target_, aside_;
  std::ofstream out_;
};

}  // namespace zadkit::platform

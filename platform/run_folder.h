#pragma once
// A folder of one run's own. Files that a program puts at fixed names in the
// private or temporary folder (exchange files, batch files, logs, an
// intermediate library) go into a fresh folder made for the run, so that two
// copies of a program, or two runs at once, never share one.
//
// Nothing of a run stays for ever. The run holds a lock on its folder
// (flock on the folder itself) while the folder lives; the lock goes with the
// process however it ends. Each new run folder first sweeps its parent: a
// "zadkit-run-XXXXXX" folder of this user (no link) whose lock can be taken
// belongs to a run that has ended without removing it (killed outright), and
// is removed; the name keeps the user's own folders in a TEMP of theirs out
// of it. A folder is locked before it gets its run name (it is made as
// ".zadkit-run-XXXXXX", locked, then renamed), so that a sweep never takes
// the folder of a run that is just starting; an unlocked folder of the
// hidden name is empty and is removed too, the run that made it then starts
// over. On SIGTERM,
// SIGINT and SIGHUP the folder is removed before the process dies
// (run_cleanup.h).
#include <filesystem>
#include <optional>
#include <string>

namespace zadkit::platform {

class RunFolder {
 public:
  // Sweeps the folders of ended runs from `parent`, then makes a new folder
  // (mode 0700) inside it under a name no other run has. nullopt with
  // `error` (GBK, naming the parent and the reason) when it cannot be made.
  static std::optional<RunFolder> create(const std::filesystem::path& parent, std::string* error);

  // Removes the folder with everything in it (links inside are removed, not
  // followed).
  ~RunFolder();
  RunFolder(RunFolder&& other) noexcept;
  RunFolder& operator=(RunFolder&& other) noexcept;
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  // Absolute.
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  RunFolder(std::filesystem::path path, int lock, int cleanup_slot)
      : path_(std::move(path)), lock_(lock), cleanup_slot_(cleanup_slot) {}
  void remove();
  std::filesystem::path path_;
  int lock_ = -1;          // the folder opened and locked while it lives
  int cleanup_slot_ = -1;  // its registration for the ending signals
};

}  // namespace zadkit::platform

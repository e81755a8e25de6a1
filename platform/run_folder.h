#pragma once
// A folder of one run's own. Files that a program puts at fixed names in the
// private or temporary folder (exchange files, batch files, logs, an
// intermediate library) go into a fresh folder made for the run, so that two
// copies of a program, or two runs at once, never share one.
#include <filesystem>
#include <optional>
#include <string>

namespace zadkit::platform {

class RunFolder {
 public:
  // Makes a new folder (mode 0700) inside `parent` under a name no other run
  // has. nullopt with `error` (GBK, naming the parent and the reason) when it
  // cannot be made.
  static std::optional<RunFolder> create(const std::filesystem::path& parent, std::string* error);

  // Removes the folder with everything in it (links inside are removed, not
  // followed).
  ~RunFolder();
  RunFolder(RunFolder&& other) noexcept;
  RunFolder& operator=(RunFolder&& other) noexcept;
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  explicit RunFolder(std::filesystem::path path) : path_(std::move(path)) {}
  void remove();
  std::filesystem::path path_;
};

}  // namespace zadkit::platform

#include "platform/run_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zadkit::platform {

std::optional<RunFolder> RunFolder::create(const std::filesystem::path& parent, std::string* error) {
  std::string name = (parent / "run-XXXXXX").string();
  // mkdtemp makes the folder with mode 0700 under a name it picks at random.
  if (::mkdtemp(name.data()) == nullptr) {
    *error = gbk("无法在文件夹中建立临时文件夹: ") + path_for_message(parent) + ": " + system_reason(errno);
    return std::nullopt;
  }
  return RunFolder(std::filesystem::path(name));
}

RunFolder::~RunFolder() { remove(); }

RunFolder::RunFolder(RunFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}

RunFolder& RunFolder::operator=(RunFolder&& other) noexcept {
  if (this != &other) {
    remove();
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

void RunFolder::remove() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
  path_.clear();
}

}  // namespace zadkit::platform

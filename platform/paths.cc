#include "platform/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/codec.h"
#include "platform/file.h"

namespace zadkit::platform {
namespace {

std::string not_private(const std::filesystem::path& folder) {
  return gbk("文件夹不是本用户独有的(须为本用户所有、他人不可写、不是链接): ") + path_for_message(folder);
}

// True when `folder` is a real folder (no link) of this user that nobody else
// may write into: files that the toolkit puts there and then runs or reads
// back cannot be planted or changed by others.
bool is_private_folder(const std::filesystem::path& folder, std::string* error) {
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) {  // missing or out of reach: the system says which
    if (error) *error = gbk("无法使用文件夹: ") + path_for_message(folder) + ": " + system_reason();
    return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid() || (info.st_mode & 022) != 0) {
    if (error) *error = not_private(folder);
    return false;
  }
  return true;
}

// Creates `folder` (and its parents) and makes it private to this user.
bool make_private_folder(const std::filesystem::path& folder, std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = gbk("无法建立文件夹: ") + path_for_message(folder) + ": " + system_reason(ec.value());
    return false;
  }
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()) {
    if (error) *error = not_private(folder);
    return false;
  }
  if ((info.st_mode & 0777) != 0700 && chmod(folder.c_str(), 0700) != 0) {
    if (error) *error = not_private(folder) + ": " + system_reason();
    return false;
  }
  return true;
}

// True when XDG_RUNTIME_DIR can hold the private folder: a folder of this
// user (no link) that nobody else may write into and that we may write and
// search. Set but unusable, it counts as unset.
bool usable_runtime_folder(const char* runtime) {
  if (runtime == nullptr || *runtime != '/') return false;
  struct stat info {};
  return lstat(runtime, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 022) == 0 && faccessat(AT_FDCWD, runtime, W_OK | X_OK, AT_EACCESS) == 0;
}

// Folders that programs take from the environment are made absolute once, as
// the program starts and before anything can change its current folder, in
// the environment itself, so that its own calls and the programs it starts
// (in other folders) all mean one folder. A relative TEMP ("tmp") would
// otherwise name another folder for a program started in a run's folder.
// Every program that can ask for the temporary folder links this file, so
// none can forget it.
bool make_environment_folders_absolute() {
  const char* temp = std::getenv("TEMP");
  if (temp == nullptr || *temp == '\0' || *temp == '/') return true;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(temp, ec);
  return !ec && setenv("TEMP", absolute.c_str(), 1) == 0;
}
[[maybe_unused]] const bool environment_folders_absolute = make_environment_folders_absolute();

}  // namespace

bool is_path_separator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

size_t last_separator(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (is_path_separator(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

PathParts split_path(std::string_view path) {
  size_t cut = last_separator(path);
  if (cut == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, cut + 1)), std::string(path.substr(cut + 1))};
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && !is_path_separator(joined.back())) joined += kPathSeparator;
  joined += name;
  return joined;
}

std::filesystem::path program_folder() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return self.parent_path();
}

std::string executable_name(std::string_view program) {
  return std::string(program) + std::string(kExecutableSuffix);
}

std::filesystem::path toolkit_program(std::string_view program) {
  return program_folder() / executable_name(program);
}

std::optional<std::filesystem::path> private_folder(std::string* error) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); usable_runtime_folder(runtime)) {
    std::filesystem::path folder = std::filesystem::path(runtime) / "zadkit";
    if (make_private_folder(folder, nullptr)) return folder;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    std::filesystem::path folder = std::filesystem::path(home) / ".cache" / "zadkit";
    if (!make_private_folder(folder, error)) return std::nullopt;
    return folder;
  }
  if (error) *error = gbk("环境变量XDG_RUNTIME_DIR和HOME都没有设置,找不到本用户的文件夹");
  return std::nullopt;
}

std::optional<std::filesystem::path> temp_folder(std::string* error) {
  if (const char* temp = std::getenv("TEMP"); temp != nullptr && *temp != '\0') {
    // Programs put fixed names here and run or read them back: a folder that
    // others can write would let them plant those files.
    if (!is_private_folder(temp, error)) return std::nullopt;
    return std::filesystem::path(temp);
  }
  auto base = private_folder(error);
  if (!base) return std::nullopt;
  auto folder = *base / "tmp";
  if (!make_private_folder(folder, error)) return std::nullopt;
  return folder;
}

std::optional<std::string> path_to_gbk(const std::filesystem::path& path) {
  return utf8_to_gbk(path.string());
}

std::string path_for_message(const std::filesystem::path& path, std::string_view open, std::string_view close) {
  return gbk_naming_characters(path.string(), open, close).value_or(path.string());
}

std::filesystem::path path_from_gbk(std::string_view gbk_name) {
  if (auto utf8 = gbk_to_utf8(gbk_name)) return std::filesystem::path(*utf8);
  return std::filesystem::path(std::string(gbk_name));
}

bool same_file(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

std::optional<FileIdentity> file_identity(const std::filesystem::path& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uintmax_t>(info.st_dev), static_cast<std::uintmax_t>(info.st_ino)};
}

}  // namespace zadkit::platform

namespace zadkit::platform {

std::optional<std::filesystem::path> user_data_folder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    return std::filesystem::path(data) / "zadkit";
  }
  if (auto home = home_folder()) return *home / ".local" / "share" / "zadkit";
  return std::nullopt;
}

std::optional<std::filesystem::path> home_folder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') return std::filesystem::path(home);
  return std::nullopt;
}

}  // namespace zadkit::platform

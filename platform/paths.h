#pragma once
// Paths, folders and names as the toolkit uses them on this platform.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zadkit::platform {

#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
inline constexpr std::string_view kExecutableSuffix = ".exe";
#else
inline constexpr char kPathSeparator = '/';
inline constexpr std::string_view kExecutableSuffix = "";
#endif

// True for a byte that separates folders in a path on this platform (Windows
// takes both "\" and "/").
bool is_path_separator(char c);

// Position of the last folder separator in `path`, or npos.
size_t last_separator(std::string_view path);

// The folder part of a path including its final separator ("" when none) and
// the file name part after it.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts split_path(std::string_view path);

// Joins a folder and a name with one separator between them.
std::string join_path(std::string_view folder, std::string_view name);

// True when both names lead to one existing file, whatever links or spellings
// lead there; false when either does not exist. Writing to `b` would then
// empty `a`.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

// Which file stands at a name, a link there not followed. While a file stays
// it keeps its identity; a file put there anew (written beside and renamed
// into place, as the toolkit's writer does) has another one, even while the
// old file still exists elsewhere.
struct FileIdentity {
  std::uintmax_t device = 0;
  std::uintmax_t inode = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
// nullopt when nothing stands at the name.
std::optional<FileIdentity> file_identity(const std::filesystem::path& path);

// The folder that holds the running program (the toolkit folder).
std::filesystem::path program_folder();

// A program name as a file name: "test" becomes "test" here, "test.exe" on Windows.
std::string executable_name(std::string_view program);

// The full path of a toolkit program beside the running one.
std::filesystem::path toolkit_program(std::string_view program);

// The toolkit's private per-user folder ($XDG_RUNTIME_DIR/zadkit or
// ~/.cache/zadkit), created with mode 0700 when missing. Fixed file names that
// the toolkit writes and then reads or runs live here, never in a folder that
// other users can write. XDG_RUNTIME_DIR counts only when it is a folder of
// this user (no link) that nobody else may write and that we may write and
// search; set but unusable (or its zadkit folder not), it counts as unset.
// nullopt when it cannot be created.
std::optional<std::filesystem::path> private_folder(std::string* error = nullptr);

// The temporary folder: $TEMP when set, else private_folder()/tmp (0700).
// $TEMP is taken only when it names a folder of this user that nobody else
// can write and that is no symbolic link; otherwise nullopt with `error` (GBK)
// saying why. Errors are GBK texts. A relative $TEMP was made absolute in the
// environment as the program started, against the folder it started in.
std::optional<std::filesystem::path> temp_folder(std::string* error = nullptr);

// A file name as GBK text (for a batch line or a name field), nullopt when GBK
// cannot hold it.
std::optional<std::string> path_to_gbk(const std::filesystem::path& path);

// A path as text for a GBK message: its GBK form, where each character GBK
// cannot hold is written as its code between `open` and `close`
// ("游戏[U+1F600].gam"), so that the rest stays readable rather than the whole
// path turning into other characters; a name that is no UTF-8 at all as its
// bytes stand.
std::string path_for_message(const std::filesystem::path& path, std::string_view open = "[",
                             std::string_view close = "]");

// A GBK name from a format or a text as a file system path (UTF-8 on Linux);
// bytes that are not GBK are taken as they stand.
std::filesystem::path path_from_gbk(std::string_view gbk_name);

}  // namespace zadkit::platform

namespace zadkit::platform {

// The per-user data folder, $XDG_DATA_HOME/zadkit or ~/.local/share/zadkit:
// what a program keeps from run to run lives here, since the toolkit folder
// is read-only once installed. It is not created here (a writer creates it
// when first needed); nullopt when neither variable gives an absolute path.
std::optional<std::filesystem::path> user_data_folder();

// The user's home folder ($HOME); nullopt when it gives no absolute path.
std::optional<std::filesystem::path> home_folder();

}  // namespace zadkit::platform

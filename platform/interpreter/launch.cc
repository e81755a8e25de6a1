#include "platform/interpreter/launch.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>
#include <vector>

#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::platform {
namespace fs = std::filesystem;
namespace {

bool is_executable_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec) && access(path.c_str(), X_OK) == 0;
}

std::nullopt_t failure(std::string gbk_message, std::string* error) {
  *error = std::move(gbk_message);
  return std::nullopt;
}

// Whether a started program is the caller's own, ending with it, or the
// user's, outliving it.
enum class Lifetime { kEndsWithCaller, kOutlivesCaller };

// Starts a program detached from this one, all its standard streams on the
// null device (a window of its own is what the user sees, or nothing).
std::optional<ChildProcess> start_detached(const std::vector<std::string>& argv, const fs::path& folder,
                                           Lifetime lifetime, std::string* error) {
  if (!folder.empty()) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return failure(gbk("找不到文件夹：") + path_for_message(folder), error);
  }
  std::string reason;
  StartOptions options = StartOptions::hidden(folder);
  options.end_with_parent = lifetime == Lifetime::kEndsWithCaller;
  std::optional<ChildProcess> child = start_process(argv, options, &reason);
  if (!child) *error = gbk("无法启动程序 ") + arg_to_gbk(argv[0]) + gbk("：") + arg_to_gbk(reason);
  return child;
}

// xterm's own bitmap fonts show Chinese as blanks: as the terminal (also
// behind x-terminal-emulator, lxterm or uxterm) it gets the desktop's
// monospace font for the half-width characters and, for the double-width
// ones, the CJK font the toolkit needs at run time (or, without it, any font
// that holds Chinese). One CJK font for both would space out the Latin
// letters to its full width.
const std::vector<std::string> kXtermFonts = {"-fa", "monospace", "-fd", "WenQuanYi Micro Hei Mono:lang=zh-cn",
                                              "-fs", "11"};

bool is_xterm(const fs::path& terminal) {
  std::error_code ec;
  const fs::path program = fs::canonical(terminal, ec);
  const std::string name = (ec ? terminal : program).filename().string();
  return name == "xterm" || name == "lxterm" || name == "uxterm";
}

std::nullopt_t interpreter_missing(const fs::path& interpreter, std::string* error) {
  return failure(gbk("找不到命令解释程序：") + path_for_message(interpreter), error);
}

}  // namespace

fs::path interpreter_program() { return toolkit_program("batchrun"); }

std::optional<fs::path> find_desktop_program(std::string_view name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string_view::npos) {
    fs::path path{std::string(name)};
    if (is_executable_file(path)) return path;
    return std::nullopt;
  }
  const char* search = std::getenv("PATH");
  std::string_view folders = search != nullptr ? search : "";
  while (!folders.empty()) {
    size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;
    fs::path candidate = fs::path(std::string(folder)) / std::string(name);
    if (is_executable_file(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<ChildProcess> start_hidden(std::string_view gbk_line, const fs::path& folder,
                                         const fs::path& interpreter, std::string* error) {
  if (!is_executable_file(interpreter)) return interpreter_missing(interpreter, error);
  return start_detached({interpreter.string(), "/c", gbk_to_utf8_keeping_bytes(gbk_line)}, folder,
                        Lifetime::kEndsWithCaller, error);
}

std::optional<ChildProcess> start_in_terminal(const fs::path& batch_file, const fs::path& folder,
                                              const fs::path& interpreter, std::string* error) {
  std::error_code ec;
  fs::path batch = fs::absolute(folder.empty() ? batch_file : folder / batch_file, ec);
  if (!fs::is_regular_file(batch, ec)) return failure(gbk("找不到批处理文件：") + path_for_message(batch), error);
  if (!is_executable_file(interpreter)) return interpreter_missing(interpreter, error);

  std::optional<fs::path> terminal;
  if (const char* chosen = std::getenv("TERMINAL"); chosen != nullptr && *chosen != '\0') {
    terminal = find_desktop_program(chosen);
  }
  if (!terminal) terminal = find_desktop_program("x-terminal-emulator");
  if (!terminal) terminal = find_desktop_program("xterm");
  if (!terminal) {
    return failure(gbk("找不到终端程序（$TERMINAL、x-terminal-emulator 或 xterm），无法在控制台窗口中运行批处理文件。"),
                   error);
  }
  std::vector<std::string> argv{terminal->string()};
  if (is_xterm(*terminal)) argv.insert(argv.end(), kXtermFonts.begin(), kXtermFonts.end());
  argv.insert(argv.end(), {"-e", interpreter.string(), batch.string()});
  return start_detached(argv, folder, Lifetime::kOutlivesCaller, error);
}

std::optional<ChildProcess> open_in_text_editor(const fs::path& file, std::string* error) {
  std::error_code ec;
  fs::path target = fs::absolute(file, ec);
  if (!fs::is_regular_file(target, ec)) return failure(gbk("找不到文件：") + path_for_message(target), error);
  std::optional<fs::path> opener = find_desktop_program("xdg-open");
  if (!opener) {
    return failure(gbk("找不到 xdg-open，无法用文本编辑器打开文件：") + path_for_message(target), error);
  }
  return start_detached({opener->string(), target.string()}, {}, Lifetime::kOutlivesCaller, error);
}

bool check_opener(ChildProcess& opener, const fs::path& file, std::string* error) {
  if (opener.running()) return true;
  const int code = opener.exit_code().value_or(0);
  if (code == 0) return true;
  // xdg-open's exit codes.
  std::string why;
  switch (code) {
    case 1: why = gbk("：命令行有误"); break;
    case 2: why = gbk("：文件不存在"); break;
    case 3: why = gbk("：找不到所需的程序，也许没有能打开这种文件的程序"); break;
    case 4: why = gbk("：打开失败，也许没有能打开这种文件的程序"); break;
    default: break;
  }
  std::error_code ec;
  *error = gbk("无法打开文件：") + path_for_message(fs::absolute(file, ec)) + "\n" + gbk("xdg-open 失败（退出码 ") +
           std::to_string(code) + why + gbk("）");
  return false;
}

}  // namespace zadkit::platform

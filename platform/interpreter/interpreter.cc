#include "platform/interpreter/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <system_error>

#include "platform/codec.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/terminal_text.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

namespace zadkit::platform {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Outside text (a name, a line of the batch file; UTF-8) as batchrun shows
// it, in GBK: control characters escaped, so that no name can drive the
// terminal.
std::string shown(std::string_view utf8) { return escaped_for_console(utf8); }
std::string shown_path(const fs::path& path) { return shown(path.native()); }

// The messages `cmd` gives on a Chinese Windows, in GBK.
std::string not_a_command(std::string_view name) {
  return "'" + shown(name) + "' " + gbk("不是内部或外部命令，也不是可运行的程序") + std::string(kLineEnd) +
         gbk("或批处理文件。") + std::string(kLineEnd);
}
// Far more than the toolkit's batch files hold, even for thousands of scripts.
constexpr std::uint64_t kBatchFileLimit = 16u << 20;

std::string path_not_found() { return gbk("系统找不到指定的路径。") + std::string(kLineEnd); }
std::string access_denied() { return gbk("拒绝访问。") + std::string(kLineEnd); }
std::string syntax_error() { return gbk("命令语法不正确。") + std::string(kLineEnd); }

// Where the output of one command goes, after its redirections were opened.
struct CommandOutput {
  File file;  // the redirection's file, when it names one
  fs::path target;  // its path, for messages
  Redirect redirect = Redirect::inherit();  // the same for a started program
  std::FILE* stream() const {
    if (file) return file.get();
    return redirect.kind == Redirect::Kind::kNull ? nullptr : stdout;
  }
};

// The message for a redirection's file that is refused for what it is, in
// the words of the toolkit's writer.
std::string refused_target(const fs::path& target, std::string_view utf8_reason) {
  return gbk("无法写入文件: ") + shown_path(target) + ": " + gbk(utf8_reason) + std::string(kLineEnd);
}

// Why opening a redirection's file failed with `reason` (errno): what stands
// at the name when it is the cause, else `cmd`'s message.
std::string open_failure(const fs::path& target, int reason) {
  struct stat found {};
  if (::lstat(target.c_str(), &found) == 0) {
    if (S_ISLNK(found.st_mode)) return refused_target(target, "是符号链接");
    if (S_ISFIFO(found.st_mode) || S_ISSOCK(found.st_mode)) return refused_target(target, "不是普通文件");
  }
  return reason == ENOENT || reason == ENOTDIR ? path_not_found() : access_denied();
}

// Opens a redirection's file as `cmd` does, created when missing, emptied
// for ">" and appended to for ">>", but it never writes through a link at
// the name (one planted there would send the output into another file; the
// name may be one a program derived, which the interpreter cannot tell) and
// never blocks: a FIFO, socket or block device is refused, a character
// device (the null device, a terminal) is written in place. The file is
// opened once, here; a started program writes into this same open file.
bool open_redirection_file(const fs::path& target, bool append, File* file, std::string* error) {
  const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : 0);
  const int fd = ::open(target.c_str(), flags | O_NONBLOCK, 0666);
  if (fd < 0) {
    *error = open_failure(target, errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
    ::close(fd);
    *error = refused_target(target, "不是普通文件");
    return false;
  }
  if ((!append && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) != 0) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    *error = access_denied();
    ::close(fd);
    return false;
  }
  *file = File(::fdopen(fd, append ? "ab" : "wb"));
  if (!*file) {
    *error = access_denied();
    ::close(fd);
    return false;
  }
  return true;
}

// Opens every redirection in turn, as `cmd` does (each file is created or
// emptied), and keeps the last. False at the first file that cannot be
// opened, with `error` set (GBK): the command does not run.
bool open_redirections(const std::vector<Redirection>& redirections, const fs::path& folder,
                       CommandOutput& output, std::string* error) {
  for (const auto& redirection : redirections) {
    output.file.reset();
    if (is_null_device(redirection.target)) {
      output.redirect = Redirect::null();
      continue;
    }
    output.target = folder / fs::path(redirection.target);
    if (!open_redirection_file(output.target, redirection.append, &output.file, error)) return false;
    output.redirect = Redirect::to_descriptor(fileno(output.file.get()));
  }
  return true;
}

// Closes a command's redirection file, once a built-in command wrote its
// text into it or a program ended. False when what was written did not all
// reach the file (a full disk), with `error` set (GBK): the command fails.
bool finish_output(CommandOutput& output, std::string* error) {
  std::FILE* file = output.file.release();
  const bool written = std::fflush(file) == 0 && !std::ferror(file);
  const int reason = errno;
  const bool closed = std::fclose(file) == 0;
  if (written && closed) return true;
  *error = gbk("写入文件出错 ") + shown_path(output.target) + gbk("：") + system_reason(written ? errno : reason) +
           std::string(kLineEnd);
  return false;
}

std::string trim_blanks(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return std::string(text.substr(begin, end - begin));
}

bool is_batch_name(const fs::path& path) {
  std::string name = path.filename().string();
  return name.size() > 4 && equals_ignoring_case(std::string_view(name).substr(name.size() - 4), ".bat");
}

bool is_file_here(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool is_folder_here(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// A folder path as the prompt shows it: normal form, no trailing separator.
fs::path normal_folder(const fs::path& path) {
  fs::path normal = path.lexically_normal();
  if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
  return normal;
}

// Waits for one key on the terminal of standard input; returns at once when
// standard input is no terminal or has ended.
void wait_for_key() {
  if (isatty(STDIN_FILENO) != 1) return;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  char key[16];
  ssize_t got;
  do {
    got = read(STDIN_FILENO, key, 1);
  } while (got < 0 && errno == EINTR);
  // A key such as an arrow sends several bytes: take them all, so that the
  // next pause waits for a key of its own.
  raw.c_cc[VMIN] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  while (got > 0 && read(STDIN_FILENO, key, sizeof key) > 0) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The ANSI colour nearest to a console colour 0-15 (the console orders blue,
// green, red as bits 0, 1, 2; ANSI orders red, green, blue; bit 3 is bright).
int ansi_colour(int console_colour, bool background) {
  int base = ((console_colour & 1) << 2) | (console_colour & 2) | ((console_colour & 4) >> 2);
  bool bright = (console_colour & 8) != 0;
  return (background ? 40 : 30) + (bright ? 60 : 0) + base;
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Length of the character at `pos`: a lead byte and its continuation bytes.
size_t character_length(std::string_view text, size_t pos) {
  size_t end = pos + 1;
  while (end < text.size() && is_continuation_byte(text[end])) ++end;
  return end - pos;
}

}  // namespace

std::vector<std::string> batch_file_lines(std::string_view bytes) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(pos, end - pos);
    line = line.substr(0, line.find('\0'));
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(gbk_to_utf8_keeping_bytes(line));
    pos = end + 1;
  }
  return lines;
}

bool matches_wildcard(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;  // pattern position after the last "*"
  size_t star_name = 0;                  // name position that "*" has reached
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = ++p;
      star_name = n;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      n += character_length(name, n);
    } else if (p < pattern.size() && pattern[p] == name[n]) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star;
      star_name += character_length(name, star_name);
      n = star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

Interpreter::Interpreter(fs::path folder) {
  std::error_code ec;
  folder_ = normal_folder(fs::absolute(folder.empty() ? fs::current_path(ec) : folder, ec));
}

int Interpreter::run_batch_file(const fs::path& file) {
  next_batch_ = file;
  while (next_batch_) {
    fs::path batch = folder_ / *next_batch_;
    next_batch_.reset();
    std::string bytes, error;
    if (is_folder_here(batch) || !fs::exists(batch)) {
      fail(is_folder_here(batch) ? access_denied() : not_a_command(file.string()));
      break;
    }
    // Read whole before the first line runs (the batch may delete itself);
    // a device or FIFO named as a batch file is refused, never read on.
    if (!read_whole_file(batch, &bytes, &error, kBatchFileLimit)) {
      fail(escape_gbk_controls(error) + std::string(kLineEnd));
      break;
    }
    for (const auto& line : batch_file_lines(bytes)) {
      execute(line, true);
      if (next_batch_) break;
    }
  }
  return error_level_;
}

int Interpreter::run_line(std::string_view gbk_line) {
  return run_utf8_line(gbk_to_utf8_keeping_bytes(gbk_line));
}

int Interpreter::run_utf8_line(std::string_view utf8_line) {
  execute(utf8_line.substr(0, utf8_line.find('\0')), false);
  if (next_batch_) run_batch_file(*next_batch_);
  return error_level_;
}

void Interpreter::restore_console() {
  if (colour_changed_ && console_.is_terminal()) console_.write("\x1b[0m");
  colour_changed_ = false;
}

std::string Interpreter::output_text(std::FILE* out, std::string_view utf8) const {
  return out == stdout && console_.is_terminal() ? shown(utf8) : arg_to_gbk(utf8);
}

void Interpreter::write_output(std::FILE* out, std::string_view gbk_text) const {
  if (out == nullptr) return;
  if (out == stdout) {
    console_.write(gbk_text);
    return;
  }
  std::fwrite(gbk_text.data(), 1, gbk_text.size(), out);
}

void Interpreter::execute(std::string_view utf8_line, bool in_batch) {
  CommandLine line = parse_command_line(utf8_line);
  if (line.shown.empty()) return;
  if (in_batch && echo_on_ && !line.quiet) show_prompt(line);
  if (line.syntax_error) {
    fail(syntax_error());
    return;
  }
  run_command(line);
}

void Interpreter::fail(std::string_view gbk_message) {
  errors_.write(gbk_message);
  error_level_ = 1;
}

// Like cmd: an empty line, the prompt, the line as written and one blank
// after it; control characters escaped, on a terminal or not, since a log
// of the run may be shown on one later.
void Interpreter::show_prompt(const CommandLine& line) {
  console_.write(std::string(kLineEnd) + shown_path(folder_) + ">" + shown(line.shown) + " " + std::string(kLineEnd));
}

// Runs one command. A built-in command returns whether it succeeded, and
// its message when not; here that becomes the exit code (0 or 1) and a
// message on standard error. A program's exit code is its own.
void Interpreter::run_command(const CommandLine& line) {
  CommandOutput output;
  std::string error;
  if (!open_redirections(line.redirections, folder_, output, &error)) {
    fail(error);
    return;
  }
  const std::string& command = line.command;
  std::vector<Word> words = split_words(command);
  if (words.empty()) return;
  // A quoted command word is always a program, as with `cmd`.
  bool plain = !words[0].quoted;
  if (plain && starts_with_word(command, "echo", true)) {
    echo(command, output.stream());
    end_built_in(true);
  } else if (plain && starts_with_word(command, "color")) {
    color(command);
  } else if (plain && starts_with_word(command, "title")) {
    set_console_title(shown(text_after_word(command, "title")));
    end_built_in(true);
  } else if (plain && starts_with_word(command, "cd")) {
    const bool changed = change_folder(command, output.stream(), &error);
    end_built_in(changed, error);
  } else if (plain && starts_with_word(command, "pause")) {
    pause(output.stream());
    end_built_in(true);
  } else if (plain && starts_with_word(command, "del")) {
    const bool deleted = del(command, &error);
    end_built_in(deleted, error);
  } else if (plain && starts_with_word(command, "cmd") && words.size() >= 2 && !words[1].quoted &&
             equals_ignoring_case(words[1].text, "/c")) {
    end_program(nested_interpreter(command, output.redirect), words[0].text);
  } else {
    end_program(run_program(words, output.redirect), words[0].text);
  }
  if (output.file && !finish_output(output, &error)) fail(error);
}

void Interpreter::end_built_in(bool succeeded, std::string_view gbk_error) {
  if (succeeded) {
    error_level_ = 0;
  } else {
    fail(gbk_error);
  }
}

void Interpreter::end_program(const ProgramRun& run, std::string_view name) {
  switch (run.outcome) {
    case ProgramRun::Outcome::kEnded:
      break;
    case ProgramRun::Outcome::kHandedOver:
      return;  // the batch file runs next; the exit code stays until it does
    case ProgramRun::Outcome::kNotFound:
      errors_.write(not_a_command(name));
      break;
    case ProgramRun::Outcome::kNotStarted:
      errors_.write(gbk("无法启动程序 ") + shown_path(run.program) + gbk("：") + arg_to_gbk(run.reason) +
                   std::string(kLineEnd));
      break;
  }
  error_level_ = run.exit_code;
}

void Interpreter::echo(const std::string& command, std::FILE* out) {
  std::string text = text_after_word(command, "echo");
  bool dot = command.size() > 4 && command[4] == '.';
  if (command.size() == 4 || (!dot && trim_blanks(text).empty())) {
    write_output(out, gbk(echo_on_ ? "ECHO 处于打开状态。" : "ECHO 处于关闭状态。") + std::string(kLineEnd));
    return;
  }
  if (!dot && equals_ignoring_case(trim_blanks(text), "on")) {
    echo_on_ = true;
  } else if (!dot && equals_ignoring_case(trim_blanks(text), "off")) {
    echo_on_ = false;
  } else {
    write_output(out, output_text(out, text) + std::string(kLineEnd));
  }
}

void Interpreter::color(const std::string& command) {
  std::string argument = trim_blanks(text_after_word(command, "color"));
  int background = 0;
  int foreground = 7;
  bool reset = argument.empty();
  if (!reset) {
    int first = hex_digit(argument[0]);
    int second = argument.size() == 2 ? hex_digit(argument[1]) : -1;
    if (argument.size() == 1 && first >= 0) {
      foreground = first;
    } else if (argument.size() == 2 && first >= 0 && second >= 0) {
      background = first;
      foreground = second;
    } else {
      error_level_ = 1;
      return;
    }
    if (background == foreground) {  // `cmd` refuses a colour that hides the text
      error_level_ = 1;
      return;
    }
  }
  error_level_ = 0;
  if (!console_.is_terminal()) return;
  // `cmd` colours the whole window: set the colours, then clear the screen,
  // which fills it with the background (and puts the cursor at the top).
  constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";
  if (reset) {
    console_.write("\x1b[0m" + std::string(kClearScreen));
    colour_changed_ = false;
    return;
  }
  console_.write("\x1b[" + std::to_string(ansi_colour(foreground, false)) + ";" +
               std::to_string(ansi_colour(background, true)) + "m" + std::string(kClearScreen));
  colour_changed_ = true;
}

bool Interpreter::change_folder(const std::string& command, std::FILE* out, std::string* error) {
  std::string argument = trim_blanks(text_after_word(command, "cd"));
  if (argument.size() >= 2 && equals_ignoring_case(argument.substr(0, 2), "/d") &&
      (argument.size() == 2 || argument[2] == ' ' || argument[2] == '\t')) {
    argument = trim_blanks(argument.substr(2));
  }
  // Blanks inside quotes belong to the folder's name (a Linux folder may end
  // in one); those outside were trimmed above.
  std::erase(argument, '"');
  if (argument.empty()) {
    write_output(out, output_text(out, folder_.native()) + std::string(kLineEnd));
    return true;
  }
  fs::path target = folder_ / fs::path(argument);
  if (!is_folder_here(target)) {
    *error = path_not_found();
    return false;
  }
  folder_ = normal_folder(target);
  return true;
}

void Interpreter::pause(std::FILE* out) {
  write_output(out, gbk("请按任意键继续. . ."));
  wait_for_key();
  write_output(out, kLineEnd);
}

bool Interpreter::del(const std::string& command, std::string* error) {
  std::vector<Word> patterns = split_words(text_after_word(command, "del"));
  if (patterns.empty()) {
    *error = syntax_error();
    return false;
  }
  // Every pattern is tried; the messages of all that failed are kept.
  error->clear();
  for (const auto& pattern : patterns) {
    PathParts parts = split_path(pattern.text);
    fs::path folder = normal_folder(folder_ / fs::path(parts.folder));
    fs::path named = folder / parts.name;
    std::vector<fs::path> targets;
    if (parts.name.find_first_of("*?") == std::string::npos) {
      std::error_code ec;
      if (fs::symlink_status(named, ec).type() != fs::file_type::not_found && !parts.name.empty()) {
        targets.push_back(named);
      }
    } else {
      std::error_code ec;
      for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (matches_wildcard(parts.name, it->path().filename().string()) && !it->is_directory(ec)) {
          targets.push_back(it->path());
        }
      }
    }
    if (targets.empty()) {
      *error += gbk("找不到 ") + shown_path(named) + std::string(kLineEnd);
      continue;
    }
    for (const auto& target : targets) {
      std::error_code ec;
      // A folder is never removed: `del` removes files.
      if (is_folder_here(target) || !fs::remove(target, ec)) {
        *error += shown_path(target) + std::string(kLineEnd) + access_denied();
      }
    }
  }
  return error->empty();
}

Interpreter::ProgramRun Interpreter::nested_interpreter(const std::string& command, const Redirect& output) {
  // The text after "/c" and its blanks is the nested line, its own blanks
  // kept as written (`echo 0 ` writes "0 ").
  size_t slash = command.find_first_not_of(" \t", 3);
  size_t start = command.find_first_not_of(" \t", slash + 2);
  std::string nested = start == std::string::npos ? std::string() : command.substr(start);
  fs::path interpreter = toolkit_program("batchrun");
  StartOptions options;
  options.working_folder = folder_;
  options.output = output;
  options.end_with_parent = true;  // awaited: it goes when this interpreter goes
  std::string error;
  auto child = start_process({interpreter.string(), "/c", nested}, options, &error);
  if (!child) return {ProgramRun::Outcome::kNotStarted, 1, interpreter, error};
  return {ProgramRun::Outcome::kEnded, child->wait() & 0xFF, interpreter, {}};
}

std::optional<fs::path> Interpreter::find_program(const std::string& name) const {
  if (name.empty()) return std::nullopt;
  auto usable = [](const fs::path& candidate) {
    return is_file_here(candidate) && (is_batch_name(candidate) || access(candidate.c_str(), X_OK) == 0);
  };
  if (last_separator(name) != std::string::npos) {
    for (const std::string& file : {name, executable_name(name)}) {
      fs::path path = (folder_ / fs::path(file)).lexically_normal();
      if (is_file_here(path)) return path;
    }
    return std::nullopt;
  }
  for (const fs::path& folder : {folder_, program_folder()}) {
    for (const std::string& file : {name, executable_name(name)}) {
      if (usable(folder / file)) return folder / file;
    }
  }
  return std::nullopt;
}

Interpreter::ProgramRun Interpreter::run_program(const std::vector<Word>& words, const Redirect& output) {
  std::optional<fs::path> program = find_program(words[0].text);
  if (!program) return {ProgramRun::Outcome::kNotFound, 127, {}, {}};
  if (is_batch_name(*program)) {
    next_batch_ = *program;
    return {ProgramRun::Outcome::kHandedOver, 0, *program, {}};
  }
  std::vector<std::string> argv{program->string()};
  for (size_t i = 1; i < words.size(); ++i) argv.push_back(words[i].text);
  StartOptions options;
  options.working_folder = folder_;
  options.output = output;
  options.end_with_parent = true;  // awaited: it goes when this interpreter goes
  std::string error;
  auto child = start_process(argv, options, &error);
  if (!child) return {ProgramRun::Outcome::kNotStarted, 126, *program, error};
  return {ProgramRun::Outcome::kEnded, child->wait() & 0xFF, *program, {}};
}

}  // namespace zadkit::platform

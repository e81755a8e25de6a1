/*
 * Implements the shared test helpers. TempDir makes a uniquely named folder under the system
 * temporary folder and removes it recursively. SmallDisk mounts a size-capped tmpfs. Small
 * functions read, write and list files and turn hex text into bytes, and bytes_equal reports a
 * mismatch as hex windows around the first differing byte. run_program starts a program with its
 * streams redirected to files in a TempDir and polls until it ends or overruns its limit;
 * run_in_terminal forks it on a pseudo-terminal under a chosen LANG and collects what the terminal
 * receives.
 */
#include "platform/testing/testing.h"

#include <pty.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>

#include "platform/paths.h"
#include "platform/process.h"

namespace zadkit::testing {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = fs::temp_directory_path() /
                     ("zadkit-test-" + std::to_string(getpid()) + "-" + std::to_string(random() % 1000000000));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate;
      return;
    }
  }
  // Reached after 100 failed attempts, including a temporary folder that cannot be written.
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing, even when the folder is already
  // gone.
  fs::remove_all(path_, ec);
}

SmallDisk::SmallDisk(const fs::path& folder, std::size_t bytes) : folder_(folder) {
  fs::create_directories(folder_);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  // "size=" caps the file system at `bytes`, so writes fail once it is full; on refusal
  // strerror(errno) is kept for why_not().
  if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0) {
    mounted_ = true;
  } else {
    why_not_ = std::strerror(errno);
  }
}

SmallDisk::~SmallDisk() {
  // MNT_DETACH detaches the mount even while files in it are still open.
  if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

std::string read_until_end(int fd) {
  std::string bytes;
  char buffer[4096];
  // The loop stops at end of file (0) or on an error (-1); an error simply ends the text.
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<size_t>(got));
  return bytes;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, like an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void write_read_only_file(const fs::path& path, std::string_view bytes) {
  write_file(path, bytes);
  // Replaces all permission bits, giving 0444.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::string hex(std::string_view text) {
  std::string bytes;
  int pending = -1;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      continue;
    }
    // Digits pair up whatever separates them: "0E 00 01" and "0E0001" give the same three bytes;
    // an odd last digit is dropped.
    if (pending < 0) {
      pending = digit;
    } else {
      bytes.push_back(static_cast<char>(pending * 16 + digit));
      pending = -1;
    }
  }
  return bytes;
}

namespace {

std::string hex_window(std::string_view bytes, size_t from, size_t to) {
  std::ostringstream out;
  // Two hex digits and the terminating NUL.
  char item[4];
  for (size_t i = from; i < to && i < bytes.size(); ++i) {
    std::snprintf(item, sizeof item, "%02X", static_cast<unsigned char>(bytes[i]));
    out << item << (i + 1 < to && i + 1 < bytes.size() ? " " : "");
  }
  return out.str();
}

}  // namespace

::testing::AssertionResult bytes_equal(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t first = 0;
  while (first < expected.size() && first < actual.size() && expected[first] == actual[first]) ++first;
  // A 32-byte window from up to 8 bytes before the difference: first 20 shows bytes 12 to 43, each
  // side clipped to its own length.
  size_t from = first > 8 ? first - 8 : 0;
  size_t to = first + 24;
  return ::testing::AssertionFailure()
         << "bytes differ at offset " << first << " (expected " << expected.size() << " bytes, got "
         << actual.size() << ")\n  expected [" << from << "..]: " << hex_window(expected, from, to)
         << "\n  actual   [" << from << "..]: " << hex_window(actual, from, to);
}

fs::path program_path(std::string_view program) {
  return fs::path(ZADKIT_BIN_DIR) / platform::executable_name(program);
}

RunResult run_program(std::string_view program, const std::vector<std::string>& args, const RunOptions& options) {
  TempDir streams;
  // A name without '/' is a toolkit program in the build folder; anything else is used as a path.
  fs::path exe = program.find('/') == std::string_view::npos ? program_path(program) : fs::path(program);
  std::vector<std::string> argv{exe.string()};
  argv.insert(argv.end(), args.begin(), args.end());

  platform::StartOptions start;
  start.working_folder = options.working_folder;
  if (options.close_input) {
    start.input = platform::Redirect::null();
  } else {
    write_file(streams / "in", options.input);
    // Input goes through a file, so the child reads all of it and then end of file.
    start.input = platform::Redirect::to_file(streams / "in");
  }
  start.output = platform::Redirect::to_file(streams / "out");
  start.error = platform::Redirect::to_file(streams / "err");

  RunResult result;
  std::string error;
  auto child = platform::start_process(argv, start, &error);
  if (!child) {
    result.err = exe.string() + ": " + error;
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + options.time_limit;
  while (child->running()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(child->pid(), SIGKILL);
      child->wait();
      ADD_FAILURE() << exe.string() << " did not end within " << options.time_limit.count()
                    << " ms and was killed";
      result.out = read_file(streams / "out");
      result.err = read_file(streams / "err");
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.exit_code = *child->exit_code();
  result.out = read_file(streams / "out");
  result.err = read_file(streams / "err");
  return result;
}

RunResult run_in_terminal(std::string_view program, const std::vector<std::string>& args, const std::string& lang,
                          const RunOptions& options) {
  const fs::path exe = program.find('/') == std::string_view::npos ? program_path(program) : fs::path(program);
  std::vector<std::string> argv_text{exe.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // LC_ALL and LC_CTYPE take precedence over LANG, so all three are dropped from the copy and only
  // `lang` decides.
  std::vector<std::string> env_text{"LANG=" + lang};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    if (!text.starts_with("LANG=") && !text.starts_with("LC_ALL=") && !text.starts_with("LC_CTYPE=")) {
      env_text.emplace_back(text);
    }
  }
  // The pointers point into the strings, so argv_text and env_text must outlive execve and stay
  // unchanged.
  auto pointers = [](std::vector<std::string>& texts) {
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
  };
  std::vector<char*> argv = pointers(argv_text), envp = pointers(env_text);

  RunResult result;
  termios raw{};
  // Raw mode: no echo and no line end translation, so `out` holds the program's bytes as written.
  cfmakeraw(&raw);
  int terminal = -1;
  const pid_t child = forkpty(&terminal, nullptr, &raw, nullptr);
  if (child < 0) {
    result.err = "no pseudo-terminal";
    return result;
  }
  if (child == 0) {
    // Exit status 127 tells the parent that chdir or execve failed in the child.
    if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  // All input is typed before any output is read.
  for (size_t sent = 0; sent < options.input.size();) {
    const ssize_t put = write(terminal, options.input.data() + sent, options.input.size() - sent);
    if (put <= 0) break;
    sent += static_cast<size_t>(put);
  }
  char buffer[4096];
  ssize_t got = 0;
  // Once the program has ended, reading its terminal fails (EIO): the end.
  while ((got = read(terminal, buffer, sizeof buffer)) > 0) result.out.append(buffer, static_cast<size_t>(got));
  close(terminal);
  int status = 0;
  waitpid(child, &status, 0);
  // A program ended by a signal reports -1.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace zadkit::testing

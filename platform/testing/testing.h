#pragma once
// Helpers shared by the toolkit's tests: temporary folders, file bytes, golden
// byte comparisons with a hex diff, and running the toolkit's programs as
// processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::testing {

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A small file system of `bytes` mounted on `folder` (created), so that a test
// can fill the disk; unmounted at the end. Mounting needs privileges: tests
// skip, naming why_not(), where it is refused.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& folder, std::size_t bytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return mounted_; }
  const std::string& why_not() const { return why_not_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_not_;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Runs a part of a test in another current folder and puts the old one back.
class InFolder {
 public:
  explicit InFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~InFolder() { std::filesystem::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// The names in a folder, sorted.
std::vector<std::string> names_in(const std::filesystem::path& folder);

std::string read_file(const std::filesystem::path& path);
// Everything left to read from a descriptor (a pipe from a forked child),
// up to its end.
std::string read_until_end(int fd);
void write_file(const std::filesystem::path& path, std::string_view bytes);
// A file the user made read-only: mode 0444, no write bit for anyone.
void write_read_only_file(const std::filesystem::path& path, std::string_view bytes);

// Bytes from hex text: "0E 00 01" (blanks, commas and line ends are ignored).
std::string hex(std::string_view text);

// Golden comparison: on a mismatch the message shows both sides as hex around
// the first differing byte.
::testing::AssertionResult bytes_equal(std::string_view expected, std::string_view actual);
#define EXPECT_BYTES_EQ(expected, actual) EXPECT_TRUE(::zadkit::testing::bytes_equal((expected), (actual)))
#define ASSERT_BYTES_EQ(expected, actual) ASSERT_TRUE(::zadkit::testing::bytes_equal((expected), (actual)))

// The path of a toolkit program in the build's toolkit folder.
std::filesystem::path program_path(std::string_view program);

struct RunResult {
  int exit_code = -1;
  std::string out;  // standard output, bytes as written
  std::string err;  // standard error
};

struct RunOptions {
  std::filesystem::path working_folder;  // empty: a fresh temporary folder is not made; the caller's is used
  std::string input;                      // standard input, bytes
  bool close_input = false;               // standard input is the null device instead
  // A program still running after this long is killed and the test fails:
  // a program that blocks (on a FIFO, say) never hangs the suite.
  std::chrono::milliseconds time_limit = std::chrono::seconds(20);
};

// Runs a program (a toolkit program name, or a path) with arguments and waits
// for its end, at most options.time_limit (then exit_code is -1).
RunResult run_program(std::string_view program, const std::vector<std::string>& args,
                      const RunOptions& options = {});

// Runs a program with its standard streams on a pseudo-terminal (no line end
// translation, no echo) whose locale is `lang` (LANG; LC_ALL and LC_CTYPE
// unset), in options.working_folder (when given), with options.input typed at
// the terminal, and returns the bytes the terminal received in `out`.
RunResult run_in_terminal(std::string_view program, const std::vector<std::string>& args, const std::string& lang,
                          const RunOptions& options = {});

}  // namespace zadkit::testing

#pragma once
// Starting programs with an argument vector (no shell ever reads the names),
// and waiting for them or polling whether they still run.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zadkit::platform {

// Where one standard stream of a started program goes.
struct Redirect {
  enum class Kind { kInherit, kNull, kFile, kAppendFile, kDescriptor };
  Kind kind = Kind::kInherit;
  std::filesystem::path file;
  int descriptor = -1;  // kDescriptor: a file the caller opened and keeps open until the start returns

  static Redirect inherit() { return {}; }
  static Redirect null() { return {Kind::kNull, {}, -1}; }
  static Redirect to_file(std::filesystem::path path) { return {Kind::kFile, std::move(path), -1}; }
  static Redirect append_to(std::filesystem::path path) { return {Kind::kAppendFile, std::move(path), -1}; }
  // The program writes into the caller's open file (its offset and append
  // mode shared), which the caller checked before: nothing is opened again
  // by name.
  static Redirect to_descriptor(int fd) { return {Kind::kDescriptor, {}, fd}; }
};

struct StartOptions {
  std::filesystem::path working_folder;  // empty: the caller's
  Redirect input = Redirect::inherit();
  Redirect output = Redirect::inherit();
  Redirect error = Redirect::inherit();
  bool detached = false;  // a session of its own, as a hidden start has
  // The program is the caller's run's own, awaited by it: it ends when the
  // caller ends, also when the caller is killed outright (a death signal,
  // SIGKILL), and on SIGTERM, SIGINT or SIGHUP the caller ends it (with its
  // process group when detached) before dying itself (run_cleanup.h). A
  // program meant to outlive its starter (a console window the user keeps)
  // is started without it.
  bool end_with_parent = false;

  // A hidden start: detached, every standard stream on the null device.
  static StartOptions hidden(std::filesystem::path folder) {
    StartOptions options;
    options.working_folder = std::move(folder);
    options.input = options.output = options.error = Redirect::null();
    options.detached = true;
    return options;
  }
};

// A started program. Ending the object neither waits for nor kills it.
class ChildProcess {
 public:
  explicit ChildProcess(int pid) : pid_(pid) {}
  int pid() const { return pid_; }
  // True while the program runs; a program that has ended is reaped here and
  // counts as ended from then on.
  bool running();
  // Waits for the end; the exit code, or 128 + signal number when a signal
  // ended it.
  int wait();
  // Waits for the end, at most `limit`, woken by the end itself (no looking
  // again and again); true when it ended (it is reaped then).
  bool wait_for(std::chrono::milliseconds limit);
  std::optional<int> exit_code() const { return exit_code_; }

  // Ends the program and every program of its process group at once (a
  // detached start leads a group of its own, which the programs it starts
  // join), reaps it, and waits until every other program of the group has
  // ended too, up to `settle_limit`: afterwards none of them writes anything.
  // Call it while the program has not been reaped (running() said true), so
  // that the group is still its own. Gives the code as wait() does.
  int end_with_group(std::chrono::milliseconds settle_limit = std::chrono::seconds(1));

 private:
  int pid_;
  std::optional<int> exit_code_;
};

// A descriptor that becomes readable when a started program ends (a pidfd),
// for a caller that waits in an event loop; -1 where the system gives none
// (the caller then looks whether it runs now and then). Closed with the
// object. Open it while the program has not been reaped.
class EndDescriptor {
 public:
  explicit EndDescriptor(const ChildProcess& child);
  ~EndDescriptor();
  EndDescriptor(const EndDescriptor&) = delete;
  EndDescriptor& operator=(const EndDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_ = -1;
};

// True while a program of the process group `group` runs; one that has ended
// and waits to be reaped by its parent (a zombie) runs no more code.
bool process_group_runs(int group);

// Starts `argv[0]` (a path; it is not looked up on PATH) with the arguments.
// nullopt when it cannot be started, with `error` set to the system's reason
// (the caller names the program in its own message).
std::optional<ChildProcess> start_process(const std::vector<std::string>& argv,
                                          const StartOptions& options, std::string* error);

}  // namespace zadkit::platform

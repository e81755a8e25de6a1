#include "platform/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/run_cleanup.h"

namespace zadkit::platform {
namespace {

int decode_status(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

// Opens the file a redirect names; -1 for Inherit, or on failure with errno set.
int open_redirect(const Redirect& redirect, bool for_input) {
  switch (redirect.kind) {
    case Redirect::Kind::kInherit:
      return -1;
    case Redirect::Kind::kNull:
      return open("/dev/null", for_input ? O_RDONLY : O_WRONLY);
    case Redirect::Kind::kFile:
      return for_input ? open(redirect.file.c_str(), O_RDONLY)
                       : open(redirect.file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    case Redirect::Kind::kAppendFile:
      return open(redirect.file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0666);
    case Redirect::Kind::kDescriptor:
      return dup(redirect.descriptor);
  }
  return -1;
}

// Runs in the child after fork: only async-signal-safe calls. Reports the
// failing errno through `report` and exits.
[[noreturn]] void exec_child(const std::vector<char*>& args, const StartOptions& options, int report,
                             pid_t parent, const EndingSignalsBlocked& blocked) {
  auto fail = [report]() {
    int code = errno;
    [[maybe_unused]] auto written = write(report, &code, sizeof code);
    _exit(127);
  };
  if (options.end_with_parent) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) fail();
    // The parent died before the death signal was set: nobody awaits this run.
    if (getppid() != parent) _exit(127);
  }
  reset_ending_signals_in_child(blocked);
  if (options.detached && setsid() < 0) fail();
  if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) fail();
  const Redirect* redirects[] = {&options.input, &options.output, &options.error};
  for (int stream = 0; stream < 3; ++stream) {
    if (redirects[stream]->kind == Redirect::Kind::kInherit) continue;
    int fd = open_redirect(*redirects[stream], stream == 0);
    if (fd < 0 || dup2(fd, stream) < 0) fail();
    if (fd > 2) close(fd);
  }
  execv(args[0], args.data());
  fail();
  _exit(127);  // not reached: fail() exits
}

// The state letter and the process group of a process, from the end of
// /proc/PID/stat ("pid (name) S ppid pgrp ..."; the name may hold anything).
bool read_state(const char* pid, char* state, long* group) {
  char name[64];
  std::snprintf(name, sizeof name, "/proc/%s/stat", pid);
  int fd = open(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[1024];
  ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return false;
  text[got] = '\0';
  const char* end_of_name = std::strrchr(text, ')');
  long parent = 0;
  return end_of_name != nullptr && std::sscanf(end_of_name + 1, " %c %ld %ld", state, &parent, group) == 3;
}

// Reaps a program that has ended (waiting for its end when `block`); -1
// while it still runs. Its registration for the ending signals goes before
// its number is given back to the system, so that the handler never kills
// another process that gets the number.
int reap(int pid, bool block) {
  siginfo_t info{};
  int looked;
  do {
    looked = waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT | (block ? 0 : WNOHANG));
  } while (looked < 0 && errno == EINTR);
  if (looked == 0 && info.si_pid == 0) return -1;
  EndingSignalsBlocked blocked;
  unregister_started_program(pid);
  if (looked < 0) return 255;  // reaped by someone else
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  return done == pid ? decode_status(status) : 255;
}

}  // namespace

bool process_group_runs(int group) {
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return false;
  while (const dirent* entry = readdir(proc.get())) {
    if (entry->d_name[0] < '1' || entry->d_name[0] > '9') continue;
    char state = 0;
    long member_group = 0;
    if (read_state(entry->d_name, &state, &member_group) && member_group == group && state != 'Z' && state != 'X') {
      return true;
    }
  }
  return false;
}

EndDescriptor::EndDescriptor(const ChildProcess& child) {
#ifdef SYS_pidfd_open
  fd_ = static_cast<int>(syscall(SYS_pidfd_open, child.pid(), 0));  // close-on-exec by itself
#else
  (void)child;
#endif
}

EndDescriptor::~EndDescriptor() {
  if (fd_ >= 0) close(fd_);
}

int ChildProcess::end_with_group(std::chrono::milliseconds settle_limit) {
  // A program started without a group of its own is ended alone.
  if (!exit_code_ && ::kill(-pid_, SIGKILL) != 0) ::kill(pid_, SIGKILL);
  const int code = wait();
  const auto deadline = std::chrono::steady_clock::now() + settle_limit;
  while (process_group_runs(pid_) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return code;
}

bool ChildProcess::running() {
  if (exit_code_) return false;
  const int code = reap(pid_, false);
  if (code < 0) return true;
  exit_code_ = code;
  return false;
}

int ChildProcess::wait() {
  if (!exit_code_) exit_code_ = reap(pid_, true);
  return *exit_code_;
}

bool ChildProcess::wait_for(std::chrono::milliseconds limit) {
  if (!running()) return true;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + limit;
  const EndDescriptor end(*this);
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return !running();
    if (end.get() >= 0) {
      pollfd watch{end.get(), POLLIN, 0};
      poll(&watch, 1, static_cast<int>(std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX)));
    } else {
      std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(1)));
    }
    if (!running()) return true;
  }
}

std::optional<ChildProcess> start_process(const std::vector<std::string>& argv,
                                          const StartOptions& options, std::string* error) {
  if (argv.empty()) {
    if (error) *error = "no program named";
    return std::nullopt;
  }
  std::vector<std::string> copies(argv);
  std::vector<char*> args;
  for (auto& arg : copies) args.push_back(arg.data());
  args.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    if (error) *error = std::strerror(errno);
    return std::nullopt;
  }
  pid_t pid;
  int fork_error = 0;
  {
    // The program is registered before an ending signal can strike.
    EndingSignalsBlocked blocked;
    const pid_t parent = getpid();
    pid = fork();
    fork_error = errno;
    if (pid == 0) {
      close(report[0]);
      exec_child(args, options, report[1], parent, blocked);
    }
    if (pid > 0 && options.end_with_parent) register_started_program(pid, options.detached);
  }
  if (pid < 0) {
    if (error) *error = std::strerror(fork_error);
    close(report[0]);
    close(report[1]);
    return std::nullopt;
  }
  close(report[1]);
  int child_errno = 0;
  ssize_t got;
  do {
    got = read(report[0], &child_errno, sizeof child_errno);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  ChildProcess child(pid);
  if (got == static_cast<ssize_t>(sizeof child_errno)) {
    child.wait();
    if (error) *error = std::strerror(child_errno);
    return std::nullopt;
  }
  return child;
}

}  // namespace zadkit::platform

#pragma once
// What a run undoes when its process is ended by SIGTERM, SIGINT or SIGHUP:
// the run folders it holds are removed and the programs it started and waits
// for are ended (a program that leads a process group of its own with every
// program of that group). The process then dies by the same signal, as it
// would have without this, so that whoever sent it sees how it ended.
//
// The handler may run at any moment (inside a blocking wait, inside the
// window system's event loop, inside malloc), so it only walks a registry of
// fixed size with async-signal-safe calls. It is installed for a signal when
// the first folder or program is registered, and only where that signal has
// its default action: a program started under nohup keeps ignoring SIGHUP.
// Registrations are made by the process that owns them; a forked copy of the
// process never acts on the entries of its parent.
//
// A full registry drops the registration: that folder is then left to the
// sweep of a later run (run_folder.h), that program to its death signal
// (StartOptions::end_with_parent).
#include <signal.h>

#include <filesystem>

namespace zadkit::platform {

// Registers a run folder (an absolute path) to be removed on an ending
// signal; its slot, or -1 when the registry is full or the path too long.
int register_run_folder(const std::filesystem::path& folder);
void unregister_run_folder(int slot);

// Registers a started program to be ended (SIGKILL) on an ending signal:
// `whole_group` when it leads a process group of its own.
void register_started_program(int pid, bool whole_group);
void unregister_started_program(int pid);

// The three ending signals blocked in this thread while it lives, so that a
// registration and the step it belongs with (a start, a reaping) are seen by
// the handler together.
class EndingSignalsBlocked {
 public:
  EndingSignalsBlocked();
  ~EndingSignalsBlocked();
  EndingSignalsBlocked(const EndingSignalsBlocked&) = delete;
  EndingSignalsBlocked& operator=(const EndingSignalsBlocked&) = delete;
  // The signal mask from before, for a forked child to put back before exec.
  const sigset_t& previous_mask() const { return previous_; }

 private:
  sigset_t previous_;
};

// In a forked child before exec: the ending signals back to their default
// action where this process catches them (an ignored one stays ignored) and
// the signal mask from before `blocked`. Async-signal-safe.
void reset_ending_signals_in_child(const EndingSignalsBlocked& blocked);

}  // namespace zadkit::platform

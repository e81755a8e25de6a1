#include "platform/run_cleanup.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace zadkit::platform {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kFolderSlots = 16;
constexpr int kProgramSlots = 64;
constexpr std::size_t kPathBytes = 4096;
// Run folders hold files, not trees; what lies deeper stays for the sweep of
// a later run.
constexpr int kRemovalDepth = 8;
// How long the handler lets the programs it killed take to go, in steps of a
// millisecond, before it removes the folders they wrote into.
constexpr int kSettleSteps = 500;

// A slot is free, being written, or ready; the handler reads ready slots only.
enum SlotState : int { kFree, kWriting, kReady };
static_assert(std::atomic<int>::is_always_lock_free, "the handler reads slot states");

struct FolderSlot {
  std::atomic<int> state{kFree};
  pid_t owner = 0;
  char path[kPathBytes] = {};
};
struct ProgramSlot {
  std::atomic<int> state{kFree};
  pid_t owner = 0;
  pid_t pid = 0;
  bool whole_group = false;
};

FolderSlot folder_slots[kFolderSlots];
ProgramSlot program_slots[kProgramSlots];
std::atomic<bool> handler_installed{false};

bool claim(std::atomic<int>& state) {
  int expected = kFree;
  return state.compare_exchange_strong(expected, kWriting);
}

bool is_dot_entry(const char* name) { return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')); }

// Removes everything inside the open folder `folder`, links as links (never
// followed), down to `depth` levels of folders. Entries removed while the
// folder is read may hide others from that reading, so it is read again until
// a reading finds nothing left or removes nothing more.
void remove_contents(int folder, int depth) {
  alignas(dirent64) char buffer[2048];
  for (;;) {
    bool removed = false;
    bool left = false;
    lseek(folder, 0, SEEK_SET);
    ssize_t got;
    while ((got = getdents64(folder, buffer, sizeof buffer)) > 0) {
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        at += entry->d_reclen;
        if (is_dot_entry(entry->d_name)) continue;
        if (unlinkat(folder, entry->d_name, 0) == 0) {
          removed = true;
          continue;
        }
        if ((errno == EISDIR || errno == EPERM) && depth > 0) {
          const int inner = openat(folder, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
          if (inner >= 0) {
            remove_contents(inner, depth - 1);
            close(inner);
          }
          if (unlinkat(folder, entry->d_name, AT_REMOVEDIR) == 0) {
            removed = true;
            continue;
          }
        }
        left = true;
      }
    }
    if (!left || !removed) return;
  }
}

void remove_folder(const char* path) {
  const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return;
  remove_contents(folder, kRemovalDepth);
  close(folder);
  rmdir(path);
}

void end_started_programs(pid_t self) {
  for (ProgramSlot& slot : program_slots) {
    if (slot.state.load() != kReady || slot.owner != self) continue;
    if (!slot.whole_group || kill(-slot.pid, SIGKILL) != 0) kill(slot.pid, SIGKILL);
  }
  // A killed program may still be finishing a call into the folder; it is
  // gone once it can be reaped.
  const timespec step{0, 1000000};
  for (ProgramSlot& slot : program_slots) {
    if (slot.state.load() != kReady || slot.owner != self) continue;
    for (int i = 0; i < kSettleSteps && waitpid(slot.pid, nullptr, WNOHANG) == 0; ++i) nanosleep(&step, nullptr);
  }
}

void on_ending_signal(int signal_number) {
  const pid_t self = getpid();
  end_started_programs(self);
  for (FolderSlot& slot : folder_slots) {
    if (slot.state.load() == kReady && slot.owner == self) remove_folder(slot.path);
  }
  // Die by the same signal: its default action, raised while it is blocked
  // in this handler, strikes as soon as it is unblocked.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  raise(signal_number);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  _exit(128 + signal_number);
}

void install_handler_once() {
  if (handler_installed.exchange(true)) return;
  struct sigaction action {};
  action.sa_handler = on_ending_signal;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kEndingSignals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    // A signal the program ignores, or handles itself, is left as it is.
    if ((current.sa_flags & SA_SIGINFO) == 0 && current.sa_handler == SIG_DFL) {
      sigaction(signal_number, &action, nullptr);
    }
  }
}

}  // namespace

int register_run_folder(const std::filesystem::path& folder) {
  const std::string& text = folder.native();
  if (!folder.is_absolute() || text.size() >= kPathBytes) return -1;
  install_handler_once();
  for (int i = 0; i < kFolderSlots; ++i) {
    FolderSlot& slot = folder_slots[i];
    if (!claim(slot.state)) continue;
    slot.owner = getpid();
    std::memcpy(slot.path, text.c_str(), text.size() + 1);
    slot.state.store(kReady);
    return i;
  }
  return -1;
}

void unregister_run_folder(int slot) {
  if (slot >= 0 && slot < kFolderSlots) folder_slots[slot].state.store(kFree);
}

void register_started_program(int pid, bool whole_group) {
  install_handler_once();
  for (ProgramSlot& slot : program_slots) {
    if (!claim(slot.state)) continue;
    slot.owner = getpid();
    slot.pid = pid;
    slot.whole_group = whole_group;
    slot.state.store(kReady);
    return;
  }
}

void unregister_started_program(int pid) {
  const pid_t self = getpid();
  for (ProgramSlot& slot : program_slots) {
    if (slot.state.load() == kReady && slot.owner == self && slot.pid == pid) slot.state.store(kFree);
  }
}

EndingSignalsBlocked::EndingSignalsBlocked() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
  pthread_sigmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsBlocked::~EndingSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

void reset_ending_signals_in_child(const EndingSignalsBlocked& blocked) {
  for (int signal_number : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signal_number, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || (current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN)) {
      struct sigaction default_action {};
      default_action.sa_handler = SIG_DFL;
      sigemptyset(&default_action.sa_mask);
      sigaction(signal_number, &default_action, nullptr);
    }
  }
  sigprocmask(SIG_SETMASK, &blocked.previous_mask(), nullptr);
}

}  // namespace zadkit::platform

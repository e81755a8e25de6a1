#pragma once
// The toolkit's one writer: whole-file writes that never leave half a file,
// and that report success only once the data is on disk.
//
// A file is replaced: the new content goes into a fresh file beside the
// target, which is synced, renamed over the target only when everything was
// written, and its folder synced after. Where the file system allows it the
// fresh file has no name until then, so a run that is killed leaves nothing
// behind; elsewhere it is named "<target>.partNNNNNN" (".partNNNNNN" where the
// target's name leaves no room), is readable by its owner alone until it gets
// its final mode, and the next write of the same target removes those that a
// killed run left. A replaced file keeps its owner, group, permission bits
// (set-id bits are dropped) and extended attributes (access lists among
// them); a new one gets 0666 less the umask.
//
// Or a file is written in place, keeping all of that and its hard links, where
// the new file could not have it: a file of another owner written by a member
// of its group, a file with other hard links (for a name the user gave), a
// writable file in a folder that cannot be written. Its old content is first
// copied into the private folder (paths.h) and synced; the copy goes once the
// new content is on disk. When the write fails the old content is written
// back; when even that fails, reason() says where the copy is (a run killed
// during the write leaves it there too). A copy that cannot be made refuses
// the write, with nothing changed.
//
// What is refused, with nothing changed:
// - a file the user may not write: as opening it for writing would be refused
//   (no permission, a read-only file system), and also a regular file without
//   any write permission bit, which the user made read-only, even where the
//   system would let the writer through (as root);
// - a target that would block or cannot be a file: a FIFO, a socket, a block
//   device, a folder. A character device (the null device, a terminal) is
//   written in place, unsynced.
// Links: a name the user gave (command line, file dialog, a path box) may be a
// link, and the content goes where it leads, under the rules above. A name the
// program derived itself is never written through: a link there, symbolic or
// a second hard link, is replaced by a new regular file that takes nothing
// from it, so that nobody can redirect a derived output by planting a link at
// its name.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace zadkit::platform {

// How the program came by the name it writes.
enum class TargetName {
  kNamedByUser,  // typed, picked or passed by the user: a link there is followed
  kDerived,      // made by the program from another name: a link there is replaced
};

class AtomicFile {
 public:
  AtomicFile();
  // A file that was opened and not committed is removed again.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates a new file for the content: beside the target (beside the file a
  // link leads to, for a name the user gave) under no name or a name that no
  // file had before, so that a planted file is never written through; in the
  // private folder where the target's folder cannot be written. False when
  // the target is refused or no such file can be created.
  bool open(const std::filesystem::path& target, TargetName name);

  // Where the content goes; seeking is allowed.
  std::ostream& stream() { return out_; }

  // Appends bytes; false after any failure so far.
  bool write(std::string_view bytes);

  // Puts the content at the target, replaced or in place, and on disk. False
  // on any failure, and then the target is as it was (or reason() says where
  // its old content is) and nothing else stays.
  bool commit();

  // Gives up: removes the new file; the target stays as it was.
  void discard();

  // True when a file stood at the target when it was opened (for a name the
  // user gave, where a link there leads). For callers that leave a new
  // target created but empty after a failure and an old one as it was.
  bool target_existed() const { return target_existed_; }

  // The system's error number of the last failure, 0 when none (or when the
  // target was refused for its kind, which reason() tells).
  int last_error() const;

  // Why the last open() or commit() failed, as a GBK text ("Permission
  // denied", "不是普通文件", "无法备份原有内容: <copy>: No space left on
  // device"); empty when nothing failed.
  std::string reason() const;

  // The writer's one failure text, GBK: "无法写入文件: <target>: <reason>".
  std::string error() const;

 private:
  class Buffer;
  bool fail();
  bool refuse_kind();
  bool refused(const struct stat& found);
  bool create_aside();
  bool create_staging();
  bool open_device();
  bool give_attributes(const struct stat& existing);
  bool replace();
  bool give_name();
  bool write_in_place();
  int make_backup(int target, std::filesystem::path* backup);
  void close_file();

  std::filesystem::path named_, target_, aside_;
  TargetName name_ = TargetName::kNamedByUser;
  int fd_ = -1;
  bool anonymous_ = false;     // the file has no name yet
  bool direct_ = false;        // a character device written in place
  bool in_place_ = false;      // the content goes over the existing file at commit
  bool wrong_kind_ = false;    // refused for what the target is, not by the system
  bool target_existed_ = false;
  std::string detail_;         // the writer's own reason, GBK, in place of the system's
  std::unique_ptr<Buffer> buffer_;
  std::ostream out_;
  int error_ = 0;
};

// The whole of `bytes` as the new content of `path`, by AtomicFile. On failure
// `error` gets the writer's failure text.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes, TargetName name,
                           std::string* error);

// Seams for the writer's own tests; no program calls them.
namespace atomic_file_testing {
// true: every write uses a named file beside the target, as on file systems
// without files that have no name (FAT, many FUSE and NFS mounts).
void set_named_aside_files_only(bool on);
// While set, each durable step of a commit is appended to *steps: "sync file",
// "link", "rename", "sync folder" when a file is replaced; "sync backup",
// "write in place", "sync file", "remove backup" when it is written in place.
void record_steps(std::vector<std::string>* steps);
}  // namespace atomic_file_testing

}  // namespace zadkit::platform

#pragma once
// The display name of a device package: 8 GBK bytes at offsets 36 to 43,
// padded with 0 bytes (no terminator when all 8 are used). A new name is
// written so that the sum of all the file's bytes stays as it was: what the
// name field gains is taken from the bytes from offset 45 on, what it loses
// is added to them, byte by byte. Offset 44 is never changed.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace zadkit::gamefile {

inline constexpr std::size_t kDisplayNameOffset = 36;
inline constexpr std::size_t kDisplayNameSize = 8;
inline constexpr std::size_t kCompensationOffset = 45;

enum class DisplayNameOutcome {
  kEqualSums,     // the name was written; the field's byte sum did not change
  kCompensated,   // the name was written and the difference compensated
  kNameTooLong,   // more than 8 bytes; nothing changed
  kTooShort,      // the package ends before offset 44; nothing changed
  kCannotAbsorb,  // the bytes from offset 45 to the end cannot take the whole difference; nothing changed
};

// Rewrites the name in `package` (all of the file's bytes). On every outcome
// but the first two the bytes are left as they were.
DisplayNameOutcome rewrite_display_name(std::string& package, std::string_view gbk_name);

// The same on a file, which is read whole and replaced at once (written
// aside, then renamed over it), so that a failure cannot leave it half
// changed.
struct DisplayNameFileResult {
  enum class Status { kWritten, kRefused, kCannotOpen, kCannotWrite };
  Status status = Status::kWritten;
  DisplayNameOutcome outcome = DisplayNameOutcome::kEqualSums;  // when written or refused
  std::string error;  // GBK, when the file failed: the file and why ("<file>: <reason>", file_messages.h)
};
DisplayNameFileResult write_display_name(const std::filesystem::path& package, std::string_view gbk_name);

}  // namespace zadkit::gamefile

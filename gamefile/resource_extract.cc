#include "gamefile/resource_extract.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "gamefile/game_library.h"
#include "gamefile/resource_kind.h"
#include "platform/file.h"
#include "platform/whole_file.h"

namespace zadkit::gamefile {
namespace {

using platform::File;

ExtractResult failed(ExtractResult::Outcome outcome, int error_number) {
  ExtractResult result;
  result.outcome = outcome;
  result.error_number = error_number != 0 ? error_number : EIO;
  return result;
}

// The whole library; false with errno kept on failure. Only a regular file
// is read, and no more than any library can reach: a device or an endless
// input is refused.
bool read_library(const std::filesystem::path& path, std::string* bytes) {
  File file = platform::open_regular_for_reading(path);
  return file && platform::read_to_end(file.get(), bytes, platform::kDefaultReadLimit);
}

}  // namespace

ExtractResult extract_resource(const std::filesystem::path& library_path, std::uint8_t kind, std::uint8_t type,
                               std::uint8_t id, const std::filesystem::path& output) {
  using Outcome = ExtractResult::Outcome;
  std::string library;
  errno = 0;
  if (!read_library(library_path, &library)) return failed(Outcome::kCannotReadLibrary, errno);
  errno = 0;
  File out = platform::open_file(output, "wb");
  if (!out) return failed(Outcome::kCannotWriteOutput, errno);

  ExtractResult result;
  ResourceLookup lookup = find_resource(library, kind, type, id);
  if (lookup.outcome == ResourceLookup::Outcome::kNotFound) {
    result.outcome = Outcome::kNotFound;
    return result;
  }
  if (lookup.outcome == ResourceLookup::Outcome::kDamaged) {
    result.outcome = Outcome::kUnreadableBody;
    result.error = lookup.error;
    return result;
  }
  unsigned found_kind = lookup.entry.index.kind;
  if (!has_size_rule(found_kind)) {
    result.outcome = Outcome::kUnsupportedKind;
    return result;
  }
  BodyResult body = read_body(library, found_kind, lookup.entry.start());
  if (!body.ok()) {
    result.outcome = Outcome::kUnreadableBody;
    result.error = body.error;
    return result;
  }
  errno = 0;
  bool written = std::fwrite(body.body.data(), 1, body.body.size(), out.get()) == body.body.size();
  written = std::fflush(out.get()) == 0 && written;
  int write_errno = errno;
  written = std::fclose(out.release()) == 0 && written;
  if (!written) {
    // Nothing half-written stays behind: the output is emptied again.
    int code = write_errno != 0 ? write_errno : errno;
    platform::open_file(output, "wb");
    return failed(Outcome::kCannotWriteOutput, code);
  }
  result.bytes = body.size.bytes;
  return result;
}

}  // namespace zadkit::gamefile

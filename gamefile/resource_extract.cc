#include "gamefile/resource_extract.h"

#include <cerrno>

#include "gamefile/game_library.h"
#include "gamefile/resource_kind.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/whole_file.h"

namespace zadkit::gamefile {
namespace {

using Outcome = ExtractResult::Outcome;

ExtractResult failed(Outcome outcome, int error_number) {
  ExtractResult result;
  result.outcome = outcome;
  result.error_number = error_number != 0 ? error_number : EIO;
  return result;
}

ExtractResult cannot_write(const platform::AtomicFile& output) {
  ExtractResult result;
  result.outcome = Outcome::kCannotWriteOutput;
  result.error_number = output.last_error();
  result.error = output.reason();
  return result;
}

// The whole library; false with errno kept on failure. Only a regular file
// is read, and no more than any library can reach: a device or an endless
// input is refused.
bool read_library(const std::filesystem::path& path, std::string* bytes) {
  platform::File file = platform::open_regular_for_reading(path);
  return file && platform::read_to_end(file.get(), bytes, platform::kDefaultReadLimit);
}

// An extraction that stops once the output is open: an output that was not
// there is created empty, one that was there stays as it was.
ExtractResult stopped(platform::AtomicFile& output, Outcome outcome, std::string error = {}) {
  if (!output.target_existed()) output.commit();
  ExtractResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  return result;
}

}  // namespace

ExtractResult extract_resource(const std::filesystem::path& library_path, std::uint8_t kind, std::uint8_t type,
                               std::uint8_t id, const std::filesystem::path& output_path) {
  std::string library;
  errno = 0;
  if (!read_library(library_path, &library)) return failed(Outcome::kCannotReadLibrary, errno);
  platform::AtomicFile output;
  if (!output.open(output_path, platform::TargetName::kNamedByUser)) return cannot_write(output);

  ResourceLookup lookup = find_resource(library, kind, type, id);
  if (lookup.outcome == ResourceLookup::Outcome::kNotFound) return stopped(output, Outcome::kNotFound);
  if (lookup.outcome == ResourceLookup::Outcome::kDamaged) {
    return stopped(output, Outcome::kUnreadableBody, lookup.error);
  }
  const unsigned found_kind = lookup.entry.index.kind;
  if (!has_size_rule(found_kind)) return stopped(output, Outcome::kUnsupportedKind);
  BodyResult body = read_body(library, found_kind, lookup.entry.start());
  if (!body.ok()) return stopped(output, Outcome::kUnreadableBody, body.error);
  if (!output.write(body.body) || !output.commit()) return cannot_write(output);
  ExtractResult result;
  result.bytes = body.size.bytes;
  return result;
}

}  // namespace zadkit::gamefile

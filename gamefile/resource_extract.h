#pragma once
// Extracting one resource of a game library into a file of its own: the body
// of the first index entry with the given kind, type and id, byte for byte.
#include <cstdint>
#include <filesystem>
#include <string>

namespace zadkit::gamefile {

struct ExtractResult {
  enum class Outcome {
    kDone,
    kCannotReadLibrary,  // error_number: the system's error number
    kCannotWriteOutput,  // error_number: the system's error number
    kNotFound,           // no index entry matches; the output exists, empty
    kUnsupportedKind,    // kind 5 or 7 to 11 (converted, not extracted); the output exists, empty
    kUnreadableBody,     // damaged index, body past the end, unknown size; the output exists, empty
    kDeclined,           // extract_resource_file: the output exists and was to be kept; nothing written
    kOutputIsLibrary,    // extract_resource_file: the output is the library itself; nothing written
  };
  Outcome outcome = Outcome::kDone;
  int error_number = 0;
  std::string error;        // GBK detail for kUnreadableBody
  std::uint32_t bytes = 0;  // the body's size when done
  bool ok() const { return outcome == Outcome::kDone; }
};

// Reads the library, creates `output` empty, looks the resource up and writes
// its body into `output`. The output is created before the lookup, so it
// exists (empty) whenever the extraction stops after that point.
ExtractResult extract_resource(const std::filesystem::path& library, std::uint8_t kind, std::uint8_t type,
                               std::uint8_t id, const std::filesystem::path& output);

}  // namespace zadkit::gamefile

#pragma once
// Extracting one resource of a game library into a file of its own: the body
// of the first index entry with the given kind, type and id, byte for byte.
#include <cstdint>
#include <filesystem>
#include <string>

namespace zadkit::gamefile {

// The outcomes that stop after the output was opened leave an output that was
// not there created and empty, and one that was there as it was.
struct ExtractResult {
  enum class Outcome {
    kDone,
    kCannotReadLibrary,  // error_number: the system's error number
    kCannotWriteOutput,  // error_number: the system's error number (0 for a target that is no file), error: why
    kNotFound,           // no index entry matches
    kUnsupportedKind,    // kind 5 or 7 to 11 (converted, not extracted)
    kUnreadableBody,     // damaged index, body past the end, unknown size
    kDeclined,           // extract_resource_file: the output exists and was to be kept; nothing written
    kOutputIsLibrary,    // extract_resource_file: the output is the library itself; nothing written
  };
  Outcome outcome = Outcome::kDone;
  int error_number = 0;
  std::string error;        // GBK detail for kUnreadableBody, the writer's reason for kCannotWriteOutput
  std::uint32_t bytes = 0;  // the body's size when done
  bool ok() const { return outcome == Outcome::kDone; }
};

// Reads the library, opens `output` (a name the user gave) through the
// writer, looks the resource up and writes its body into `output`.
ExtractResult extract_resource(const std::filesystem::path& library, std::uint8_t kind, std::uint8_t type,
                               std::uint8_t id, const std::filesystem::path& output);

}  // namespace zadkit::gamefile

#pragma once
// Whole-file reads and writes for the image library's formats.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace zadkit::imagelib {

enum class ReadStatus { kOk, kCannotOpen, kNoMemory };

struct FileBytes {
  ReadStatus status = ReadStatus::kCannotOpen;
  std::string bytes;
};

FileBytes ReadWholeFile(const std::filesystem::path& path);

// Writes `bytes` beside `target` under a fresh name and then renames it over
// `target`, so that a failure never leaves half a file there. False when the
// file could not be written; `target` is then as it was.
bool WriteFileAside(const std::filesystem::path& target, std::string_view bytes);
// The same with the content written by `write`, which returns false to give
// up: then nothing stays behind either.
bool WriteFileAside(const std::filesystem::path& target, const std::function<bool(std::ostream&)>& write);

// Creates or truncates `path` and writes `bytes`; false on any failure.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace zadkit::imagelib

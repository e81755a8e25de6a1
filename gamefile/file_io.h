#pragma once
// Whole-file reads and atomic whole-file writes for the game-file programs.
// Game files and libraries are at most a few MiB, so every program reads its
// input into memory once and checks every read against its length.
#include <filesystem>
#include <string>
#include <string_view>

namespace zadkit::gamefile {

// Reads the whole file. On failure returns false and sets `error` to a GBK
// text that names the file.
bool read_whole_file(const std::filesystem::path& path, std::string* bytes, std::string* error);

// Writes `bytes` to a new file beside `path`, then renames it over `path`, so
// that `path` holds either its earlier content or all of `bytes`, never a part.
// On failure nothing is left beside `path`, and `error` is a GBK text that
// names the file.
bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes, std::string* error);

// A path as text for a GBK message: its GBK form, or its bytes as they stand
// when GBK cannot hold it.
std::string path_for_message(const std::filesystem::path& path);

}  // namespace zadkit::gamefile

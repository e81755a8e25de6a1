#pragma once
// The two file actions of LIB, free of windows: cutting the game library out
// of a game file into a library file, and extracting one resource into a
// file of its own. Each asks its caller once before it deletes an existing
// target and returns an outcome; the caller shows the messages.
#include <cstdint>
#include <filesystem>
#include <functional>

#include "gamefile/resource_extract.h"

namespace zadkit::gamefile {

enum class LibraryCutOutcome {
  kDone,
  kCannotOpenGameFile,  // the game file path is empty or names no existing file
  kNoLibraryChosen,     // the library path is empty
  kLibraryIsGameFile,   // both paths lead to one file (also through links): nothing asked or deleted
  kDeclined,            // the library exists and the caller said not to delete it
  kFailed,              // the existing library could not be deleted, or the cut failed
};

// Deletes an existing library after `delete_existing` agreed, then writes the
// library part of the game file into it. A deleted library stays deleted when
// the cut fails later.
LibraryCutOutcome cut_game_library(const std::filesystem::path& game_file, const std::filesystem::path& library,
                                   const std::function<bool()>& delete_existing);

// Deletes an existing output after `overwrite_existing` agreed (kDeclined
// otherwise, nothing written), then extracts the resource into it (see
// extract_resource). An output that is the library itself is refused
// (kOutputIsLibrary) before anything is asked. A failed deletion is
// kCannotWriteOutput with the system's error number.
ExtractResult extract_resource_file(const std::filesystem::path& library, std::uint8_t kind, std::uint8_t type,
                                    std::uint8_t id, const std::filesystem::path& output,
                                    const std::function<bool()>& overwrite_existing);

}  // namespace zadkit::gamefile

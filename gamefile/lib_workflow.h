#pragma once
// The two file actions of LIB, free of windows: cutting the game library out
// of a game file into a library file, and extracting one resource into a
// file of its own. Each asks its caller once before it replaces an existing
// target and returns an outcome; the caller shows the messages.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "gamefile/resource_extract.h"

namespace zadkit::gamefile {

enum class LibraryCutOutcome {
  kDone,
  kCannotOpenGameFile,  // the game file path is empty or names no existing file
  kNoLibraryChosen,     // the library path is empty
  kLibraryIsGameFile,   // both paths lead to one file (also through links): nothing asked or replaced
  kDeclined,            // the library exists and the caller said not to replace it
  kFailed,              // the cut failed (`error`); an existing library is as it was
};

struct LibraryCutResult {
  LibraryCutOutcome outcome = LibraryCutOutcome::kDone;
  std::string error;  // kFailed: the file that failed and why, GBK (CutResult::error)
  bool ok() const { return outcome == LibraryCutOutcome::kDone; }
};

// Writes the library part of the game file into `library`, replacing an
// existing library after `replace_existing` agreed. The old library goes only
// when the new one is complete: a cut that fails leaves it as it was.
LibraryCutResult cut_game_library(const std::filesystem::path& game_file, const std::filesystem::path& library,
                                  const std::function<bool()>& replace_existing);

// Extracts the resource into `output` (see extract_resource), replacing an
// existing output after `overwrite_existing` agreed (kDeclined otherwise,
// nothing written). An output that is the library itself is refused
// (kOutputIsLibrary) before anything is asked.
ExtractResult extract_resource_file(const std::filesystem::path& library, std::uint8_t kind, std::uint8_t type,
                                    std::uint8_t id, const std::filesystem::path& output,
                                    const std::function<bool()>& overwrite_existing);

}  // namespace zadkit::gamefile

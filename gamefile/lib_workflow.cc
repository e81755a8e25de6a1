#include "gamefile/lib_workflow.h"

#include <system_error>

#include "gamefile/game_library.h"
#include "platform/paths.h"

namespace zadkit::gamefile {
namespace {
namespace fs = std::filesystem;

bool path_exists(const fs::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

LibraryCutOutcome cut_game_library(const fs::path& game_file, const fs::path& library,
                                   const std::function<bool()>& delete_existing) {
  std::error_code error;
  if (game_file.empty() || !fs::is_regular_file(game_file, error)) return LibraryCutOutcome::kCannotOpenGameFile;
  if (library.empty()) return LibraryCutOutcome::kNoLibraryChosen;
  if (platform::same_file(game_file, library)) return LibraryCutOutcome::kLibraryIsGameFile;
  if (path_exists(library)) {
    if (!delete_existing()) return LibraryCutOutcome::kDeclined;
    if (!fs::remove(library, error)) return LibraryCutOutcome::kFailed;
  }
  return extract_library_part(game_file, library).ok() ? LibraryCutOutcome::kDone : LibraryCutOutcome::kFailed;
}

ExtractResult extract_resource_file(const fs::path& library, std::uint8_t kind, std::uint8_t type, std::uint8_t id,
                                    const fs::path& output, const std::function<bool()>& overwrite_existing) {
  if (platform::same_file(library, output)) {
    ExtractResult result;
    result.outcome = ExtractResult::Outcome::kOutputIsLibrary;
    return result;
  }
  if (path_exists(output)) {
    ExtractResult result;
    if (!overwrite_existing()) {
      result.outcome = ExtractResult::Outcome::kDeclined;
      return result;
    }
    std::error_code error;
    if (!fs::remove(output, error)) {
      result.outcome = ExtractResult::Outcome::kCannotWriteOutput;
      result.error_number = error.value();
      return result;
    }
  }
  return extract_resource(library, kind, type, id, output);
}

}  // namespace zadkit::gamefile

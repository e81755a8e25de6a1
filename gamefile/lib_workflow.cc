/*
 * Carries out the two LIB file actions on plain paths. Each action checks its inputs in a fixed
 * order and calls the caller's callback only when the target already exists, then hands the work
 * to extract_library_part or extract_resource. Both refuse a target that is the source file itself
 * before asking anything.
 */
#include "gamefile/lib_workflow.h"

#include <system_error>

#include "gamefile/game_library.h"
#include "platform/paths.h"

namespace zadkit::gamefile {
namespace {
namespace fs = std::filesystem;

// An error during the check counts as absent, so no question is asked.
bool path_exists(const fs::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

LibraryCutResult cut_game_library(const fs::path& game_file, const fs::path& library,
                                  const std::function<bool()>& replace_existing) {
  std::error_code error;
  // This also refuses a folder or any other non-regular path, and any error from the check.
  if (game_file.empty() || !fs::is_regular_file(game_file, error)) return {LibraryCutOutcome::kCannotOpenGameFile, {}};
  if (library.empty()) return {LibraryCutOutcome::kNoLibraryChosen, {}};
  // This comes before the question, so the game file itself is never offered for replacement.
  if (platform::same_file(game_file, library)) return {LibraryCutOutcome::kLibraryIsGameFile, {}};
  // The old library is not deleted before the new one is complete.
  if (path_exists(library) && !replace_existing()) return {LibraryCutOutcome::kDeclined, {}};
  CutResult cut = extract_library_part(game_file, library);
  if (!cut.ok()) return {LibraryCutOutcome::kFailed, std::move(cut.error)};
  return {};
}

ExtractResult extract_resource_file(const fs::path& library, std::uint8_t kind, std::uint8_t type, std::uint8_t id,
                                    const fs::path& output, const std::function<bool()>& overwrite_existing) {
  if (platform::same_file(library, output)) {
    ExtractResult result;
    result.outcome = ExtractResult::Outcome::kOutputIsLibrary;
    return result;
  }
  // The old output is not deleted first: the writer replaces it.
  if (path_exists(output) && !overwrite_existing()) {
    ExtractResult result;
    result.outcome = ExtractResult::Outcome::kDeclined;
    return result;
  }
  return extract_resource(library, kind, type, id, output);
}

}  // namespace zadkit::gamefile

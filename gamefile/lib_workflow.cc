#include "gamefile/lib_workflow.h"

#include <system_error>

#include "gamefile/game_library.h"
#include "platform/file.h"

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
  if (game_file.empty() || !fs::is_regular_file(game_file, error)) return LibraryCutOutcome::cannot_open_game_file;
  if (library.empty()) return LibraryCutOutcome::no_library_chosen;
  if (platform::same_file(game_file, library)) return LibraryCutOutcome::library_is_game_file;
  if (path_exists(library)) {
    if (!delete_existing()) return LibraryCutOutcome::declined;
    if (!fs::remove(library, error)) return LibraryCutOutcome::failed;
  }
  return extract_library_part(game_file, library).ok() ? LibraryCutOutcome::done : LibraryCutOutcome::failed;
}

ExtractResult extract_resource_file(const fs::path& library, std::uint8_t kind, std::uint8_t type, std::uint8_t id,
                                    const fs::path& output, const std::function<bool()>& overwrite_existing) {
  if (platform::same_file(library, output)) {
    ExtractResult result;
    result.outcome = ExtractResult::Outcome::output_is_library;
    return result;
  }
  if (path_exists(output)) {
    ExtractResult result;
    if (!overwrite_existing()) {
      result.outcome = ExtractResult::Outcome::declined;
      return result;
    }
    std::error_code error;
    if (!fs::remove(output, error)) {
      result.outcome = ExtractResult::Outcome::cannot_write_output;
      result.error_number = error.value();
      return result;
    }
  }
  return extract_resource(library, kind, type, id, output);
}

}  // namespace zadkit::gamefile

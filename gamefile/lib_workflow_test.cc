/*
 * Table tests of cut_game_library and extract_resource_file without any window. Each case resets
 * the target to absent or to "old", answers the callback with a fixed value while recording
 * whether it was called, then checks the outcome, the error fields and what the target holds
 * afterwards. Links made before the loops check that a target reached through a symlink counts as
 * the source file.
 */
#include "gamefile/lib_workflow.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "gamefile/game_library.h"
#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {
namespace fs = std::filesystem;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// Whether the target holds "old" before the call.
enum class Target { kAbsent, kExists };

TEST(LibWorkflow, CutAsksBeforeDeletingAndReportsEachOutcome) {
  TempDir dir;
  write_file(dir / "game.gam", testing::make_game_file("PART"));
  write_file(dir / "short.gam", std::string(kLibraryOffset, 'g'));
  // library_after "" means a.lib exists but is empty: a failed cut with no earlier library leaves
  // an empty file, while an earlier library keeps "old".
  struct Case {
    const char* what;
    fs::path game, library;
    Target target;
    bool answer;
    LibraryCutOutcome outcome;
    bool asked;
    const char* library_after;  // nullptr: no file
  } cases[] = {
      {"new library", dir / "game.gam", dir / "a.lib", Target::kAbsent, false, LibraryCutOutcome::kDone, false, "PART"},
      {"replaced", dir / "game.gam", dir / "a.lib", Target::kExists, true, LibraryCutOutcome::kDone, true, "PART"},
      {"kept", dir / "game.gam", dir / "a.lib", Target::kExists, false, LibraryCutOutcome::kDeclined, true, "old"},
      {"no game file chosen", "", dir / "a.lib", Target::kExists, true, LibraryCutOutcome::kCannotOpenGameFile,
       false, "old"},
      {"game file missing", dir / "none.gam", dir / "a.lib", Target::kAbsent, true,
       LibraryCutOutcome::kCannotOpenGameFile, false, nullptr},
      {"no library chosen", dir / "game.gam", "", Target::kAbsent, true, LibraryCutOutcome::kNoLibraryChosen, false,
       nullptr},
      // The old library goes only when the new one is complete: a cut that fails keeps it.
      {"no library part", dir / "short.gam", dir / "a.lib", Target::kExists, true, LibraryCutOutcome::kFailed, true,
       "old"},
      {"no library part, new library", dir / "short.gam", dir / "a.lib", Target::kAbsent, true,
       LibraryCutOutcome::kFailed, false, ""},
      {"folder missing", dir / "game.gam", dir / "none" / "a.lib", Target::kAbsent, true, LibraryCutOutcome::kFailed,
       false, nullptr},
      // The game file itself named as the library, also through a link: refused before asking.
      {"library is the game file", dir / "game.gam", dir / "game.gam", Target::kAbsent, true,
       LibraryCutOutcome::kLibraryIsGameFile, false, nullptr},
      {"library links to the game file", dir / "game.gam", dir / "link.lib", Target::kAbsent, true,
       LibraryCutOutcome::kLibraryIsGameFile, false, nullptr},
  };
  // Made once before the loop, so the link case sees a path that resolves to game.gam.
  fs::create_symlink(dir / "game.gam", dir / "link.lib");
  for (const auto& c : cases) {
    // Each case starts with a.lib removed, so no case sees the previous case's output.
    fs::remove(dir / "a.lib");
    if (c.target == Target::kExists) write_file(dir / "a.lib", "old");
    bool asked = false;
    auto result = cut_game_library(c.game, c.library, [&] {
      asked = true;
      return c.answer;
    });
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    // error is filled exactly when the outcome is kFailed.
    EXPECT_EQ(result.error.empty(), c.outcome != LibraryCutOutcome::kFailed) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
    if (c.library_after) {
      EXPECT_EQ(read_file(dir / "a.lib"), c.library_after) << c.what;
    } else {
      EXPECT_FALSE(fs::exists(dir / "a.lib")) << c.what;
    }
  }
}

TEST(LibWorkflow, ExtractionAsksBeforeReplacingAnOutput) {
  TempDir dir;
  write_file(dir / "game.lib", testing::LibraryBuilder().add(4, 1, 2, std::string(128, 'm')).build());
  fs::create_directory(dir / "full");
  // full is a non-empty folder, so the output exists: the question is asked, and after Yes the
  // write fails with EISDIR and leaves the folder's file alone.
  write_file(dir / "full" / "keep", "x");
  using Outcome = ExtractResult::Outcome;
  struct Case {
    const char* what;
    fs::path output;
    Target target;
    bool answer;
    Outcome outcome;
    bool asked;
    int error_number;
  } cases[] = {
      {"new file", dir / "1-2.mrs", Target::kAbsent, false, Outcome::kDone, false, 0},
      {"replaced", dir / "1-2.mrs", Target::kExists, true, Outcome::kDone, true, 0},
      {"a folder in its place", dir / "full", Target::kAbsent, true, Outcome::kCannotWriteOutput, true, EISDIR},
      {"folder missing", dir / "none" / "1-2.mrs", Target::kAbsent, true, Outcome::kCannotWriteOutput, false, ENOENT},
      {"kept", dir / "1-2.mrs", Target::kExists, false, Outcome::kDeclined, true, 0},
  };
  for (const auto& c : cases) {
    // Only 1-2.mrs is reset; the folder case writes nothing beforehand because its target is
    // kAbsent.
    fs::remove(dir / "1-2.mrs");
    if (c.target == Target::kExists) write_file(c.output, "old");
    bool asked = false;
    auto result = extract_resource_file(dir / "game.lib", 4, 1, 2, c.output, [&] {
      asked = true;
      return c.answer;
    });
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_EQ(result.error_number, c.error_number) << c.what;
    if (c.outcome == Outcome::kDone) {
      EXPECT_EQ(read_file(c.output), std::string(128, 'm')) << c.what;
    }
  }
  EXPECT_EQ(read_file(dir / "1-2.mrs"), "old");  // the last answer kept it
  EXPECT_EQ(read_file(dir / "full" / "keep"), "x");

  // The library itself as output, also through a link: refused before asking.
  const std::string library = read_file(dir / "game.lib");
  fs::create_symlink(dir / "game.lib", dir / "link.mrs");
  for (const fs::path& output : {dir / "game.lib", dir / "link.mrs"}) {
    bool asked = false;
    // The assignment yields true, so the callback both records the call and agrees.
    auto result = extract_resource_file(dir / "game.lib", 4, 1, 2, output, [&] { return asked = true; });
    EXPECT_EQ(result.outcome, Outcome::kOutputIsLibrary) << output;
    EXPECT_FALSE(asked);
  }
  // Neither refusal touched the library's bytes.
  EXPECT_EQ(read_file(dir / "game.lib"), library);
}

}  // namespace
}  // namespace zadkit::gamefile

/*
 * Drives build_package_file end to end, with small shell scripts acting as converters. The fixture
 * puts a copying converter, a template and a game file into temporary folders. Each test builds a
 * package, then checks its bytes, the outcome and what is left in the exchange folder. A package
 * is the template, then the game file's library part, then a six-byte trailer. Replacing an
 * existing package goes through a question callback whose calls are counted. Failures must leave
 * no package and no run files behind.
 */
#include "gamefile/package_workflow.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "gamefile/game_library.h"
#include "gamefile/testing/library_builder.h"
#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {
namespace fs = std::filesystem;
using zadkit::testing::names_in;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// Converters as small shell programs in the data folder.
constexpr const char* kCopies = "#!/bin/sh\ncp a.tmp b.tmp\n";
// Explains itself in GBK on standard error: "第 2 项: 图像超出文件末尾" (entry 2: picture past the end).
const std::string kExplains = "#!/bin/sh\necho 'converting' ; printf '" +
                              hex("B5 DA 20 32 20 CF EE 3A 20 CD BC CF F1 B3 AC B3 F6 CE C4 BC FE C4 A9 CE B2") +
                              "\\r\\n' >&2\nexit 1\n";

// Gives the owner read, write and run rights and no one else any, so the script can be started as
// a program.
void write_program(const fs::path& path, std::string_view script) {
  write_file(path, script);
  fs::permissions(path, fs::perms::owner_all);
}

class PackageWorkflowTest : public ::testing::Test {
 protected:
  // Every test starts from a converter that copies a.tmp to b.tmp in its working folder, the model
  // 6988 template and a game file whose library part is LIBRARY-PART; tests overwrite these as
  // they need.
  void SetUp() override {
    write_program(data / kConverterName, kCopies);
    write_file(data / "6988.dat", "TEMPLATE");
    write_file(dir / "game.gam", make_game_file_with("LIBRARY-PART"));
  }
  static std::string make_game_file_with(std::string_view library) {
    return gamefile::testing::make_game_file(library);
  }
  // A request for model 1 with the exchange folder as its temporary folder; the 5 ms poll keeps
  // waits on the converter short.
  PackageRequest request(const fs::path& package) {
    PackageRequest r;
    r.data_folder = data.path();
    r.temp_folder = exchange.path();
    r.model = 1;  // 6988
    r.game_file = dir / "game.gam";
    r.package = package;
    r.poll = std::chrono::milliseconds(5);
    return r;
  }
  // The callback is the replace question: it counts each call in questions and answers with
  // replace, so passing false keeps an existing package.
  PackageResult build(const PackageRequest& r, bool replace = true) {
    return build_package_file(r, [this, replace] {
      ++questions;
      return replace;
    });
  }

  TempDir dir, data, exchange;
  int questions = 0;
};

TEST_F(PackageWorkflowTest, WrapsTheConvertedLibraryBetweenTemplateAndTrailer) {
  auto result = build(request(dir / "game.bda"));
  ASSERT_EQ(result.outcome, PackageOutcome::kDone);
  // The trailer's third byte follows the template's length in these runs: 8 for TEMPLATE here, 7
  // for CHANGED and 4 for MINE below.
  EXPECT_BYTES_EQ("TEMPLATE" "LIBRARY-PART" + hex("03 00 08 00 00 00"), read_file(dir / "game.bda"));
  // The package did not exist yet, so no question was asked.
  EXPECT_EQ(questions, 0);
  // Nothing of the run stays in the temporary folder.
  EXPECT_EQ(names_in(exchange.path()), std::vector<std::string>{});

  // An existing package is replaced after the question; the template is the
  // data folder's as it is now.
  write_file(data / "6988.dat", "CHANGED");
  // game.bda now exists, so the callback is asked once and its true answer lets the package be
  // replaced.
  EXPECT_EQ(build(request(dir / "game.bda")).outcome, PackageOutcome::kDone);
  EXPECT_EQ(questions, 1);
  EXPECT_BYTES_EQ("CHANGED" "LIBRARY-PART" + hex("03 00 07 00 00 00"), read_file(dir / "game.bda"));

  // A template the user keeps in the temporary folder is used as it is there.
  write_file(exchange / "6988.dat", "MINE");
  EXPECT_EQ(build(request(dir / "game.bda")).outcome, PackageOutcome::kDone);
  EXPECT_BYTES_EQ("MINE" "LIBRARY-PART" + hex("03 00 04 00 00 00"), read_file(dir / "game.bda"));
  // The user's template is left in place while the run's own files are removed.
  EXPECT_EQ(names_in(exchange.path()), std::vector<std::string>{"6988.dat"});
}

TEST_F(PackageWorkflowTest, RunsOnlyItsOwnConverter) {
  // A converter of someone else's under the same name in the temporary
  // folder is never run, nor changed.
  const std::string planted = "#!/bin/sh\necho planted > ../planted\ncp a.tmp b.tmp\n";
  // Planted under the converter's name in the exchange folder; if it ran, it would write planted
  // into the folder above its working folder.
  write_program(exchange / kConverterName, planted);
  ASSERT_EQ(build(request(dir / "game.bda")).outcome, PackageOutcome::kDone);
  EXPECT_EQ(read_file(exchange / kConverterName), planted);
  // Both the exchange folder's parent and the exchange folder itself are checked, covering either
  // working folder the planted script could have run in.
  EXPECT_FALSE(fs::exists(exchange.path().parent_path() / "planted"));
  EXPECT_FALSE(fs::exists(exchange / "planted"));
}

// Two runs at once, as two Nubbin windows started together: each builds its
// own package from its own game file, through files of its own.
TEST_F(PackageWorkflowTest, TwoRunsAtOnceEachBuildTheirOwnPackage) {
  // The converter takes its time, so that the runs overlap.
  write_program(data / kConverterName, "#!/bin/sh\nsleep 0.3\ncp a.tmp b.tmp\n");
  // Different library parts make each package show which game file it came from.
  write_file(dir / "first.gam", make_game_file_with("FIRST-LIBRARY"));
  write_file(dir / "second.gam", make_game_file_with("SECOND"));
  std::vector<pid_t> children;
  for (const char* name : {"first", "second"}) {
    auto r = request(dir / (std::string(name) + ".bda"));
    r.game_file = dir / (std::string(name) + ".gam");
    // Each run is a child process, so both overlap during the converter's 0.3 s sleep.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The child answers yes to any question and leaves with _exit, which skips exit handlers
      // inherited from the parent; status 0 means the build succeeded.
      const bool done = build_package_file(r, [] { return true; }).ok();
      _exit(done ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    // Both children must be reaped and must have exited normally with status 0.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_BYTES_EQ("TEMPLATE" "FIRST-LIBRARY" + hex("03 00 08 00 00 00"), read_file(dir / "first.bda"));
  EXPECT_BYTES_EQ("TEMPLATE" "SECOND" + hex("03 00 08 00 00 00"), read_file(dir / "second.bda"));
  // Neither run leaves files behind, even though both used the same exchange folder.
  EXPECT_EQ(names_in(exchange.path()), std::vector<std::string>{});
}

TEST_F(PackageWorkflowTest, RefusesATemporaryFolderOthersCanWrite) {
  fs::create_directory(dir / "shared");
  // Everyone may write and the sticky bit is set, as in a shared system temporary folder.
  fs::permissions(dir / "shared", fs::perms::all | fs::perms::sticky_bit);
  zadkit::testing::ScopedEnv temp("TEMP", (dir / "shared").string());
  auto r = request(dir / "game.bda");
  // With no temporary folder given, the run takes it from TEMP, here the shared folder.
  r.temp_folder.clear();
  auto result = build(r);
  EXPECT_EQ(result.outcome, PackageOutcome::kExchangeFolderUnusable);
  // folder_problem must name the refused folder; it is printed when the check fails.
  EXPECT_NE(result.folder_problem.find((dir / "shared").string()), std::string::npos) << result.folder_problem;
  // The folder is refused before anything is written there.
  EXPECT_TRUE(names_in(dir / "shared").empty());
}

// TEMP=tmp: the converter starts in the run's folder and still finds its
// files, and nothing of the run stays.
TEST_F(PackageWorkflowTest, BuildsInARelativeTemporaryFolder) {
  fs::create_directory(dir / "tmp");
  fs::permissions(dir / "tmp", fs::perms::owner_all);
  // While in_dir lives, relative names resolve against dir, so TEMP=tmp means dir/tmp.
  zadkit::testing::InFolder in_dir(dir.path());
  zadkit::testing::ScopedEnv temp("TEMP", "tmp");
  auto r = request(dir / "game.bda");
  r.temp_folder.clear();
  ASSERT_EQ(build(r).outcome, PackageOutcome::kDone);
  EXPECT_BYTES_EQ("TEMPLATE" "LIBRARY-PART" + hex("03 00 08 00 00 00"), read_file(dir / "game.bda"));
  EXPECT_EQ(names_in(dir / "tmp"), std::vector<std::string>{});
}

TEST_F(PackageWorkflowTest, EachFailureHasItsOutcomeAndLeavesNoPackage) {
  // Exactly kLibraryOffset bytes: the game file ends where its library part would begin.
  write_file(dir / "short.gam", std::string(kLibraryOffset, 'g'));
  // An existing package that the keep answer must leave untouched.
  write_file(dir / "kept.bda", "kept");
  struct Case {
    const char* what;
    std::string converter;  // empty: none in the data folder
    std::string template_bytes;
    fs::path game, package;
    PackageOutcome outcome;
  } cases[] = {
      {"no converter", "", "T", dir / "game.gam", dir / "a.bda", PackageOutcome::kMissingFromDataFolder},
      {"no game file chosen", kCopies, "T", "", dir / "a.bda", PackageOutcome::kCannotOpenGameFile},
      {"game file missing", kCopies, "T", dir / "none.gam", dir / "a.bda", PackageOutcome::kCannotOpenGameFile},
      {"no package chosen", kCopies, "T", dir / "game.gam", "", PackageOutcome::kNoPackageChosen},
      {"package kept", kCopies, "T", dir / "game.gam", dir / "kept.bda", PackageOutcome::kDeclined},
      {"empty template", kCopies, "", dir / "game.gam", dir / "a.bda", PackageOutcome::kTemplateUnusable},
      {"no library part", kCopies, "T", dir / "short.gam", dir / "a.bda", PackageOutcome::kGameFileTooShort},
      {"converter cannot run", "not a program", "T", dir / "game.gam", dir / "a.bda",
       PackageOutcome::kConverterNotStarted},
      {"converter fails", "#!/bin/sh\nexit 3\n", "T", dir / "game.gam", dir / "a.bda",
       PackageOutcome::kConverterFailed},
      {"nothing converted", "#!/bin/sh\n: > b.tmp\n", "T", dir / "game.gam", dir / "a.bda",
       PackageOutcome::kNoConvertedLibrary},
      {"package folder missing", kCopies, "T", dir / "game.gam", dir / "none" / "a.bda",
       PackageOutcome::kCannotWritePackage},
      {"package is the game file", kCopies, "T", dir / "game.gam", dir / "game.gam",
       PackageOutcome::kPackageIsGameFile},
  };
  // The game file's bytes before the cases, to show that no case changes it, including the case
  // that names it as the package.
  const std::string game = read_file(dir / "game.gam");
  for (const auto& c : cases) {
    // Each case starts with an empty exchange folder and only the converter that the case gives.
    for (const auto& name : names_in(exchange.path())) fs::remove(exchange / name);
    fs::remove(data / kConverterName);
    if (!c.converter.empty()) write_program(data / kConverterName, c.converter);
    write_file(data / "6988.dat", c.template_bytes);
    auto r = request(c.package);
    r.game_file = c.game;
    // The question is answered with keep, so the kept.bda case ends as kDeclined instead of
    // replacing the file.
    auto result = build(r, false);
    EXPECT_EQ(result.outcome, c.outcome) << c.what;
    // No failure leaves a package, the converter's input copy or its captured output.
    EXPECT_FALSE(fs::exists(dir / "a.bda")) << c.what;
    EXPECT_FALSE(fs::exists(exchange / "a.tmp")) << c.what;
    EXPECT_FALSE(fs::exists(exchange / "converter.out")) << c.what;
  }
  EXPECT_EQ(read_file(dir / "kept.bda"), "kept");
  EXPECT_EQ(read_file(dir / "game.gam"), game);

  // A missing template, and an exchange folder that cannot take the copies.
  write_program(data / kConverterName, kCopies);
  fs::remove(data / "6988.dat");
  // A missing template is reported with the same outcome as a missing converter.
  EXPECT_EQ(build(request(dir / "a.bda")).outcome, PackageOutcome::kMissingFromDataFolder);
  write_file(data / "6988.dat", "T");
  auto r = request(dir / "a.bda");
  // A temporary folder that does not exist cannot take the run's copies.
  r.temp_folder = dir / "none";
  EXPECT_EQ(build(r).outcome, PackageOutcome::kExchangeFolderUnusable);
}

TEST_F(PackageWorkflowTest, AFailedConverterExplainsItself) {
  write_program(data / kConverterName, kExplains);
  auto result = build(request(dir / "game.bda"));
  ASSERT_EQ(result.outcome, PackageOutcome::kConverterFailed);
  // The converter's exit status 1 is passed on in exit_code.
  EXPECT_EQ(result.exit_code, 1);
  // Standard output and error in the order written, blank space trimmed.
  EXPECT_BYTES_EQ("converting\n" + hex("B5 DA 20 32 20 CF EE 3A 20 CD BC CF F1 B3 AC B3 F6 CE C4 BC FE C4 A9 CE B2"),
                  result.converter_report);
  // A failed conversion leaves no package.
  EXPECT_FALSE(fs::exists(dir / "game.bda"));
}

// converter_report trims blank space at both ends and keeps at most kConverterReportLimit bytes,
// appending ... when it cuts. With limit L, L-1 x followed by a two-byte character would end at
// L+1, so the character is dropped whole. With L-2 x the character ends exactly at L and stays,
// and only y is cut.
TEST(ConverterReport, KeepsABoundedHeadOfWholeCharacters) {
  const std::string wide = hex("CE C4");  // 文
  struct Case {
    std::string output;
    std::string report;
  } cases[] = {
      {" \r\nwhy\r\n", "why"},
      {std::string(kConverterReportLimit, 'x'), std::string(kConverterReportLimit, 'x')},
      {std::string(kConverterReportLimit + 1, 'x'), std::string(kConverterReportLimit, 'x') + "..."},
      // A double-byte character that would end past the limit is left out whole.
      {std::string(kConverterReportLimit - 1, 'x') + wide, std::string(kConverterReportLimit - 1, 'x') + "..."},
      {std::string(kConverterReportLimit - 2, 'x') + wide + "y", std::string(kConverterReportLimit - 2, 'x') + wide + "..."},
  };
  for (const auto& c : cases) EXPECT_BYTES_EQ(c.report, converter_report(c.output));
}

}  // namespace
}  // namespace zadkit::gamefile

// Round trips: compile a script, stamp it, decompile it, compile the text
// again; the two compiled script images must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "decompiler/engine.h"
#include "decompiler/random_script.h"
#include "decompiler/unweaver.h"
#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "script/command_table.h"
#include "script/compiler.h"
#include "script/stamp.h"

namespace zadkit::decompiler {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::read_file;
using zadkit::testing::run_program;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

// The three stages of one round trip; the test compares image with image_back.
struct RoundTrip {
  std::string image;       // compiled from the script
  std::string text;        // Unweaver's text as its file holds it
  std::string image_back;  // compiled from that text
};

// Compiles, stamps and decompiles in memory; fails the test on any refusal.
RoundTrip round_trip(std::string_view script) {
  // Returned partly filled on failure; an empty image_back then also fails the byte comparison.
  RoundTrip trip;
  script::CompileResult first = script::compile_script(script);
  // EXPECT rather than ASSERT, so the remaining steps still run and report; the compiler's GBK
  // message is shown as UTF-8.
  EXPECT_EQ(static_cast<int>(first.result_code), 0) << platform::gbk_to_utf8_lossy(first.message);
  trip.image = first.image;
  // Stamped as type 3, index 7 with a GBK name; the engine must read both numbers back on the next
  // lines.
  std::string stamped = script::stamp_script(3, 7, platform::gbk("启动脚本"), first.image);

  Engine engine(stamped);
  EXPECT_TRUE(engine.valid()) << engine.error();
  EXPECT_EQ(engine.type(), 3);
  EXPECT_EQ(engine.index(), 7);
  bool decompiled = engine.decompile();
  EXPECT_TRUE(decompiled) << engine.error();
  // Stops before compiling an empty text; image_back stays empty, so the caller's comparison fails
  // as well.
  if (!decompiled) return trip;
  // CR LF line ends, as the program writes its file, so the second compile reads exactly what a
  // file would hold.
  trip.text = with_crlf(engine.output_text());

  script::CompileResult again = script::compile_script(trip.text);
  EXPECT_EQ(static_cast<int>(again.result_code), 0) << platform::gbk_to_utf8_lossy(again.message);
  trip.image_back = again.image;
  return trip;
}

std::vector<fs::path> example_scripts() {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(fs::path(ZADKIT_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
  }
  // Directory order is unspecified; sorting fixes the test order and which script front() returns.
  std::sort(scripts.begin(), scripts.end());
  return scripts;
}

TEST(RoundTripTest, EveryExampleScript) {
  auto scripts = example_scripts();
  // An empty examples folder would otherwise pass with no round trip at all.
  ASSERT_FALSE(scripts.empty());
  for (const auto& path : scripts) {
    SCOPED_TRACE(path.filename().string());
    RoundTrip trip = round_trip(read_file(path));
    EXPECT_GT(trip.image.size(), 3u);
    EXPECT_BYTES_EQ(trip.image, trip.image_back);
  }
}

TEST(RoundTripTest, SeededRandomScripts) {
  // The same 300 seeds as the coverage test below, so the coverage it checks holds for the scripts
  // round-tripped here.
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RoundTrip trip = round_trip(testing::random_script(seed));
    // ASSERT stops at the first failing seed, which SCOPED_TRACE names.
    ASSERT_BYTES_EQ(trip.image, trip.image_back);
  }
}

TEST(RoundTripTest, RandomScriptsCoverTheCommandTable) {
  // The generator must reach every command but GUTEVENT's opcode, events,
  // long texts and goods lists, or the round trip above proves little.
  std::vector<bool> seen(script::kCommandCount, false);
  size_t with_events = 0, with_long_text = 0;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    script::CompileResult result = script::compile_script(testing::random_script(seed));
    ASSERT_EQ(static_cast<int>(result.result_code), 0);
    // A script counts as having events when byte 2 of its image is nonzero.
    if (static_cast<uint8_t>(result.image[2]) > 0) ++with_events;
    // Counts images longer than 10240 bytes, the least length of a long text.
    if (result.image.size() > 10240) ++with_long_text;
    for (const auto& row : script::kCommandTable) {
      std::string keyword(row.keyword);
      // Searches the compiler's listing for a table keyword between a tab and a space.
      if (result.listing.find("\t" + keyword + " ") != std::string::npos) {
        seen[static_cast<size_t>(*script::find_opcode(keyword))] = true;
      }
    }
  }
  for (int opcode = 0; opcode < script::kCommandCount; ++opcode) {
    if (opcode != script::kGutEventOpcode) {
      EXPECT_TRUE(seen[static_cast<size_t>(opcode)]) << opcode;
    }
  }
  // At least 51 of the 300 scripts must have events, and at least 3 must be counted as long.
  EXPECT_GT(with_events, 50u);
  EXPECT_GT(with_long_text, 2u);
}

// The whole road as processes: test, stamphead, Unweaver, test again.
TEST(RoundTripTest, ThroughTheProgramsOfTheToolkit) {
  // The first example in sorted order and one fixed random script.
  std::vector<std::string> scripts = {read_file(example_scripts().front()), testing::random_script(4242)};
  for (const auto& script : scripts) {
    TempDir dir;
    fs::create_directories(dir / "gut");
    fs::create_directories(dir / "back");
    // The name 2-5 matches the type 2 and index 5 given to stamphead below.
    write_file(dir / "2-5.txt", script);
    zadkit::testing::RunOptions options;
    options.working_folder = dir.path();

    auto compiled = run_program("test", {"2-5.txt"}, options);
    ASSERT_EQ(compiled.exit_code, 0) << platform::gbk_to_utf8_lossy(compiled.out);
    // Arguments are the compiled file, the stamped target, type 2, index 5 and the name "demo".
    auto stamped = run_program("stamphead", {"2-5.gut", "gut/2-5.gut", "2", "5", "demo"}, options);
    ASSERT_EQ(stamped.exit_code, 0) << platform::gbk_to_utf8_lossy(stamped.out);
    // "back/" has no dot, so it is taken as a folder and the text is written to back/2-5.txt.
    auto decompiled = run_program("Unweaver", {"gut/2-5.gut", "-o", "back/"}, options);
    ASSERT_EQ(decompiled.exit_code, 0) << decompiled.err;
    std::string image = read_file(dir / "2-5.gut");
    // The reported Length must equal the size of the unstamped compiled image.
    EXPECT_NE(decompiled.out.find("Type: 2\tIndex: 5\nLength: " + std::to_string(image.size()) + "\n"),
              std::string::npos);
    auto recompiled = run_program("test", {"back/2-5.txt"}, options);
    ASSERT_EQ(recompiled.exit_code, 0) << platform::gbk_to_utf8_lossy(recompiled.out);
    // The recompiled image must match the first compile byte for byte.
    EXPECT_BYTES_EQ(image, read_file(dir / "back" / "2-5.gut"));
  }
}

}  // namespace
}  // namespace zadkit::decompiler

// Golden outputs of the example scripts: every file that test, stamphead and
// Unweaver write for each script in examples/ must equal, byte for byte, the
// reviewed copy in examples/golden/ (tools/regen_goldens.sh writes them anew).
// A round trip alone would miss a fault that compiler and decompiler share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/testing/testing.h"

namespace zadkit::decompiler {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::read_file;
using zadkit::testing::run_program;
using zadkit::testing::TempDir;

const fs::path kExamples = fs::path(ZADKIT_SOURCE_DIR) / "examples";

// The date line of Unweaver's text as the golden copies hold it.
constexpr std::string_view kDateLineStart = "\r\n@ Datetime:\t";
constexpr std::string_view kFixedDate = "Thu Jan  1 00:00:00 1970";

std::string with_fixed_date(std::string text) {
  const size_t at = text.find(kDateLineStart);
  if (at != std::string::npos) text.replace(at + kDateLineStart.size(), kFixedDate.size(), kFixedDate);
  return text;
}

TEST(ExamplesGoldenTest, EveryOutputOfEveryExampleScript) {
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
  }
  std::sort(scripts.begin(), scripts.end());
  ASSERT_FALSE(scripts.empty());
  for (const fs::path& script : scripts) {
    const std::string base = script.stem().string();
    SCOPED_TRACE(base);
    TempDir dir;
    fs::copy_file(script, dir.path() / script.filename());
    zadkit::testing::RunOptions options;
    options.working_folder = dir.path();

    auto compiled = run_program("test", {base + ".txt"}, options);
    ASSERT_EQ(compiled.exit_code, 0) << platform::gbk_to_utf8_lossy(compiled.out);
    auto stamped = run_program("stamphead", {base + ".gut", base + ".stamped.gut", "1", "2", "example"}, options);
    ASSERT_EQ(stamped.exit_code, 0) << platform::gbk_to_utf8_lossy(stamped.out);
    auto decompiled = run_program("Unweaver", {"-s", "-o", base + ".decompiled.txt", base + ".stamped.gut"}, options);
    ASSERT_EQ(decompiled.exit_code, 0) << decompiled.err;

    for (const char* extension : {".bin", ".lst", ".hex", ".gut", ".stamped.gut"}) {
      SCOPED_TRACE(extension);
      const std::string name = base + extension;
      EXPECT_BYTES_EQ(read_file(kExamples / "golden" / name), read_file(dir / name));
    }
    const std::string text_name = base + ".decompiled.txt";
    EXPECT_BYTES_EQ(read_file(kExamples / "golden" / text_name), with_fixed_date(read_file(dir / text_name)));
  }
}

}  // namespace
}  // namespace zadkit::decompiler

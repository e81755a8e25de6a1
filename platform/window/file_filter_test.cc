// The window layer's file dialog filters.
#include "platform/window/file_filter.h"

#include <gtest/gtest.h>

namespace zadkit::platform::window {
namespace {

TEST(FileFilter, SplitsDescriptionsAndPatterns) {
  // The trailing bar adds no third entry, and the "*.*" glob comes back as "*" while "*.bak" stays
  // as written.
  auto filters = parse_file_filter("LIB|*.lib|All|*.*;*.bak|");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].description, "LIB");
  EXPECT_EQ(filters[0].patterns, std::vector<std::string>{"*.lib"});
  EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*", "*.bak"}));
  EXPECT_EQ(parse_file_filter("gam|*.gam").size(), 1u);
  EXPECT_TRUE(parse_file_filter("").empty());
  // A lone description is an odd count of one part, so it gets the pattern "*".
  ASSERT_EQ(parse_file_filter("odd").size(), 1u);
  EXPECT_EQ(parse_file_filter("odd")[0].patterns, std::vector<std::string>{"*"});

  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {{"*.gam", "a.gam", true}, {"*.gam", "a.GAM", false}, {"*.gam", "a.gamx", false},
               {"*.*", "noext", true},   {"?-?.gut", "1-2.gut", true}, {"*", "", true}};
  for (const auto& c : cases) {
    // Each case goes through the parser as "x|pattern", so "*.*" matches "noext" only because
    // parsing turned it into "*".
    auto filter = parse_file_filter(std::string("x|") + c.pattern)[0];
    // The pattern and name are streamed with a failure, so the failing case can be told apart.
    EXPECT_EQ(matches_file_filter(filter, c.name), c.match) << c.pattern << " " << c.name;
  }
}

}  // namespace
}  // namespace zadkit::platform::window

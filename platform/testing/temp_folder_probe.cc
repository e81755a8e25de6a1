// A program for the tests of paths: writes the temporary folder as a toolkit
// program sees it once it has started (or why there is none), nothing else.
#include <cstdio>
#include <string>

#include "platform/paths.h"

int main() {
  std::string error;
  const auto folder = zadkit::platform::temp_folder(&error);
  std::fputs(folder ? folder->c_str() : error.c_str(), stdout);
  return folder ? 0 : 1;
}

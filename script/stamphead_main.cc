// stamphead: puts the 24-byte script header in front of a compiled script.
// Usage: stamphead input output type index description
#include <string>
#include <vector>

#include "platform/console.h"
#include "script/stamp.h"

int main(int argc, char** argv) {
  using namespace zadkit;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  script::StampOutcome outcome = script::stamp_header(arguments);
  platform::write_stdout(outcome.output);
  return outcome.exit_code;
}

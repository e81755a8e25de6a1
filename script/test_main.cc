// test: compiles one script text. Usage: test [script]
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "script/test_program.h"

int main(int argc, char** argv) {
  using namespace zadkit;
  std::string script_name;
  if (argc > 1) {
    script_name = argv[1];
  } else {
    platform::write_stdout(script::kScriptNamePrompt);
    script_name = script::read_script_name(stdin);
  }
  script::TestOutcome outcome = script::run_test(script_name);
  platform::write_stdout(outcome.message);
  return outcome.exit_code;
}

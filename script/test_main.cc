// test: compiles one script text. Usage: test [script]
#include <cstdio>
#include <string>

#include "platform/codec.h"
#include "platform/console.h"
#include "script/test_program.h"

namespace {

using zadkit::platform::gbk;
using Outcome = zadkit::script::TestOutcome::Outcome;
using zadkit::script::OutputFile;

// Each output has its own fixed English text, not run through gbk.
std::string output_error(OutputFile output) {
  switch (output) {
    case OutputFile::kCodeFile:
      return "Bin file output error!";
    case OutputFile::kListing:
      return "List file output error!";
    case OutputFile::kHexDump:
      return "Hex file output error!";
    case OutputFile::kImage:
      return "Sec file output error!";
  }
  // Reached only by a value outside the enumerators.
  return {};
}

// The one result text, GBK, without a line end.
std::string message(const zadkit::script::TestOutcome& outcome) {
  switch (outcome.outcome) {
    case Outcome::kCompiled:
    // A failed compile prints the compiler's own message too; only the exit code tells the two
    // apart.
    case Outcome::kCompileFailed:
      return outcome.compile_message;
    case Outcome::kNameTooLong:
      return gbk("脚本文件名超过49字节!");
    case Outcome::kBaseNameTooLong:
      return gbk("脚本文件名去掉扩展名后超过45字节!");
    case Outcome::kCannotOpenScript:
      return "File input error!";
    case Outcome::kScriptIsOutput:
      return gbk("输出文件与脚本文件相同!");
    case Outcome::kCannotWriteOutput:
      return output_error(outcome.output);
  }
  return {};
}

}  // namespace

// Only the first argument is used; without one, the name is asked for and read as one word from
// standard input.
int main(int argc, char** argv) {
  using namespace zadkit;
  std::string script_name;
  if (argc > 1) {
    script_name = argv[1];
  } else {
    platform::write_stdout(script::kScriptNamePrompt);
    script_name = script::read_script_name(stdin);
  }
  const script::TestOutcome outcome = script::run_test(script_name);
  // The message carries no line end, and none is added.
  platform::write_stdout(message(outcome));
  // Any refusal, output failure or failed compile exits with 1.
  return outcome.outcome == Outcome::kCompiled ? 0 : 1;
}

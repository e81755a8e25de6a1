#pragma once
// One whole compile of a script text, as the program test runs it: tokenize
// and compile every line, resolve the labels, list the code file, build the
// compiled script image and its hex dump. Everything happens in memory; the
// strings hold exactly what test's output files hold after the run.
#include <string>
#include <string_view>

#include "script/result_code.h"
#include "script/tokenizer.h"

namespace zadkit::script {

struct CompileResult {
  ResultCode result_code = ResultCode::kCompiled;
  std::string message;    // the GBK result text exactly as test prints it (no line end)
  std::string code_file;  // .bin
  std::string listing;    // .lst (CR LF line ends)
  std::string image;      // .gut
  std::string hex_dump;   // .hex
};

// Compiles the bytes of a script file.
CompileResult compile_script(std::string_view script_bytes);

// The same for a file whose reading failed after `script_bytes`: the run
// ends with kReadError at the line the failure cut, unless the text ended
// before it (a byte 0x1A).
CompileResult compile_script(std::string_view script_bytes, bool read_error_after);

// The same for a script text read from `source`, which is read no further
// than the line where compiling stops.
CompileResult compile_script(ScriptSource& source);

// The GBK message of a result code; `line` and `label` fill its blanks.
std::string result_message(ResultCode result_code, int line, std::string_view label);

}  // namespace zadkit::script

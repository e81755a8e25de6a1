#pragma once
// The program test: compiles one script file and writes the code file (.bin),
// the listing (.lst), the hex dump (.hex) and the compiled script image (.gut)
// beside it, named after the script's base name.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace zadkit::script {

// The limits count the GBK form of a name; a name that has none (a character
// GBK cannot hold, or bytes that are no UTF-8 and so are GBK already) counts
// its bytes as they stand.
inline constexpr size_t kMaxScriptNameBytes = 49;
inline constexpr size_t kMaxBaseNameBytes = 45;

// The script name without its extension: scanning back from the last byte to
// the second, a "." met first cuts the name before it; a folder separator met
// first, or no "." at all, keeps the whole name.
std::string base_name(std::string_view script_name);

// The prompt shown when test is started without a script name.
inline constexpr std::string_view kScriptNamePrompt = "\nPlease input the script file name: ";

// Reads one word from `in`: white space skipped, the word ends at the next
// white space or the end of input (empty when the input ends first). A word
// longer than any name within the limit can be (49 GBK bytes are at most 73
// bytes of UTF-8) is kept only up to one byte past that.
std::string read_script_name(std::FILE* in);

// The four outputs, in the order test creates them.
enum class OutputFile { kCodeFile, kListing, kHexDump, kImage };

struct TestOutcome {
  enum class Outcome {
    kCompiled,
    kCompileFailed,       // compile_message tells where and why
    kNameTooLong,         // over kMaxScriptNameBytes; nothing opened
    kBaseNameTooLong,     // over kMaxBaseNameBytes; nothing opened
    kCannotOpenScript,    // missing, no regular file (a FIFO, a device), or not readable; nothing written
    kScriptIsOutput,      // the script is one of its own outputs; nothing written
    kCannotWriteOutput,   // `output` could not be created or written
  };
  Outcome outcome = Outcome::kCompiled;
  std::string compile_message;  // kCompiled, kCompileFailed: the compiler's result text (GBK, no line end)
  OutputFile output = OutputFile::kCodeFile;  // kCannotWriteOutput
};

// One whole run of test on a script name, relative to the current folder or
// absolute. The outputs opened before one that cannot be created are left
// created and empty; an output that cannot be written after a compile that
// went well makes the run kCannotWriteOutput.
TestOutcome run_test(const std::string& script_name);

}  // namespace zadkit::script

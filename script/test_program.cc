#include "script/test_program.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "script/compiler.h"

namespace zadkit::script {
namespace {

using platform::File;

using Outcome = TestOutcome::Outcome;

// The extensions of the outputs, in the order of OutputFile.
constexpr std::array<std::string_view, 4> kExtensions{".bin", ".lst", ".hex", ".gut"};

TestOutcome ended(Outcome outcome) {
  TestOutcome result;
  result.outcome = outcome;
  return result;
}

TestOutcome cannot_write(std::size_t output) {
  TestOutcome result = ended(Outcome::kCannotWriteOutput);
  result.output = static_cast<OutputFile>(output);
  return result;
}

// The longest UTF-8 form of a name within the limit: a GBK character of two
// bytes is at most three bytes of UTF-8.
constexpr size_t kMaxScriptNameUtf8Bytes = kMaxScriptNameBytes / 2 * 3 + kMaxScriptNameBytes % 2;

// A name's length as the limits count it.
size_t name_length(std::string_view name) { return platform::arg_to_gbk(name).size(); }

// Only a regular file is read: a FIFO would hold the run until someone
// writes into it, and a device such as /dev/zero never ends.
File open_script(const std::string& name) { return platform::open_regular_for_reading(name); }

// Reads the script piece by piece, as far as the compiler asks for it: a
// script refused at an early line is not read on, whatever its size.
class ScriptReader {
 public:
  explicit ScriptReader(std::FILE* file) : file_(file), buffer_(kPieceBytes, '\0') {}

  std::string_view operator()(bool& read_failed) {
    size_t got = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (got < buffer_.size() && std::ferror(file_) != 0) read_failed = true;
    return std::string_view(buffer_).substr(0, got);
  }

 private:
  static constexpr size_t kPieceBytes = 65536;
  std::FILE* file_;
  std::string buffer_;
};

// Puts the whole content in place at once: another run on the same base name
// or a full disk never leaves a mixed or half file under the output's name.
bool write_and_commit(platform::AtomicFile& file, std::string_view bytes) {
  return file.write(bytes) && file.commit();
}

}  // namespace

std::string base_name(std::string_view script_name) {
  for (size_t i = script_name.size(); i > 1; --i) {
    char c = script_name[i - 1];
    if (c == '.') return std::string(script_name.substr(0, i - 1));
    if (platform::is_path_separator(c)) break;
  }
  return std::string(script_name);
}

std::string read_script_name(std::FILE* in) { return platform::read_word(in, kMaxScriptNameUtf8Bytes + 1); }

TestOutcome run_test(const std::string& script_name) {
  if (name_length(script_name) > kMaxScriptNameBytes) return ended(Outcome::kNameTooLong);
  const std::string base = base_name(script_name);
  if (name_length(base) > kMaxBaseNameBytes) return ended(Outcome::kBaseNameTooLong);

  File script = open_script(script_name);
  if (!script) return ended(Outcome::kCannotOpenScript);
  // A script named like one of its outputs (x.bin, x.gut, ...) would be
  // emptied before it is read.
  for (std::string_view extension : kExtensions) {
    if (platform::same_file(script_name, base + std::string(extension))) return ended(Outcome::kScriptIsOutput);
  }
  std::array<platform::AtomicFile, kExtensions.size()> outputs;
  for (size_t i = 0; i < kExtensions.size(); ++i) {
    if (!outputs[i].open(base + std::string(kExtensions[i]), platform::TargetName::kDerived)) {
      // The outputs opened before this one are left empty, as a run that
      // stops here has created them.
      for (size_t k = 0; k < i; ++k) outputs[k].commit();
      return cannot_write(i);
    }
  }

  ScriptSource source{ScriptSource::Refill(ScriptReader(script.get()))};
  CompileResult result = compile_script(source);
  script.reset();
  const std::array<const std::string*, kExtensions.size()> contents{&result.code_file, &result.listing,
                                                                     &result.hex_dump, &result.image};
  TestOutcome outcome = ended(result.result_code == ResultCode::kCompiled ? Outcome::kCompiled : Outcome::kCompileFailed);
  outcome.compile_message = std::move(result.message);
  for (size_t i = 0; i < kExtensions.size(); ++i) {
    if (!write_and_commit(outputs[i], *contents[i]) && outcome.outcome == Outcome::kCompiled) {
      outcome = cannot_write(i);
    }
  }
  return outcome;
}

}  // namespace zadkit::script

/*
 * Prefixes a compiled script image with a fixed-size header and writes the result to a file. The
 * header holds a type byte, an index byte and a GBK description. stamp_header works in a set
 * order: it checks the argument count and the description, then opens and reads the input, then
 * opens the output through platform::AtomicFile, writes and commits it. Each failure returns a
 * StampOutcome naming its step; a failure at the output also carries that output's reason.
 */
#include "script/stamp.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zadkit::script {
namespace {

using Outcome = StampOutcome::Outcome;

StampOutcome ended(Outcome outcome) {
  StampOutcome result;
  result.outcome = outcome;
  return result;
}

StampOutcome output_failed(Outcome outcome, const platform::AtomicFile& output) {
  StampOutcome result = ended(outcome);
  result.reason = output.reason();
  return result;
}

}  // namespace

// Layout: byte 0 is the type, byte 1 the index, and the description starts at byte 2. The
// description is cut to kDescriptionMaxBytes, and every byte after it stays 0.
std::string script_header(uint8_t type, uint8_t index, std::string_view gbk_description) {
  std::string header(kScriptHeaderBytes, '\0');
  header[0] = static_cast<char>(type);
  header[1] = static_cast<char>(index);
  std::string_view text = gbk_description.substr(0, kDescriptionMaxBytes);
  // A 0 byte ends the text, as in any C string argument.
  text = text.substr(0, text.find('\0'));
  header.replace(2, text.size(), text);
  return header;
}

std::string stamp_script(uint8_t type, uint8_t index, std::string_view gbk_description, std::string_view image) {
  std::string stamped = script_header(type, index, gbk_description);
  stamped.append(image);
  return stamped;
}

// Parses like atoi: leading whitespace, an optional sign, then digits. The magnitude is capped at
// 2^32 so it cannot overflow, then clamped to the int32 range, and only the low 8 bits are kept.
// For example "300" gives 300 & 0xFF = 0x2C, "abc" gives 0, and "-1" gives 0xFF.
uint8_t header_number(std::string_view argument) {
  size_t pos = 0;
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (pos < argument.size() && is_space(argument[pos])) ++pos;
  bool negative = false;
  if (pos < argument.size() && (argument[pos] == '-' || argument[pos] == '+')) {
    negative = argument[pos] == '-';
    ++pos;
  }
  int64_t value = 0;
  while (pos < argument.size() && argument[pos] >= '0' && argument[pos] <= '9') {
    value = std::min<int64_t>(value * 10 + (argument[pos] - '0'), int64_t{1} << 32);
    ++pos;
  }
  if (negative) value = -value;
  value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
  return static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFF);
}

StampOutcome stamp_header(const std::vector<std::string>& arguments, platform::TargetName output_name) {
  if (arguments.size() != 5) return ended(Outcome::kWrongArgumentCount);
  const std::string& input_name = arguments[0];
  const std::string& output_path = arguments[1];
  const std::string& description = arguments[4];
  // Only valid UTF-8 is checked for characters GBK cannot hold; any other bytes are stored as they
  // stand.
  if (platform::is_valid_utf8(description)) {
    if (auto outside = platform::first_character_outside_gbk(description)) {
      StampOutcome refused = ended(Outcome::kDescriptionOutsideGbk);
      refused.character = *outside;
      return refused;
    }
  }

  platform::File input = platform::open_regular_for_reading(input_name);
  if (!input) return ended(Outcome::kCannotOpenInput);
  // Writing the output would replace the input before it is read.
  if (platform::same_file(input_name, output_path)) return ended(Outcome::kOutputIsInput);
  // A longer (or endless) input is seen without being read on.
  std::string image;
  if (!platform::read_to_end(input.get(), &image, kMaxStampedScriptBytes)) {
    // read_to_end is relied on to set errno to EFBIG when the input passes the cap, which tells
    // "too long" apart from a read failure.
    return ended(errno == EFBIG ? Outcome::kInputTooLong : Outcome::kCannotReadInput);
  }

  platform::AtomicFile output;
  // The output is opened only after the whole input has been read, so every input failure returns
  // before an output exists.
  if (!output.open(output_path, output_name)) return output_failed(Outcome::kCannotOpenOutput, output);
  const std::string stamped = stamp_script(header_number(arguments[2]), header_number(arguments[3]),
                                           platform::arg_to_gbk(description), image);
  // A failed commit is reported the same way as a failed write.
  if (!output.write(stamped) || !output.commit()) return output_failed(Outcome::kCannotWriteOutput, output);
  return ended(Outcome::kStamped);
}

}  // namespace zadkit::script

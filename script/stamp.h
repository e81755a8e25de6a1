#pragma once
// The stamped script: the 24-byte script header (type, index, a 22-byte
// description field of at most 21 GBK bytes and 0 bytes after them) in front
// of a compiled script image; and stamp_header, the whole run of stamphead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace zadkit::script {

inline constexpr size_t kScriptHeaderBytes = 24;
// The most a stamped script can hold: the header and the largest image. Also
// the most stamphead reads of its input.
inline constexpr size_t kMaxStampedScriptBytes = kScriptHeaderBytes + 65535;
inline constexpr size_t kDescriptionFieldBytes = 22;
inline constexpr size_t kDescriptionMaxBytes = 21;

// The 24 header bytes. The description is cut after 21 bytes, even inside a
// GBK character.
std::string script_header(uint8_t type, uint8_t index, std::string_view gbk_description);

// The header followed by the image, byte for byte.
std::string stamp_script(uint8_t type, uint8_t index, std::string_view gbk_description, std::string_view image);

// A type or index argument as the header stores it: white space skipped, an
// optional sign, decimal digits up to the first other byte (no digit gives 0;
// the value saturates at the 32-bit range), then its low 8 bits.
uint8_t header_number(std::string_view argument);

struct StampOutcome {
  enum class Outcome {
    kStamped,
    kWrongArgumentCount,     // not exactly five arguments; no file opened
    kDescriptionOutsideGbk,  // a UTF-8 description holds `character`, which GBK cannot hold
    kCannotOpenInput,        // missing, no regular file (a FIFO, a device), or not readable
    kOutputIsInput,          // both names lead to one file: nothing written
    kInputTooLong,           // longer than kMaxStampedScriptBytes: no compiled script
    kCannotReadInput,
    kCannotOpenOutput,       // the writer refused the output (`reason`): nothing written
    kCannotWriteOutput,      // the output could not be written whole (`reason`): an old one is as it was
  };
  Outcome outcome = Outcome::kStamped;
  char32_t character = 0;
  std::string reason;  // GBK, the writer's reason for the output's failures
};

// The whole work of stamphead on its arguments (program name excluded):
// input file, output file, type, index, description. The input is read
// whole before the output is written. `output_name` says how the output's
// name came: named by the user (a link there is followed) or derived by the
// toolkit (a link there is replaced, never written through). A description
// that is valid UTF-8 is stored in GBK, and refused when GBK cannot hold a
// character of it; other bytes are taken as GBK as they stand.
StampOutcome stamp_header(const std::vector<std::string>& arguments, platform::TargetName output_name);

}  // namespace zadkit::script

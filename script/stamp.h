#pragma once
// The stamped script: the 24-byte script header (type, index, a 22-byte
// description field of at most 21 GBK bytes and 0 bytes after them) in front
// of a compiled script image; and stamp_header, the whole run of stamphead.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  int exit_code = 0;
  std::string output;  // GBK text for standard output
};

// The whole run of stamphead on its arguments (program name excluded):
// input file, output file, type, index, description. File names are used and
// shown as given; the description is taken through arg_to_gbk.
StampOutcome stamp_header(const std::vector<std::string>& arguments);

}  // namespace zadkit::script

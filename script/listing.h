#pragma once
// Reading a code file back: the one-command decoder, the listing (one line per
// command: code offset, keyword, parameters) and the hex dump of an image.
#include <cstddef>
#include <string>
#include <string_view>

#include "script/result_code.h"
#include "script/tokenizer.h"

namespace zadkit::script {

// The longest text the decoder takes before its 0 byte.
inline constexpr size_t kMaxDecodedTextBytes = 16384;

enum class DecodeStatus {
  kDecoded = 0,            // one command, or no token at all when the code is used up
  kOpcodeUnknown = 2,      // the opcode byte is above 77
  kTextUnterminated = 3,   // a text runs on for more than kMaxDecodedTextBytes
  kCodeTruncated = 4,      // the code ends inside a command
};

// Decodes the command at `offset` of `code` into `fields` (token 0 the
// keyword, then the parameters as the listing shows them) and moves `offset`
// past it.
DecodeStatus decode_command(std::string_view code, size_t& offset, LineTokens& fields);

struct ListingOutcome {
  ResultCode code = ResultCode::kCompiled;  // kCompiled, kUnknownOpcode, kTextOverflow or kCodeEndedEarly
  std::string listing;          // the lines decoded, CR LF line ends
};

// The listing of a resolved code file; on a decoding failure it holds the
// lines decoded before it.
ListingOutcome make_listing(std::string_view code_file);

// Every byte as "0x" and two lower-case hex digits, "," between them, CR LF
// after every 16th byte.
std::string hex_dump(std::string_view image);

}  // namespace zadkit::script

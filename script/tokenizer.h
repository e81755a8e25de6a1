#pragma once
// The script text and its line tokenizer: cuts one physical line of a script
// text into tokens (blanks and TABs separate; a leading double quote opens a
// quoted parameter; "@" at the start of a token starts a comment).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::script {

inline constexpr int kMaxLineTokens = 30;
inline constexpr size_t kMaxTokenBytes = 16383;

// A script text read as a text stream over the bytes of its file: CR LF reads
// as one LF, a CR not followed by LF is an ordinary byte, and a byte 0x1A ends
// the text (nothing after it is read).
class ScriptSource {
 public:
  static constexpr int kEndOfText = -1;
  static constexpr int kReadError = -2;

  // `read_error_after`: reading the file failed after these bytes, so the text
  // ends in a read error instead of its end (unless 0x1A ends it first).
  explicit ScriptSource(std::string_view bytes, bool read_error_after = false)
      : bytes_(bytes), read_error_after_(read_error_after) {}
  // The source only views the bytes: they must outlive it.
  explicit ScriptSource(std::string&&, bool = false) = delete;

  // Gives the next piece of the file, valid until the next call; an empty
  // piece at the end of the file, with `read_failed` set when a read failed.
  using Refill = std::function<std::string_view(bool& read_failed)>;
  // A text read piece by piece, only as far as the caller reads it.
  explicit ScriptSource(Refill refill) : refill_(std::move(refill)) {}

  // The next byte (0 to 255), kEndOfText or kReadError. Inline for the
  // common byte, which is neither a CR nor the end mark 0x1A and lies in the
  // piece at hand: the compiler reads a script through here byte by byte.
  int next() {
    if (!ended_ && position_ < bytes_.size()) {
      const auto byte = static_cast<unsigned char>(bytes_[position_]);
      if (byte != '\r' && byte != kEndMark) {
        ++position_;
        return byte;
      }
    }
    return next_slowly();
  }

 private:
  static constexpr unsigned char kEndMark = 0x1A;

  // next() for every other case: the end of a piece, the end of the text, a
  // CR (which may start a CR LF), the end mark.
  int next_slowly();

  // True when a byte is left at position_, refilling when needed.
  bool has_byte();

  std::string_view bytes_;
  size_t position_ = 0;
  bool ended_ = false;
  bool read_error_after_ = false;
  Refill refill_;
};

// The tokens of one line. Only the first kMaxLineTokens tokens are kept;
// `count` counts them all, so a longer line still fails its parameter count.
struct LineTokens {
  std::vector<std::string> tokens;
  int count = 0;
};

enum class ReadStatus {
  kLineRead = 0,          // a line up to its LF, with tokens
  kLastLineRead = 2,      // the text ended after a line with tokens and no LF
  kTextEnded = 3,         // the text ended; the line read holds no token
  kEmptyLineRead = 4,     // a line up to its LF, without tokens
  kTokenOverflow = 5,     // a token runs over kMaxTokenBytes
  kZeroByteRead = 6,      // the text holds a 0 byte
  kReadFailed = 7,        // the file could not be read to its end
};

// Reads exactly one physical line. After kLastLineRead, kTextEnded or an
// error the caller makes no further call.
ReadStatus read_line_tokens(LineTokens& tokens, ScriptSource& source);

}  // namespace zadkit::script

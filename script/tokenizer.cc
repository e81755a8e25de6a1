#include "script/tokenizer.h"

namespace zadkit::script {

bool ScriptSource::has_byte() {
  while (position_ >= bytes_.size()) {
    if (!refill_ || read_error_after_) return false;
    bytes_ = refill_(read_error_after_);
    position_ = 0;
    if (bytes_.empty()) {
      refill_ = nullptr;
      return false;
    }
  }
  return true;
}

int ScriptSource::next_slowly() {
  if (ended_) return kEndOfText;
  if (!has_byte()) return read_error_after_ ? kReadError : kEndOfText;
  auto byte = static_cast<unsigned char>(bytes_[position_++]);
  if (byte == kEndMark) {
    ended_ = true;
    return kEndOfText;
  }
  if (byte == '\r' && has_byte() && bytes_[position_] == '\n') {
    ++position_;
    return '\n';
  }
  return byte;
}

namespace {

// The token being read and the quote state of the line.
class TokenBuilder {
 public:
  explicit TokenBuilder(LineTokens& tokens) : tokens_(tokens) {}

  bool empty() const { return current_.empty(); }
  bool quoted() const { return quoted_; }
  bool under_way() const { return !current_.empty() || quoted_; }
  bool ends_with_quote() const { return !current_.empty() && current_.back() == '"'; }
  void open_quote() { quoted_ = true; }
  void drop_quote() { quoted_ = false; }

  // False when the byte would make the token longer than its limit. A closing
  // quote may stand one byte past the limit: it is removed when the token ends.
  bool append(char byte) {
    bool closing_quote_room = quoted_ && byte == '"' && current_.size() == kMaxTokenBytes;
    if (current_.size() >= kMaxTokenBytes && !closing_quote_room) return false;
    current_.push_back(byte);
    return true;
  }

  // Ends the token, removing a closing quote of a quoted parameter. False when
  // the token is still over its limit.
  bool finish() {
    if (quoted_ && ends_with_quote()) current_.pop_back();
    if (current_.size() > kMaxTokenBytes) return false;
    if (tokens_.count < kMaxLineTokens) tokens_.tokens.push_back(std::move(current_));
    ++tokens_.count;
    current_.clear();
    quoted_ = false;
    return true;
  }

 private:
  LineTokens& tokens_;
  std::string current_;
  bool quoted_ = false;
};

ReadStatus line_end(const LineTokens& tokens) { return tokens.count > 0 ? ReadStatus::kLineRead : ReadStatus::kEmptyLineRead; }
ReadStatus text_end(const LineTokens& tokens) { return tokens.count > 0 ? ReadStatus::kLastLineRead : ReadStatus::kTextEnded; }

}  // namespace

ReadStatus read_line_tokens(LineTokens& tokens, ScriptSource& source) {
  tokens.tokens.clear();
  tokens.count = 0;
  TokenBuilder token(tokens);
  for (;;) {
    int byte = source.next();
    if (byte == ScriptSource::kReadError) return ReadStatus::kReadFailed;
    if (byte == 0) return ReadStatus::kZeroByteRead;
    if (byte == ScriptSource::kEndOfText || byte == '\n') {
      if (token.under_way() && !token.finish()) return ReadStatus::kTokenOverflow;
      return byte == '\n' ? line_end(tokens) : text_end(tokens);
    }
    if (byte == ' ' || byte == '\t') {
      if (!token.quoted()) {
        if (!token.empty() && !token.finish()) return ReadStatus::kTokenOverflow;
      } else if (token.ends_with_quote()) {
        if (!token.finish()) return ReadStatus::kTokenOverflow;
      } else if (!token.append(static_cast<char>(byte))) {
        return ReadStatus::kTokenOverflow;
      }
      continue;
    }
    if (byte == '@' && token.empty()) {
      // A comment: skip the rest of the line; an opening quote before it makes
      // no token.
      token.drop_quote();
      for (;;) {
        int skipped = source.next();
        if (skipped == ScriptSource::kReadError) return ReadStatus::kReadFailed;
        if (skipped == 0) return ReadStatus::kZeroByteRead;
        if (skipped == ScriptSource::kEndOfText) return text_end(tokens);
        if (skipped == '\n') return line_end(tokens);
      }
    }
    if (byte == '"' && token.empty() && !token.quoted()) {
      token.open_quote();
      continue;
    }
    if (!token.append(static_cast<char>(byte))) return ReadStatus::kTokenOverflow;
  }
}

}  // namespace zadkit::script

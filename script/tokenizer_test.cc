/*
 * Drives the line tokenizer through whole texts, line by line, until it reports a status after
 * which no further call may be made. Texts come either as one buffer or as a list of refill
 * pieces. A piece counter shows how far the source was read. The cases fix the splitting and
 * quoting rules, comments, CR handling, the 0x1A end mark, the 30-token cap and the token size
 * limit. They also cover refusal of zero bytes and read failures.
 */
#include "script/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zadkit::script {
namespace {

// One tokenizer call: the status it returned and the tokens it kept.
struct Line {
  ReadStatus status;
  std::vector<std::string> tokens;
};

// Reads lines until the tokenizer says to stop.
std::vector<Line> read_all_lines(ScriptSource& source) {
  std::vector<Line> lines;
  LineTokens tokens;
  for (;;) {
    ReadStatus status = read_line_tokens(tokens, source);
    // The tokens are copied, since read_line_tokens clears the same LineTokens on every call.
    lines.push_back({status, tokens.tokens});
    if (status != ReadStatus::kLineRead && status != ReadStatus::kEmptyLineRead) return lines;
  }
}

// The source only views `text`, which outlives it for the whole call.
std::vector<Line> read_all_lines(std::string_view text) {
  ScriptSource source(text);
  return read_all_lines(source);
}

void expect_lines(std::string_view text, const std::vector<Line>& expected, const std::vector<Line>& actual) {
  // ASSERT rather than EXPECT, so the loop below never indexes past either vector.
  ASSERT_EQ(actual.size(), expected.size()) << text;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i].status, expected[i].status) << text << " line " << i + 1;
    EXPECT_EQ(actual[i].tokens, expected[i].tokens) << text << " line " << i + 1;
  }
}

// A quote closes only where a blank follows a token ending in a quote, so "a\"b c" keeps its inner
// quote. An "@" opening a quoted token starts a comment and the quote makes no token. In
// "\"\"\"x\"" only the first quote opens, and text end removes the last.
TEST(ReadLineTokens, CutsLinesIntoTokens) {
  struct Case {
    std::string text;
    std::vector<Line> lines;
  } cases[] = {
      {"", {{ReadStatus::kTextEnded, {}}}},
      {"GOTO end\n", {{ReadStatus::kLineRead, {"GOTO", "end"}}, {ReadStatus::kTextEnded, {}}}},
      {"GOTO end\r\n", {{ReadStatus::kLineRead, {"GOTO", "end"}}, {ReadStatus::kTextEnded, {}}}},
      {"GOTO end", {{ReadStatus::kLastLineRead, {"GOTO", "end"}}}},
      {"  SAY    1   \"hello  world\"  \t\n", {{ReadStatus::kLineRead, {"SAY", "1", "hello  world"}}, {ReadStatus::kTextEnded, {}}}},
      {"\tSAY\t1\t\"a\tb\"\tx", {{ReadStatus::kLastLineRead, {"SAY", "1", "a\tb", "x"}}}},
      {"MESSAGE \"abc\"", {{ReadStatus::kLastLineRead, {"MESSAGE", "abc"}}}},
      {"MESSAGE \"a\"b c\"\n", {{ReadStatus::kLineRead, {"MESSAGE", "a\"b c"}}, {ReadStatus::kTextEnded, {}}}},
      {"MESSAGE \"abc\n", {{ReadStatus::kLineRead, {"MESSAGE", "abc"}}, {ReadStatus::kTextEnded, {}}}},
      {"SAY 1 \"\"\r\n", {{ReadStatus::kLineRead, {"SAY", "1", ""}}, {ReadStatus::kTextEnded, {}}}},
      {"MESSAGE \" x\"", {{ReadStatus::kLastLineRead, {"MESSAGE", " x"}}}},
      {"x\"y \"z", {{ReadStatus::kLastLineRead, {"x\"y", "z"}}}},
      {"\"a\"  \"b\"", {{ReadStatus::kLastLineRead, {"a", "b"}}}},
      {"\"\"\"x\"", {{ReadStatus::kLastLineRead, {"\"\"x"}}}},
      {"GOTO end @ jump to the end\nCALLBACK", {{ReadStatus::kLineRead, {"GOTO", "end"}}, {ReadStatus::kLastLineRead, {"CALLBACK"}}}},
      {"GOTO end @", {{ReadStatus::kLastLineRead, {"GOTO", "end"}}}},
      {"MESSAGE 3@4", {{ReadStatus::kLastLineRead, {"MESSAGE", "3@4"}}}},
      {"MESSAGE \"@x\"\n", {{ReadStatus::kLineRead, {"MESSAGE"}}, {ReadStatus::kTextEnded, {}}}},
      {"@ comment\n\n \t \r\nx",
       {{ReadStatus::kEmptyLineRead, {}}, {ReadStatus::kEmptyLineRead, {}}, {ReadStatus::kEmptyLineRead, {}}, {ReadStatus::kLastLineRead, {"x"}}}},
      {"@ comment", {{ReadStatus::kTextEnded, {}}}},
      {" \t ", {{ReadStatus::kTextEnded, {}}}},
      // A lone CR is a byte; CR LF is a line end, and a quote before a lone CR stays.
      {"A\rB\rC", {{ReadStatus::kLastLineRead, {"A\rB\rC"}}}},
      {"MESSAGE \"hi\"\r", {{ReadStatus::kLastLineRead, {"MESSAGE", "hi\"\r"}}}},
      {"A\r\r\nB", {{ReadStatus::kLineRead, {"A\r"}}, {ReadStatus::kLastLineRead, {"B"}}}},
      // 0x1A ends the text, even inside a line.
      {"GOTO x\x1A\nMORE", {{ReadStatus::kLastLineRead, {"GOTO", "x"}}}},
      {"GO\x1ATO x\n", {{ReadStatus::kLastLineRead, {"GO"}}}},
      {"GOTO x\n\x1A", {{ReadStatus::kLineRead, {"GOTO", "x"}}, {ReadStatus::kTextEnded, {}}}},
      // GBK bytes pass as they stand; a byte-order mark is part of the first token.
      {"SAY 1 \xC4\xE3\xBA\xC3", {{ReadStatus::kLastLineRead, {"SAY", "1", "\xC4\xE3\xBA\xC3"}}}},
      {"\xEF\xBB\xBFGOTO x", {{ReadStatus::kLastLineRead, {"\xEF\xBB\xBFGOTO", "x"}}}},
  };
  for (const Case& c : cases) expect_lines(c.text, c.lines, read_all_lines(c.text));
}

// SAY plus 34 numbers is 35 tokens; the 30 kept are SAY and 0 to 28, so the last kept is "28".
TEST(ReadLineTokens, KeepsThirtyTokensAndCountsThemAll) {
  std::string line = "SAY";
  for (int i = 0; i < 34; ++i) line += " " + std::to_string(i);
  const std::string text = line + "\nCALLBACK\n";
  ScriptSource source(text);
  LineTokens tokens;
  EXPECT_EQ(read_line_tokens(tokens, source), ReadStatus::kLineRead);
  EXPECT_EQ(tokens.count, 35);
  ASSERT_EQ(tokens.tokens.size(), 30u);
  EXPECT_EQ(tokens.tokens[29], "28");
  // The next line starts again from count 0, with no tokens left over from the long line.
  EXPECT_EQ(read_line_tokens(tokens, source), ReadStatus::kLineRead);
  EXPECT_EQ(tokens.tokens, std::vector<std::string>{"CALLBACK"});
  EXPECT_EQ(tokens.count, 1);
}

// Only the last status of each text is checked. A closing quote may sit one byte past the
// 16383-byte limit, but a further byte, or a second quote, at that size overflows. In the
// read-error texts, 0x1A ends the text before the failure is reported, and in "x\x1A\0" before the
// 0 byte is met.
TEST(ReadLineTokens, RefusesOverlongTokensZeroBytesAndReadErrors) {
  const std::string longest(kMaxTokenBytes, 'x');
  struct Case {
    std::string text;
    bool read_error;
    ReadStatus last;
  } cases[] = {
      {"MESSAGE " + longest + "\n", false, ReadStatus::kTextEnded},
      {"MESSAGE \"" + longest + "\"\n", false, ReadStatus::kTextEnded},
      {"MESSAGE \"" + longest + "\" x", false, ReadStatus::kLastLineRead},
      {"MESSAGE \"" + longest, false, ReadStatus::kLastLineRead},
      {"MESSAGE " + longest + "x\n", false, ReadStatus::kTokenOverflow},
      {"MESSAGE \"" + longest + "x\"\n", false, ReadStatus::kTokenOverflow},
      {"MESSAGE \"" + longest + "\"x", false, ReadStatus::kTokenOverflow},
      {"MESSAGE \"" + longest + "\"\"", false, ReadStatus::kTokenOverflow},
      {std::string("SAY 1 a\0b\n", 10), false, ReadStatus::kZeroByteRead},
      {std::string("@ a\0b\n", 6), false, ReadStatus::kZeroByteRead},
      {std::string("x\x1A\0", 3), false, ReadStatus::kLastLineRead},
      {"GOTO x\nSAY 1", true, ReadStatus::kReadFailed},
      {"GOTO x\n@ comment", true, ReadStatus::kReadFailed},
      {"GOTO x\x1A", true, ReadStatus::kLastLineRead},
  };
  for (const Case& c : cases) {
    ScriptSource source(c.text, c.read_error);
    std::vector<Line> lines = read_all_lines(source);
    EXPECT_EQ(lines.back().status, c.last) << c.text.substr(0, 20) << " size " << c.text.size();
  }
}

// A source that gives its text in the pieces listed, then its end (or a
// read error), and counts the pieces taken.
ScriptSource::Refill pieces(std::vector<std::string> list, bool fails, int& taken) {
  return [list = std::move(list), fails, &taken](bool& read_failed) -> std::string_view {
    if (taken < static_cast<int>(list.size())) return list[static_cast<size_t>(taken++)];
    read_failed = fails;
    return {};
  };
}

// A CR at the end of a piece asks for the next piece to look for LF. An empty piece there ends the
// text, so the CR stays a byte and "\nB" is never read. A failure there ends in kReadFailed, whose
// tokens are not checked.
TEST(ReadLineTokens, ReadsATextGivenInPieces) {
  struct Case {
    std::vector<std::string> pieces;
    bool fails;
    std::vector<Line> lines;
  } cases[] = {
      {{"GOTO a\r", "\nSAY 1 \"x", "\"", "\r\n\"a b"}, false,
       {{ReadStatus::kLineRead, {"GOTO", "a"}}, {ReadStatus::kLineRead, {"SAY", "1", "x"}}, {ReadStatus::kLastLineRead, {"a b"}}}},
      {{"A\r", "", "\nB"}, false, {{ReadStatus::kLastLineRead, {"A\r"}}}},
      {{"A\r"}, false, {{ReadStatus::kLastLineRead, {"A\r"}}}},
      {{"A\r"}, true, {{ReadStatus::kReadFailed, {}}}},
      {{"A\n", "B"}, true, {{ReadStatus::kLineRead, {"A"}}, {ReadStatus::kReadFailed, {}}}},
      {{"A\x1A", "B"}, true, {{ReadStatus::kLastLineRead, {"A"}}}},
  };
  for (const Case& c : cases) {
    int taken = 0;
    ScriptSource source(pieces(c.pieces, c.fails, taken));
    std::vector<Line> lines = read_all_lines(source);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.pieces[0];
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].status, c.lines[i].status) << c.pieces[0] << " line " << i + 1;
      if (lines[i].status != ReadStatus::kReadFailed) {
        EXPECT_EQ(lines[i].tokens, c.lines[i].tokens) << c.pieces[0];
      }
    }
  }
}

// A line ending inside a piece must not ask for the next one; this keeps a refused script from
// being read on.
TEST(ReadLineTokens, TakesNoPieceBeyondTheLineItReads) {
  int taken = 0;
  ScriptSource source(pieces({"GOTO a\n", "SAY 1 b\n", "CALLBACK\n"}, false, taken));
  LineTokens tokens;
  EXPECT_EQ(read_line_tokens(tokens, source), ReadStatus::kLineRead);
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(read_line_tokens(tokens, source), ReadStatus::kLineRead);
  EXPECT_EQ(taken, 2);
}

// The closing quote at text end is removed, leaving exactly kMaxTokenBytes bytes.
TEST(ReadLineTokens, KeepsATokenOfTheLongestSizeWhole) {
  const std::string longest(kMaxTokenBytes, 'x');
  const std::string text = "MESSAGE \"" + longest + "\"";
  ScriptSource source(text);
  LineTokens tokens;
  EXPECT_EQ(read_line_tokens(tokens, source), ReadStatus::kLastLineRead);
  ASSERT_EQ(tokens.tokens.size(), 2u);
  EXPECT_EQ(tokens.tokens[1], longest);
}

}  // namespace
}  // namespace zadkit::script

/*
 * Tests for the batch-line readers. Each case feeds a line or a command to parse_command_line,
 * split_words, quote_word, starts_with_word, text_after_word, matches_wildcard or
 * batch_file_lines, and checks the result against a table. Parsing first takes a line apart into
 * its "@" quiet mark, its command text and its redirections. split_words then turns that command
 * text into words. The quoting cases tie the two together: a word quoted by quote_word must come
 * back whole through both steps.
 */
#include "platform/interpreter/command_line.h"

#include <gtest/gtest.h>

#include "platform/interpreter/interpreter.h"
#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

using zadkit::testing::hex;

// One expected parse. Redirections are listed in the order the line gives them, and syntax_error
// defaults to false so only failing lines set it.
struct LineCase {
  std::string line;
  bool quiet;
  std::string command;
  std::vector<std::pair<bool, std::string>> redirections;  // append, target
  bool syntax_error = false;
};

// The cut-out redirection leaves its surrounding blanks in the command: "echo 0 >>log.txt" gives
// "echo 0 ". Leading blanks and "@"s are dropped and set quiet. An unclosed quote keeps the rest
// of the line, ">" included, in the command. A trailing ">" gives an empty target and a syntax
// error.
TEST(CommandLineTest, TakesLinesApart) {
  const LineCase cases[] = {
      {"@echo off", true, "echo off", {}},
      {"  @ @pause >nul", true, "pause ", {{false, "nul"}}},
      {"echo 0 > /run/zadkit/Test.log", false, "echo 0 ", {{false, "/run/zadkit/Test.log"}}},
      {"echo 0 >>log.txt", false, "echo 0 ", {{true, "log.txt"}}},
      {"\"/t k/test\" \"/s/1-1.txt\" > \"/r d/test.log\"", false, "\"/t k/test\" \"/s/1-1.txt\" ",
       {{false, "/r d/test.log"}}},
      // A ">" inside quotes is part of a name; several redirections keep their order.
      {"prog \"a>b\" >x >>y", false, "prog \"a>b\"  ", {{false, "x"}, {true, "y"}}},
      {">x echo hi", false, "echo hi", {{false, "x"}}},
      {"echo \"open > quote", false, "echo \"open > quote", {}},
      {"echo hi >", false, "echo hi ", {{false, ""}}, true},
      {"stamphead \"1-1.gut\" \"/o/1-1.gut\" 1 1 我喜欢做游戏", false,
       "stamphead \"1-1.gut\" \"/o/1-1.gut\" 1 1 我喜欢做游戏", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    CommandLine parsed = parse_command_line(c.line);
    EXPECT_EQ(c.quiet, parsed.quiet);
    EXPECT_EQ(c.command, parsed.command);
    // ASSERT, not EXPECT, so the index loop below never reads past parsed.redirections.
    ASSERT_EQ(c.redirections.size(), parsed.redirections.size());
    for (size_t i = 0; i < c.redirections.size(); ++i) {
      EXPECT_EQ(c.redirections[i].first, parsed.redirections[i].append);
      EXPECT_EQ(c.redirections[i].second, parsed.redirections[i].target);
    }
    EXPECT_EQ(c.syntax_error, parsed.syntax_error);
  }
}

// Quotes join text into one word and are removed, so a"b c"d gives "ab cd" and "" gives an empty
// word. Shell characters are only text within a word.
TEST(CommandLineTest, SplitsWordsAtBlanksOutsideQuotes) {
  struct {
    std::string command;
    std::vector<std::string> words;
  } cases[] = {
      {"test \"1-1.txt\"", {"test", "1-1.txt"}},
      {"stamphead \"2 5.gut\" \"/o/2 5.gut\" 2 5 我喜欢做游戏", {"stamphead", "2 5.gut", "/o/2 5.gut", "2", "5", "我喜欢做游戏"}},
      {"  a\tb  ", {"a", "b"}},
      {"a\"b c\"d \"\" e", {"ab cd", "", "e"}},
      {"x $(id);`id`'q'&y|z<w%PATH%", {"x", "$(id);`id`'q'&y|z<w%PATH%"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::vector<std::string> texts;
    for (const auto& word : split_words(c.command)) texts.push_back(word.text);
    EXPECT_EQ(c.words, texts);
  }
  // The quoted flag tells whether the first word was written in quotes, which makes run_command
  // treat it as a program rather than a built-in command.
  EXPECT_FALSE(split_words("echo x")[0].quoted);
  EXPECT_TRUE(split_words("\"echo\" x")[0].quoted);
}

// Every word quoted and put into a line comes back whole from the parser,
// or is refused.
TEST(CommandLineTest, QuotedWordsComeBackWhole) {
  struct Case {
    std::string word;
    std::string when_split;  // "" when refused
  } cases[] = {
      {"1-1.txt", "1-1.txt"},
      {"my scripts/1-1.txt", "\"my scripts/1-1.txt\""},
      {"tab\there", "\"tab\there\""},
      {"a>b", "\"a>b\""},
      {">>", "\">>\""},
      {"", "\"\""},
      {"游戏脚本/1-1.txt", "游戏脚本/1-1.txt"},
      {hex("D3 CE CF B7 20 31"), "\"" + hex("D3 CE CF B7 20 31") + "\""},  // GBK "游戏 1"
      {"say \"hi\"", ""},
      {"line\r\nend", ""},
      {"cut\nhere", ""},
      {std::string("nul\0byte", 8), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // In these cases kWhenSplit leaves a word bare unless it has a blank or ">", or is empty.
    // kAlways always wraps it. Both refuse the same words: ones with a quote, CR, LF or NUL.
    const auto when_split = quote_word(c.word, Quoting::kWhenSplit);
    const auto always = quote_word(c.word, Quoting::kAlways);
    EXPECT_EQ(when_split.value_or(""), c.when_split);
    EXPECT_EQ(always.has_value(), when_split.has_value());
    if (!always) continue;
    EXPECT_EQ(*always, "\"" + c.word + "\"");
    for (const std::string& quoted : {*when_split, *always}) {
      // Each quoted form appears twice as an argument and once as a redirection target, so both
      // the redirection parser and split_words must return the word unchanged. Three words are
      // expected: "run" and the two arguments.
      const CommandLine line = parse_command_line("run " + quoted + " " + quoted + " > " + quoted);
      ASSERT_EQ(line.redirections.size(), 1u);
      EXPECT_EQ(line.redirections[0].target, c.word);
      const std::vector<Word> words = split_words(line.command);
      ASSERT_EQ(words.size(), 3u);
      EXPECT_EQ(words[1].text, c.word);
      EXPECT_EQ(words[2].text, c.word);
    }
  }
}

TEST(CommandLineTest, FindsCommandWordsAndTheirText) {
  EXPECT_TRUE(starts_with_word("ECHO off", "echo"));
  // The third argument lets "." follow the word directly, as in "echo."; without it "echo." does
  // not count as echo.
  EXPECT_TRUE(starts_with_word("echo.", "echo", true));
  EXPECT_FALSE(starts_with_word("echo.", "echo"));
  EXPECT_FALSE(starts_with_word("echoes", "echo"));
  EXPECT_TRUE(starts_with_word("cd", "cd"));
  EXPECT_EQ("0 ", text_after_word("echo 0 ", "echo"));
  EXPECT_EQ("     Batchsmith", text_after_word("echo      Batchsmith", "echo"));
  EXPECT_EQ("", text_after_word("echo.", "echo"));
  EXPECT_TRUE(is_null_device("NUL"));
  EXPECT_FALSE(is_null_device("nul.txt"));
}

// Matching is case-sensitive ("1-1.LST" fails), and "?" takes exactly one whole character. So
// "游.txt" matches "?.txt", but "12-1.gut" does not match "?-1.gut".
TEST(CommandLineTest, MatchesDelPatterns) {
  struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.lst", "1-1.lst", true},       {"*.lst", "3_12@boss.lst", true}, {"*.lst", "1-1.lst.txt", false},
      {"*.lst", "1-1.LST", false},      {"?-1.gut", "1-1.gut", true},     {"?-1.gut", "12-1.gut", false},
      {"?.txt", "游.txt", true},        {"a*b*c", "axxbyyc", true},       {"a*b*c", "axxbyy", false},
      {"*", "anything", true},          {"test", "test", true},           {"**x", "x", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.match, matches_wildcard(c.pattern, c.name)) << c.pattern << " / " << c.name;
  }
}

TEST(CommandLineTest, ReadsBatchLinesAsGbk) {
  // "@echo 游戏" CR LF, "del *.lst" LF, a last line with no end and a NUL.
  auto lines = batch_file_lines(hex("40 65 63 68 6F 20 D3 CE CF B7 0D 0A 64 65 6C 20 2A 2E 6C 73 74 0A 61 00 62"));
  // The CR before LF is dropped, and the NUL cuts the last line, which has no line end, down to
  // "a".
  ASSERT_EQ(3u, lines.size());
  EXPECT_EQ("@echo 游戏", lines[0]);
  EXPECT_EQ("del *.lst", lines[1]);
  EXPECT_EQ("a", lines[2]);
  // A line that is no GBK (here UTF-8 already) is kept as it stands.
  auto utf8 = batch_file_lines(hex("65 63 68 6F 20 E6 B8 B8"));
  ASSERT_EQ(1u, utf8.size());
  EXPECT_EQ("echo 游", utf8[0]);
}

}  // namespace
}  // namespace zadkit::platform

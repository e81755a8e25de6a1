/*
 * Checks the line compiler one line at a time: the lenient number reader, the goods code, the
 * bytes each command line emits, the label, reference and event tables a state gathers across
 * lines, and the limits that refuse a line. Every line is split by read_line_tokens first, so
 * quoting comes from the tokenizer.
 */
#include "script/line_compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/testing.h"

namespace zadkit::script {
namespace {

using zadkit::testing::hex;

// Compiles one line of text (tokenized by read_line_tokens) into `state`.
ResultCode compile_text_line(std::string_view text, CompileState& state, std::string& code,
                             std::string* first_token = nullptr) {
  ScriptSource source(text);
  LineTokens tokens;
  read_line_tokens(tokens, source);
  ResultCode result = compile_line(tokens, state, code);
  // compile_line rewrites the first token in place (upper-case keyword, label without its ":"), so
  // it is read back only after the call.
  if (first_token != nullptr) *first_token = tokens.tokens[0];
  return result;
}

// An optional "-" then digits up to the first other byte: "12-3" reads 12, "--5" reads 0 because
// the second "-" ends the digits, and "4294967297" (2^32 + 1) wraps to 1. Only a byte outside
// digits and "-" gives status 1, as in "+5" or " 1".
TEST(ParseNumber, ReadsDecimalNumbersLeniently) {
  struct Case {
    const char* token;
    int status;
    int32_t value;
  } cases[] = {
      {"0", 0, 0},         {"65535", 0, 65535},  {"-1", 0, -1},         {"12-3", 0, 12},
      {"1-", 0, 1},        {"-", 0, 0},          {"", 0, 0},            {"--5", 0, 0},
      {"+5", 1, 0},        {"0x10", 1, 0},       {"1.5", 1, 0},         {" 1", 1, 0},
      {"4294967297", 0, 1}, {"2147483648", 0, INT32_MIN}, {"-2147483648", 0, INT32_MIN},
      {"\xD2\xBB", 1, 0},
  };
  for (const auto& c : cases) {
    ParsedNumber number = parse_number(c.token);
    EXPECT_EQ(number.status, c.status) << c.token;
    EXPECT_EQ(number.value, c.value) << c.token;
  }
}

// 1001 gives 1 * 256 + 1 = 0x0101; 300 gives 0 * 256 + 300 = 0x012C, the remainder spilling into
// the high byte; -1 gives 0 * 256 - 1, whose low 16 bits are 0xFFFF.
TEST(GoodsCode, QuotientInTheHighByteRemainderInTheLow) {
  struct Case {
    int32_t goods;
    uint16_t code;
  } cases[] = {{1001, 0x0101}, {2005, 0x0205}, {300, 0x012C}, {1000, 0x0100},
               {255255, 0xFFFF}, {-1, 0xFFFF}, {0, 0x0000}};
  for (const auto& c : cases) EXPECT_EQ(goods_code(c.goods), c.code) << c.goods;
}

// One command line on a fresh state: its result code and its code bytes.
TEST(CompileLine, EncodesCommands) {
  // 13 numbers of 2 bytes and two labels whose 2-byte placeholders stay 00 00 until resolution: 1
  // + 26 + 4 = 31 bytes.
  const std::string fight = "ENTERFIGHT 1 2 3 4 5 6 7 8 9 10 11 12 13 a b";
  // Numbers are stored little-endian in their low 16 or 32 bits (70000 is 0x11170, giving 70 11),
  // texts end in a 0 byte, and a goods list ends in a 0 byte. A keyword must match whole, so
  // "GOTOX" and a line with a byte-order mark in front are kNoCommand, as is a label followed by
  // more tokens.
  struct Case {
    std::string line;
    ResultCode result;
    std::string code;
  } cases[] = {
      {"goto x", ResultCode::kCompiled, hex("0A 00 00")},
      {"Goto x", ResultCode::kCompiled, hex("0A 00 00")},
      {"GOTO x", ResultCode::kCompiled, hex("0A 00 00")},
      {"CALLBACK", ResultCode::kCompiled, hex("09")},
      {"SET 1 -1", ResultCode::kCompiled, hex("0C 01 00 FF FF")},
      {"SET 1 70000", ResultCode::kCompiled, hex("0C 01 00 70 11")},
      {"SET 1 12-3", ResultCode::kCompiled, hex("0C 01 00 0C 00")},
      {"SET 1 -", ResultCode::kCompiled, hex("0C 01 00 00 00")},
      {"SET 1 \"\"", ResultCode::kCompiled, hex("0C 01 00 00 00")},
      {"GAINMONEY -5", ResultCode::kCompiled, hex("29 FB FF FF FF")},
      {"GAINMONEY 4294967297", ResultCode::kCompiled, hex("29 01 00 00 00")},
      {"TESTMONEY 100000 x", ResultCode::kCompiled, hex("41 A0 86 01 00 00 00")},
      {"SAY 1 \"hi there\"", ResultCode::kCompiled, hex("0D 01 00 68 69 20 74 68 65 72 65 00")},
      {"SAY 2 \"\"", ResultCode::kCompiled, hex("0D 02 00 00")},
      {"SAY 3 \xC4\xE3\xBA\xC3", ResultCode::kCompiled, hex("0D 03 00 C4 E3 BA C3 00")},
      {"CHOICE yes no x", ResultCode::kCompiled, hex("1F 79 65 73 00 6E 6F 00 00 00")},
      {"BUY \"1001 2005\"", ResultCode::kCompiled, hex("1C 01 01 05 02 00")},
      {"BUY \"1001  2005 \"", ResultCode::kCompiled, hex("1C 01 01 05 02 00")},
      {"BUY \"  \"", ResultCode::kCompiled, hex("1C 00")},
      {"BUY \"\"", ResultCode::kCompiled, hex("1C 00")},
      {"BUY 1001", ResultCode::kCompiled, hex("1C 01 01 00")},
      {"BUY \"300 1000\"", ResultCode::kCompiled, hex("1C 2C 01 00 01 00")},
      {"BUY \"1001\t2005\"", ResultCode::kBadParameter, ""},
      {"BUY \"1001 x\"", ResultCode::kBadParameter, ""},
      {fight, ResultCode::kCompiled, hex("27 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 09 00 0A 00 0B 00 0C 00 0D 00 00 00 00 00")},
      {"GUTEVENT 1 start", ResultCode::kCompiled, ""},
      {"SAY 1", ResultCode::kWrongParameterCount, ""},
      {"SAY 1 hi there", ResultCode::kWrongParameterCount, ""},
      {"SAY x", ResultCode::kWrongParameterCount, ""},
      {"CALLBACK 1", ResultCode::kWrongParameterCount, ""},
      {"SET 1 +5", ResultCode::kBadParameter, ""},
      {"SET 1 0x10", ResultCode::kBadParameter, ""},
      {"SET 1 1.5", ResultCode::kBadParameter, ""},
      {"GAINMONEY 1e3", ResultCode::kBadParameter, ""},
      {"GUTEVENT 256 x", ResultCode::kBadParameter, ""},
      {"GUTEVENT -1 x", ResultCode::kBadParameter, ""},
      {"GUTEVENT 65537 x", ResultCode::kBadParameter, ""},
      {"GOT x", ResultCode::kNoCommand, ""},
      {"GOTOX x", ResultCode::kNoCommand, ""},
      {"a:b", ResultCode::kNoCommand, ""},
      {"start: GOTO start", ResultCode::kNoCommand, ""},
      {"\xEF\xBB\xBFGOTO x", ResultCode::kNoCommand, ""},
  };
  for (const Case& c : cases) {
    // A fresh state per case, so the code offset must equal the bytes of this one line.
    CompileState state;
    std::string code;
    EXPECT_EQ(compile_text_line(c.line, state, code), c.result) << c.line;
    if (c.result == ResultCode::kCompiled) {
      EXPECT_BYTES_EQ(c.code, code);
      EXPECT_EQ(state.code_offset, static_cast<int>(c.code.size())) << c.line;
    }
  }
}

// CALLBACK emits one byte, so "start:" lands at offset 1; names compare byte for byte, so "Start"
// is another label, and a keyword or nothing before ":" also defines one.
TEST(CompileLine, DefinesLabelsAtTheCodeOffset) {
  CompileState state;
  std::string code;
  std::string first;
  EXPECT_EQ(compile_text_line("CALLBACK", state, code), ResultCode::kCompiled);
  EXPECT_EQ(compile_text_line("start:", state, code, &first), ResultCode::kCompiled);
  EXPECT_EQ(code, "");
  EXPECT_EQ(first, "start");
  EXPECT_EQ(compile_text_line("Start:", state, code), ResultCode::kCompiled);
  EXPECT_EQ(compile_text_line("CALLBACK:", state, code), ResultCode::kCompiled);
  EXPECT_EQ(compile_text_line(":", state, code), ResultCode::kCompiled);
  // GOTO's opcode sits at offset 1, so its placeholder starts at 2.
  EXPECT_EQ(compile_text_line("GOTO start", state, code), ResultCode::kCompiled);
  // The duplicate is refused, yet its first token has still lost the ":"; the table keeps four
  // rows.
  EXPECT_EQ(compile_text_line("start:", state, code, &first), ResultCode::kLabelDefinedTwice);
  EXPECT_EQ(first, "start");
  ASSERT_EQ(state.labels.size(), 4u);
  EXPECT_EQ(state.labels[0].name, "start");
  EXPECT_EQ(state.labels[0].code_offset, 1);
  EXPECT_EQ(state.labels[2].name, "CALLBACK");
  EXPECT_EQ(state.labels[3].name, "");
  ASSERT_EQ(state.references.size(), 1u);
  EXPECT_EQ(state.references[0].name, "start");
  EXPECT_EQ(state.references[0].placeholder_offset, 2);
}

TEST(CompileLine, BindsEvents) {
  CompileState state;
  std::string code;
  EXPECT_EQ(compile_text_line("GUTEVENT 3 first", state, code), ResultCode::kCompiled);
  EXPECT_EQ(compile_text_line("GUTEVENT 2 other", state, code), ResultCode::kCompiled);
  EXPECT_EQ(compile_text_line("GUTEVENT 3 second", state, code), ResultCode::kCompiled);
  EXPECT_EQ(compile_text_line("GUTEVENT 0 zero", state, code), ResultCode::kCompiled);
  // Event 3's second binding replaces the first, event 0 leaves the count at the highest number 3,
  // and event 1 stays unbound.
  EXPECT_EQ(state.event_count, 3);
  EXPECT_EQ(state.events[3].label, "second");
  EXPECT_EQ(state.events[2].label, "other");
  EXPECT_EQ(state.events[1].label, "");
  EXPECT_EQ(state.code_offset, 0);
}

// The limits of the compile state refuse the line that would pass them.
TEST(CompileLine, RefusesWhatPassesTheLimits) {
  // The 99-byte name limit holds alike for a label definition, a reference and an event's label.
  const std::string name99(kMaxLabelNameBytes, 'n');
  // Goods numbers are limited by bytes, sign included: "-99999" passes, while "0000001" fails
  // though its value is 1.
  const std::string name100(kMaxLabelNameBytes + 1, 'n');
  // MESSAGE with 16,382 text bytes makes 1 + 16,382 + 1 = 16,384 bytes, exactly kMaxCommandBytes.
  struct Case {
    std::string line;
    ResultCode result;
  } cases[] = {
      {name99 + ":", ResultCode::kCompiled},
      {name100 + ":", ResultCode::kLabelTooLong},
      {"GOTO " + name99, ResultCode::kCompiled},
      {"GOTO " + name100, ResultCode::kLabelTooLong},
      {"GUTEVENT 1 " + name99, ResultCode::kCompiled},
      {"GUTEVENT 1 " + name100, ResultCode::kLabelTooLong},
      {"BUY \"255255 -99999\"", ResultCode::kCompiled},
      {"BUY \"1 1000001\"", ResultCode::kGoodsNumberTooLong},
      {"BUY 0000001", ResultCode::kGoodsNumberTooLong},
      {"MESSAGE " + std::string(kMaxCommandBytes - 2, 'x'), ResultCode::kCompiled},
      {"MESSAGE " + std::string(kMaxCommandBytes - 1, 'x'), ResultCode::kCommandTooLong},
      {"SAY 1 " + std::string(kMaxTokenBytes, 'x'), ResultCode::kCommandTooLong},
  };
  for (const Case& c : cases) {
    CompileState state;
    std::string code;
    EXPECT_EQ(compile_text_line(c.line, state, code), c.result) << c.line.substr(0, 30) << " size " << c.line.size();
  }
}

TEST(CompileLine, HoldsAtMost150LabelsAnd500References) {
  CompileState state;
  std::string code;
  for (int i = 0; i < 150; ++i) ASSERT_EQ(compile_text_line("l" + std::to_string(i) + ":", state, code), ResultCode::kCompiled);
  // A duplicate name is reported as such even when the table is full.
  EXPECT_EQ(compile_text_line("l0:", state, code), ResultCode::kLabelDefinedTwice);
  EXPECT_EQ(compile_text_line("l150:", state, code), ResultCode::kTooManyLabels);
  EXPECT_EQ(state.labels.size(), 150u);

  // Each DISCMP line records two references, whether the labels exist or not: 250 lines make 500.
  for (int i = 0; i < 250; ++i) ASSERT_EQ(compile_text_line("DISCMP 1 2 l1 l2", state, code), ResultCode::kCompiled);
  // The 501st reference is refused and not recorded.
  EXPECT_EQ(compile_text_line("GOTO l1", state, code), ResultCode::kTooManyReferences);
  EXPECT_EQ(state.references.size(), 500u);
}

TEST(CompileLine, RefusesTheLineThatMakesTheImageTooLarge) {
  CompileState state;
  std::string code;
  const std::string text(16000, 't');
  // 4 commands of 16,002 bytes: 64,008 code bytes, an image of 64,011.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(compile_text_line("MESSAGE " + text, state, code), ResultCode::kCompiled);
  // 1,524 more bytes make 65,535: the largest image.
  ASSERT_EQ(compile_text_line("MESSAGE " + std::string(1522, 'u'), state, code), ResultCode::kCompiled);
  // With no event bound the header is 3 bytes: 3 + 65,532 = 65,535.
  EXPECT_EQ(image_header_size(state.event_count) + state.code_offset, kMaxImageBytes);
  // One more code byte would make 65,536; below, event 1 grows the header from 3 to 5 bytes,
  // giving 65,537, though GUTEVENT emits no code.
  EXPECT_EQ(compile_text_line("CALLBACK", state, code), ResultCode::kImageTooLarge);
  // A higher event number grows the event table in front of the code as well.
  EXPECT_EQ(compile_text_line("GUTEVENT 1 x", state, code), ResultCode::kImageTooLarge);
}

}  // namespace
}  // namespace zadkit::script

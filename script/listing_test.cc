/*
 * Checks the listing and the hex dump, on compiled scripts and on hand-made code. Each listing
 * line is the code offset right-aligned in 6 columns and a TAB, then every field followed by a
 * blank, then CR LF. After the last command comes a line holding only the end offset. When
 * decoding stops, the lines written before it are kept.
 */
#include "script/listing.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "script/compiler.h"

namespace zadkit::script {
namespace {

using zadkit::testing::hex;

// BUY with two goods is 1 + 4 + 1 = 6 bytes, and its goods field ends in its own blank, hence two
// blanks. A 16-bit -1 lists as 65535, while GAINMONEY's 32-bit -5 stays signed. CHOICE's label a
// resolves to 0, the offset of CALLBACK.
TEST(Listing, ShowsEachCommandAtItsCodeOffset) {
  struct Case {
    const char* script;
    std::string listing;
  } cases[] = {
      {"BUY \"1001 2005\"", "     0\tBUY 1001 2005  \r\n     6\t\r\n"},
      {"BUY \"\"", "     0\tBUY  \r\n     2\t\r\n"},
      {"GAINMONEY -5\nSET 1 -1\n", "     0\tGAINMONEY -5 \r\n     5\tSET 1 65535 \r\n    10\t\r\n"},
      {"a:\nCALLBACK\nSAY 7 \"\xC4\xE3 \xBA\xC3\"\nCHOICE \"\" y a\n",
       "     0\tCALLBACK \r\n     1\tSAY 7 \xC4\xE3 \xBA\xC3 \r\n    10\tCHOICE  y 0 \r\n    16\t\r\n"},
      // A goods number whose remainder does not fit the low byte reads back differently.
      {"BUY 300", "     0\tBUY 1044  \r\n     4\t\r\n"},
  };
  for (const Case& c : cases) {
    CompileResult result = compile_script(c.script);
    EXPECT_EQ(result.result_code, ResultCode::kCompiled) << c.script;
    EXPECT_BYTES_EQ(c.listing, result.listing);
  }
}

// 0x4E (78) is above the last opcode. The other cases end inside a number, a goods list or a text,
// or hold a text too long whether or not its 0 byte follows. A failing command adds no line, not
// even the end line.
TEST(Listing, StopsAtTheFirstCommandThatDoesNotDecode) {
  struct Case {
    std::string code;
    ResultCode result;
    std::string listing;
  } cases[] = {
      {hex("09 4E"), ResultCode::kUnknownOpcode, "     0\tCALLBACK \r\n"},
      {hex("09 0C 01"), ResultCode::kCodeEndedEarly, "     0\tCALLBACK \r\n"},
      {hex("29 01 02 03"), ResultCode::kCodeEndedEarly, ""},
      {hex("1C 01"), ResultCode::kCodeEndedEarly, ""},
      {hex("1C 01 01"), ResultCode::kCodeEndedEarly, ""},
      {hex("2F 41 42"), ResultCode::kCodeEndedEarly, ""},
      {hex("2F") + std::string(kMaxDecodedTextBytes + 1, 'x'), ResultCode::kTextOverflow, ""},
      {hex("2F") + std::string(kMaxDecodedTextBytes + 1, 'x') + hex("00"), ResultCode::kTextOverflow, ""},
      {hex("2F") + std::string(kMaxDecodedTextBytes, 'x') + hex("00"), ResultCode::kCompiled,
       "     0\tMESSAGE " + std::string(kMaxDecodedTextBytes, 'x') + " \r\n 16386\t\r\n"},
      // Listings are text files: a line feed inside a decoded text becomes CR LF.
      {hex("2F 0A 00"), ResultCode::kCompiled, "     0\tMESSAGE \r\n \r\n     3\t\r\n"},
  };
  for (const Case& c : cases) {
    ListingOutcome outcome = make_listing(c.code);
    EXPECT_EQ(outcome.code, c.result) << c.code.size();
    EXPECT_BYTES_EQ(c.listing, outcome.listing);
  }
}

// 32,259 * 31 = 1,000,029: seven digits fill the column with no padding and are not cut.
TEST(Listing, WidensTheOffsetColumnPastSixDigits) {
  // 32,259 ENTERFIGHT commands of 31 bytes, then one CALLBACK at 1,000,029.
  std::string fight = hex("27") + std::string(30, '\x01');
  std::string code;
  for (int i = 0; i < 32259; ++i) code += fight;
  code += hex("09");
  ListingOutcome outcome = make_listing(code);
  EXPECT_EQ(outcome.code, ResultCode::kCompiled);
  const std::string tail = "1000029\tCALLBACK \r\n1000030\t\r\n";
  ASSERT_GT(outcome.listing.size(), tail.size());
  EXPECT_BYTES_EQ(tail, outcome.listing.substr(outcome.listing.size() - tail.size()));
}

// TESTMONEY takes a signed 32-bit number, then a label: 1 + 4 + 2 = 7 bytes. At the end of the
// code the call succeeds with no fields.
TEST(DecodeCommand, DecodesFieldsAndMovesTheOffset) {
  LineTokens fields;
  std::string code = hex("41 FB FF FF FF 07 00 1C 01 01 05 02 00");
  size_t offset = 0;
  EXPECT_EQ(decode_command(code, offset, fields), DecodeStatus::kDecoded);
  EXPECT_EQ(fields.tokens, (std::vector<std::string>{"TESTMONEY", "-5", "7"}));
  EXPECT_EQ(fields.count, 3);
  EXPECT_EQ(offset, 7u);
  EXPECT_EQ(decode_command(code, offset, fields), DecodeStatus::kDecoded);
  EXPECT_EQ(fields.tokens, (std::vector<std::string>{"BUY", "1001 2005 "}));
  EXPECT_EQ(offset, code.size());
  EXPECT_EQ(decode_command(code, offset, fields), DecodeStatus::kDecoded);
  EXPECT_EQ(fields.count, 0);
  EXPECT_TRUE(fields.tokens.empty());
}

// Where the 16th byte is not the last, its comma stays in front of the CR LF, as in the 17-byte
// case.
TEST(HexDump, SixteenBytesALine) {
  struct Case {
    std::string image;
    std::string dump;
  } cases[] = {
      {"", ""},
      {hex("03 00 00"), "0x03,0x00,0x00"},
      {hex("00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"),
       "0x00,0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08,0x09,0x0a,0x0b,0x0c,0x0d,0x0e,0x0f\r\n"},
      {hex("10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F FF"),
       "0x10,0x11,0x12,0x13,0x14,0x15,0x16,0x17,0x18,0x19,0x1a,0x1b,0x1c,0x1d,0x1e,0x1f,\r\n0xff"},
      {std::string(32, '\xAB'), "0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,\r\n"
                                "0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab,0xab\r\n"},
  };
  for (const Case& c : cases) EXPECT_BYTES_EQ(c.dump, hex_dump(c.image));
}

}  // namespace
}  // namespace zadkit::script

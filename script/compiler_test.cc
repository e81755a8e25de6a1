/*
 * Runs whole scripts through compile_script and compares every output byte for byte: the worked
 * example with three kinds of line end, empty scripts, each failure's result code and GBK message
 * along with what the code file and listing still hold, the compiler's own size limits, and every
 * example script. Expected messages are built by joining GBK byte pieces with ASCII numbers and
 * names, because the result text is GBK.
 */
#include "script/compiler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/testing/testing.h"

namespace zadkit::script {
namespace {

using zadkit::testing::hex;

// "编译全部完成!" in GBK.
const std::string kDone = hex("B1 E0 D2 EB C8 AB B2 BF CD EA B3 C9 21");

TEST(CompileScript, WorkedExampleGivesEveryOutput) {
  // The three texts differ only in CR LF against LF and in whether the last line has an end; all
  // must give the same bytes.
  for (std::string_view text : {"GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start\r\n",
                                "GUTEVENT 1 start\r\nstart:\r\nSAY 1 hi\r\nGOTO start",
                                "GUTEVENT 1 start\nstart:\nSAY 1 hi\nGOTO start\n"}) {
    CompileResult result = compile_script(text);
    EXPECT_EQ(static_cast<int>(result.result_code), 0);
    EXPECT_BYTES_EQ(kDone, result.message);
    // SAY writes its 16-bit 1 and "hi" with a 0 byte; GOTO's placeholder holds start's code offset
    // 0.
    EXPECT_BYTES_EQ(hex("0D 01 00 68 69 00 0A 00 00"), result.code_file);
    // Length 0x0E, one event, event 1 at 0 + 5 header bytes, and GOTO's target moved by the same
    // 5.
    EXPECT_BYTES_EQ(hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00"), result.image);
    // The listing shows code offsets, so GOTO reads 0 while the image holds 5.
    EXPECT_BYTES_EQ("     0\tSAY 1 hi \r\n     6\tGOTO 0 \r\n     9\t\r\n", result.listing);
    EXPECT_BYTES_EQ("0x0e,0x00,0x01,0x05,0x00,0x0d,0x01,0x00,0x68,0x69,0x00,0x0a,0x05,0x00", result.hex_dump);
  }
}

TEST(CompileScript, EmptyScript) {
  // 0x1A ends the text, so the GOTO x behind it is never read; with no events the image is just
  // its 3-byte header.
  for (std::string_view text : {"", "\r\n", "@ nothing\r\n\r\n \t \r\n", "\x1A" "GOTO x"}) {
    CompileResult result = compile_script(text);
    EXPECT_EQ(static_cast<int>(result.result_code), 0);
    EXPECT_BYTES_EQ(kDone, result.message);
    EXPECT_EQ(result.code_file, "");
    EXPECT_BYTES_EQ(hex("03 00 00"), result.image);
    EXPECT_BYTES_EQ("     0\t\r\n", result.listing);
    EXPECT_BYTES_EQ("0x03,0x00,0x00", result.hex_dump);
  }
}

// Each failure: its result code, its GBK message, and what the output files
// hold afterwards (a failure before the listing leaves it empty; only a full
// success writes the image and the hex dump).
TEST(CompileScript, FailuresGiveTheirMessageAndOutputs) {
  // `code` is the result code as an int; `code_file` and `listing` are what the failed compile
  // leaves in them.
  struct Case {
    std::string text;
    int code;
    std::string message;
    std::string code_file;
    std::string listing;
  } cases[] = {
      // 第3行参数数目不对!  (comment line, empty line, then SAY 1)
      {"@ comment\r\n\r\nSAY 1\r\n", 2, hex("B5 DA") + "3" + hex("D0 D0 B2 CE CA FD CA FD C4 BF B2 BB B6 D4 21"), "", ""},
      {"CALLBACK\r\n\r\nSAY 1\r\n", 2, hex("B5 DA") + "3" + hex("D0 D0 B2 CE CA FD CA FD C4 BF B2 BB B6 D4 21"),
       hex("09"), ""},
      // 第1行错误标识符或命令!
      {"start: GOTO start\r\n", 1, hex("B5 DA") + "1" + hex("D0 D0 B4 ED CE F3 B1 EA CA B6 B7 FB BB F2 C3 FC C1 EE 21"),
       "", ""},
      // 第2行错误参数!
      {"CALLBACK\nSET 1 +5\n", 3, hex("B5 DA") + "2" + hex("D0 D0 B4 ED CE F3 B2 CE CA FD 21"), hex("09"), ""},
      // 第5行标识符start重复定义!
      {"CALLBACK\nstart:\nCALLBACK\n\nstart:\nCALLBACK\n", 4,
       hex("B5 DA") + "5" + hex("D0 D0 B1 EA CA B6 B7 FB") + "start" + hex("D6 D8 B8 B4 B6 A8 D2 E5 21"), hex("09 09"), ""},
      // 标识符nowhere 没定义!  (the placeholder is left unfilled)
      {"GOTO nowhere\n", 6, hex("B1 EA CA B6 B7 FB") + "nowhere " + hex("C3 BB B6 A8 D2 E5 21"), hex("0A 00 00"), ""},
      // Events are resolved first: nowhere4 is named although GOTO x comes first.
      {"GOTO x\nGUTEVENT 4 nowhere4\n", 11, hex("B1 EA CA B6 B7 FB") + "nowhere4 " + hex("C3 BB B6 A8 D2 E5 21"),
       hex("0A 00 00"), ""},
      // 反编译出错，文件异常结束!  BUY "1000" decodes out of step.
      {"BUY \"1000\"\n", 10, hex("B7 B4 B1 E0 D2 EB B3 F6 B4 ED A3 AC CE C4 BC FE D2 EC B3 A3 BD E1 CA F8 21"),
       hex("1C 00 01 00"), "     0\tBUY  \r\n"},
      // 反编译出错，不存在的命令编码!  goods code 0x5000: high byte 0x50 read as an opcode
      {"BUY \"80000\"\n", 8,
       hex("B7 B4 B1 E0 D2 EB B3 F6 B4 ED A3 AC B2 BB B4 E6 D4 DA B5 C4 C3 FC C1 EE B1 E0 C2 EB 21"),
       hex("1C 00 50 00"), "     0\tBUY  \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CompileResult result = compile_script(c.text);
    // Failures before the listing stage leave it empty; the two decoding failures (8 and 10) leave
    // the partial listing of the BUY line.
    EXPECT_EQ(static_cast<int>(result.result_code), c.code);
    EXPECT_BYTES_EQ(c.message, result.message);
    EXPECT_BYTES_EQ(c.code_file, result.code_file);
    EXPECT_BYTES_EQ(c.listing, result.listing);
    EXPECT_EQ(result.image, "");
    EXPECT_EQ(result.hex_dump, "");
  }
}

// The compiler's own limits: each refusal names its line, and the code file
// keeps the lines before it.
TEST(CompileScript, LimitMessagesNameTheLine) {
  // 151 label lines: the 151st passes the 150-label limit, and with no commands the code file
  // stays empty.
  std::string labels;
  for (int i = 0; i < 151; ++i) labels += "l" + std::to_string(i) + ":\n";
  std::string references = "CALLBACK\n";
  for (int i = 0; i < 501; ++i) references += "GOTO x\n";
  // Fragments that several expected messages share, given as their GBK bytes.
  const std::string line = hex("B5 DA");      // 第
  const std::string row = hex("D0 D0");       // 行
  const std::string label = hex("B1 EA CA B6 B7 FB");  // 标识符
  const std::string over = hex("B3 AC B9 FD");          // 超过
  const std::string bytes = hex("D7 D6 BD DA 21");      // 字节!
  struct Case {
    std::string text;
    bool read_error;
    ResultCode code;
    std::string message;
    size_t code_size;
  } cases[] = {
      {labels, false, ResultCode::kTooManyLabels, line + "151" + row + label + over + "150" + hex("B8 F6 21"), 0},
      {references, false, ResultCode::kTooManyReferences,
       line + "502" + row + label + hex("D2 FD D3 C3") + over + "500" + hex("B8 F6 21"), 1 + 500 * 3},
      {"CALLBACK\n" + std::string(100, 'n') + ":\n", false, ResultCode::kLabelTooLong, line + "2" + row + label + over + "99" + bytes,
       1},
      {"CALLBACK\nBUY \"1 1000001\"\n", false, ResultCode::kGoodsNumberTooLong,
       line + "2" + row + hex("CE EF C6 B7 B1 E0 BA C5") + over + "6" + bytes, 1},
      {"CALLBACK\nMESSAGE " + std::string(16383, 'm') + "\n", false, ResultCode::kCommandTooLong,
       line + "2" + row + hex("C3 FC C1 EE B1 E0 C2 EB") + over + "16384" + bytes, 1},
      {"CALLBACK\nMESSAGE " + std::string(16384, 'm') + "\n", false, ResultCode::kTokenTooLong,
       line + "2" + row + hex("D7 D6 B6 CE") + over + "16383" + bytes, 1},
      {std::string("CALLBACK\n@ \0\n", 13), false, ResultCode::kZeroByte,
       line + "2" + row + hex("BA AC D3 D0") + "0" + bytes, 1},
      {"CALLBACK\r\n\r\nSAY 1 hi", true, ResultCode::kReadError,
       line + "3" + row + hex("B6 C1 BD C5 B1 BE CE C4 BC FE B3 F6 B4 ED 21"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    CompileResult result = compile_script(c.text, c.read_error);
    EXPECT_EQ(result.result_code, c.code);
    EXPECT_BYTES_EQ(c.message, result.message);
    EXPECT_EQ(result.code_file.size(), c.code_size);
    EXPECT_EQ(result.listing, "");
    EXPECT_EQ(result.image, "");
  }
}

// Each line carries 31 tokens after its first. SAY reaches the parameter count check, an unknown
// word the keyword lookup, and "x:" with tokens after it is not taken as a label.
TEST(CompileScript, LinesOfMoreThanThirtyTokens) {
  std::string many;
  for (int i = 0; i < 31; ++i) many += " 1";
  EXPECT_EQ(compile_script("SAY" + many).result_code, ResultCode::kWrongParameterCount);
  EXPECT_EQ(compile_script("NOSUCH" + many).result_code, ResultCode::kNoCommand);
  EXPECT_EQ(compile_script("x:" + many).result_code, ResultCode::kNoCommand);
}

// The 0x1A ends the text before the failed read, so the run succeeds; image length 4, no events,
// then CALLBACK.
TEST(CompileScript, ReadErrorAfterTheTextEndDoesNotCount) {
  CompileResult result = compile_script("CALLBACK\n\x1A", true);
  EXPECT_EQ(result.result_code, ResultCode::kCompiled);
  EXPECT_BYTES_EQ(hex("04 00 00 09"), result.image);
}

// In the first script label a sits at offset 0, the same as an unfilled placeholder. The second
// moves a to offset 1, so the first GOTO shows 01 00 while the GOTO after GOTO b keeps 00 00.
TEST(CompileScript, UndefinedLabelLeavesEarlierPlaceholdersFilled) {
  CompileResult result = compile_script("a:\nCALLBACK\nGOTO a\nGOTO b\nGOTO a\n");
  EXPECT_EQ(static_cast<int>(result.result_code), 6);
  EXPECT_BYTES_EQ(hex("09 0A 00 00 0A 00 00 0A 00 00"), result.code_file);
  result = compile_script("CALLBACK\na:\nGOTO a\nGOTO b\nGOTO a\n");
  EXPECT_BYTES_EQ(hex("09 0A 01 00 0A 00 00 0A 00 00"), result.code_file);
}

// Every .txt under examples must use CR LF and compile; at least three must be found.
TEST(CompileScript, EveryExampleCompiles) {
  int examples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ZADKIT_SOURCE_DIR "/examples")) {
    if (entry.path().extension() != ".txt") continue;
    ++examples;
    std::string text = zadkit::testing::read_file(entry.path());
    EXPECT_NE(text.find("\r\n"), std::string::npos) << entry.path();
    CompileResult result = compile_script(text);
    EXPECT_EQ(static_cast<int>(result.result_code), 0) << entry.path();
    EXPECT_FALSE(result.image.empty());
  }
  EXPECT_GE(examples, 3);
}

}  // namespace
}  // namespace zadkit::script

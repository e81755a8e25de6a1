#include "script/image.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"
#include "script/compiler.h"

namespace zadkit::script {
namespace {

using zadkit::testing::hex;

// Whole scripts through resolution and image building.
TEST(CompiledImage, ResolvesEventsAndLabelAddresses) {
  struct Case {
    const char* script;
    std::string code_file;
    std::string image;
  } cases[] = {
      {"GUTEVENT 1 start\nstart:\nSAY 1 hi\nGOTO start\n", hex("0D 01 00 68 69 00 0A 00 00"),
       hex("0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00")},
      // Event 1 unbound, event 2 at 0 + 2 * 2 + 3.
      {"a:\nGUTEVENT 2 a\nCALLBACK\n", hex("09"), hex("08 00 02 00 00 07 00 09")},
      // Event 0 is never resolved and never reaches the image.
      {"GUTEVENT 0 nowhere\n", "", hex("03 00 00")},
      // A label after the last command: its address is the image length.
      {"GOTO end\nend:\n", hex("0A 03 00"), hex("06 00 00 0A 06 00")},
      // A higher event number moves every label address; the code file stays.
      {"GUTEVENT 1 a\na:\nGOTO a\n", hex("0A 00 00"), hex("08 00 01 05 00 0A 05 00")},
      {"GUTEVENT 3 a\na:\nGOTO a\n", hex("0A 00 00"), hex("0C 00 03 00 00 00 00 09 00 0A 09 00")},
      // The later binding of an event number holds.
      {"GUTEVENT 1 a\nGUTEVENT 1 b\na:\nCALLBACK\nb:\nCALLBACK\n", hex("09 09"), hex("07 00 01 06 00 09 09")},
      // References in kind order, several in one command.
      {"x:\nCALLBACK\ny:\nDISCMP 1 2 y x\n", hex("09 43 01 00 02 00 01 00 00 00"),
       hex("0D 00 00 09 43 01 00 02 00 04 00 03 00")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    CompileResult result = compile_script(c.script);
    EXPECT_EQ(result.result_code, ResultCode::kCompiled);
    EXPECT_BYTES_EQ(c.code_file, result.code_file);
    EXPECT_BYTES_EQ(c.image, result.image);
  }
}

TEST(CompiledImage, TheLargestImageHolds65535Bytes) {
  // 4 x 16,002 + 1,509 + 9 bytes of code behind an event table of 3 events.
  std::string script = "GUTEVENT 3 end\n";
  for (int i = 0; i < 4; ++i) script += "MESSAGE " + std::string(16000, 'm') + "\n";
  script += "MESSAGE " + std::string(1507, 'n') + "\nGOTO end\nGOTO end\nGOTO end\nend:\n";
  CompileResult result = compile_script(script);
  ASSERT_EQ(result.result_code, ResultCode::kCompiled) << result.message;
  ASSERT_EQ(result.image.size(), 65535u);
  EXPECT_BYTES_EQ(hex("FF FF 03 00 00 00 00 FF FF"), result.image.substr(0, 9));
  EXPECT_BYTES_EQ(hex("0A FF FF"), result.image.substr(65532));

  // One more byte anywhere is refused at the line that passes the size.
  result = compile_script("CALLBACK\n" + script);
  EXPECT_EQ(result.result_code, ResultCode::kImageTooLarge);
  // 第10行编译后脚本超过65535字节!
  EXPECT_BYTES_EQ(hex("B5 DA") + "10" + hex("D0 D0 B1 E0 D2 EB BA F3 BD C5 B1 BE B3 AC B9 FD") + "65535" +
                      hex("D7 D6 BD DA 21"),
                  result.message);
  EXPECT_EQ(result.image, "");
}

}  // namespace
}  // namespace zadkit::script

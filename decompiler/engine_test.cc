#include "decompiler/engine.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/testing.h"

namespace zadkit::decompiler {
namespace {

using zadkit::testing::hex;

// A stamped script: type 1, index 2, a description, then the image.
std::string stamped(std::string_view image_hex) {
  // Type 1 and index 2, then 22 description bytes that the engine skips, forming the 24-byte
  // header in front of every image.
  return hex("01 02 D3 CE CF B7 BF AA CA BC 00 00 00 00 00 00 00 00 00 00 00 00 00 00") + hex(image_hex);
}

// These fields print "Thu Jan  5 09:07:03 2012": tm_wday 4 is Thu, tm_mon 0 is Jan and tm_year 112
// is 2012. All other fields stay zero.
std::tm fixed_time() {
  std::tm time{};
  time.tm_wday = 4;
  time.tm_mon = 0;
  time.tm_mday = 5;
  time.tm_hour = 9;
  time.tm_min = 7;
  time.tm_sec = 3;
  time.tm_year = 112;
  return time;
}

constexpr std::string_view kHead =
    "@ This file was decompiled by Unweaver!\n"
    "@ Datetime:\tThu Jan  5 09:07:03 2012\n"
    "\n"
    "\n";

struct Outcome {
  bool ok = false;
  std::string error;
  std::string text;
};

Outcome decompile(const std::string& bytes) {
  Engine engine(bytes);
  if (!engine.valid()) return {false, engine.error(), ""};
  engine.set_datetime(fixed_time());
  bool ok = engine.decompile();
  return {ok, engine.error(), engine.output_text()};
}

TEST(EngineTest, ReadsTheHeaderAndSkipsTheDescription) {
  std::string bytes = stamped("03 00 00");
  // Overwriting the description with 0xFF shows that nothing there is parsed. The 3-byte image
  // keeps the file at 27 bytes.
  bytes.replace(2, 22, std::string(22, '\xFF'));  // no terminating 0 at all
  bytes[0] = '\x07';
  bytes[1] = '\x2A';
  Engine engine(bytes);
  ASSERT_TRUE(engine.valid());
  EXPECT_EQ(engine.type(), 7);
  EXPECT_EQ(engine.index(), 42);
  EXPECT_EQ(engine.image_length(), 3);
}

TEST(EngineTest, ReadPrimitivesReadLittleEndianAndZeroPastTheEnd) {
  // Image length 7: the length word, event count 00, then FB FF FF FF, which reads little-endian
  // as -5. The next byte lies past the end.
  std::string bytes = stamped("07 00 00 FB FF FF FF");
  Engine engine(bytes);
  ASSERT_TRUE(engine.valid());
  EXPECT_EQ(engine.read_byte(), 0);  // event count
  EXPECT_EQ(engine.read_long(), -5);
  EXPECT_FALSE(engine.at_end());
  EXPECT_EQ(engine.read_byte(), 0);
  EXPECT_TRUE(engine.at_end());
  // Once at the end, every further read keeps returning 0.
  EXPECT_EQ(engine.read_long(), 0);
  EXPECT_TRUE(engine.at_end());
}

TEST(EngineTest, DecodeParamsMarksLabelsThatWriteCommandThenWrites) {
  // After the event count, 01 00 is the N (1), FF FF FF FF the L (-1), 61 00 the text "a", and 05
  // 00 the A, which marks offset 5. No read_jump_table call is needed, because the constructor
  // already sized the marks.
  std::string bytes = stamped("0D 00 00 01 00 FF FF FF FF 61 00 05 00");
  Engine engine(bytes);
  ASSERT_TRUE(engine.valid());
  engine.read_byte();
  auto params = engine.decode_params("NLCA");
  ASSERT_TRUE(params);
  EXPECT_EQ(*params, "1 -1 \"a\" label_5");
  // Offset 4 is unmarked, so only Gameover at 5 gets the empty line and label line.
  engine.write_command(Engine::Command(4, "Callback"));
  engine.write_command(Engine::Command(5, "Gameover"));
  EXPECT_EQ(engine.output_text(), "Callback\n\nlabel_5:\nGameover\n");
}

// Every refusal of the reader and the decoder, each from a small fixture.
struct Refusal {
  const char* name;
  std::string bytes;
  std::string_view message;
};

TEST(EngineTest, RefusesBadInputWithItsMessage) {
  // For example, "header only" has no length word, so its read overruns. "event table entry 4"
  // lies below 5, the first valid entry. An entry equal to the image length is an address error,
  // not a jump table error.
  const Refusal cases[] = {
      {"empty file", "", kInvalidInput},
      {"header only", stamped(""), kInvalidInput},
      {"file ends inside the image length", stamped("03"), kInvalidInput},
      {"one byte more than the image length", stamped("03 00 00 14"), kInvalidInput},
      {"one byte less than the image length", stamped("04 00 00"), kInvalidInput},
      {"image length 0", stamped("00 00"), kInvalidInput},
      {"event table entry 1", stamped("06 00 01 01 00 14"), kErrorJumpTable},
      {"event table entry 2", stamped("06 00 01 02 00 14"), kErrorJumpTable},
      {"event table entry 3", stamped("06 00 01 03 00 14"), kErrorJumpTable},
      {"event table entry 4", stamped("06 00 01 04 00 14"), kErrorJumpTable},
      {"event table entry at the image length", stamped("06 00 01 06 00 14"), kErrorLabelAddress},
      {"event table entry past the image length", stamped("06 00 01 FF FF 14"), kErrorLabelAddress},
      {"second entry bad after a good one", stamped("08 00 02 07 00 04 00 14"), kErrorJumpTable},
      {"A parameter at the image length", stamped("06 00 00 0A 06 00"), kErrorLabelAddress},
      {"A parameter past the image length", stamped("07 00 00 14 0A 40 00"), kErrorLabelAddress},
      {"second A of ENTERFIGHT past the end",
       stamped("22 00 00 27 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 03 00 "
               "22 00"),
       kErrorLabelAddress},
      {"E slot with no event table", stamped("07 00 00 19 03 00 00"), kErrorLabelAddress},
      {"E slot at the event count", stamped("09 00 01 05 00 19 03 00 01"), kErrorLabelAddress},
      {"E slot 255", stamped("09 00 01 05 00 19 03 00 FF"), kErrorLabelAddress},
      {"opcode 78", stamped("04 00 00 4E"), kUnknownCommand},
      {"opcode 255 after good commands", stamped("06 00 00 14 09 FF"), kUnknownCommand},
  };
  for (const auto& refusal : cases) {
    SCOPED_TRACE(refusal.name);
    Outcome outcome = decompile(refusal.bytes);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, refusal.message);
  }
}

struct Decoding {
  const char* name;
  std::string image_hex;
  std::string_view body;  // the text after the two header lines and two empty lines
};

TEST(EngineTest, DecompilesFixturesIntoScriptText) {
  // Take "event bound to the first command": the length is 14 with one event at 5. Say reads 01 00
  // and "hi", and Goto reads 05 00. Offset 5 is marked by both the table and the Goto, yet gets
  // one label line.
  const Decoding cases[] = {
      {"no commands, no events", "03 00 00", "\n"},
      {"no commands, one unbound event", "05 00 01 00 00", "\n@======GutEvent======\n"},
      {"image of the image length alone", "02 00", "\n"},
      {"more events than bytes left: missing entries unbound", "04 00 05 00", "\n@======GutEvent======\n"},
      {"event bound to the first command at offset 5",
       "0E 00 01 05 00 0D 01 00 68 69 00 0A 05 00",
       "\nlabel_5:\nSay 1 \"hi\"\nGoto label_5\n\n@======GutEvent======\nGutEvent 1 label_5\n"},
      {"forward reference and two A parameters naming one command",
       "0D 00 00 0A 0B 00 0B 02 00 0B 00 14 14",
       "Goto label_11\nIf 2 label_11\n\nlabel_11:\nGameover\nGameover\n\n"},
      {"Callback before a marked command", "08 00 00 0A 07 00 09 14",
       "Goto label_7\nCallback\n\n\nlabel_7:\nGameover\n\n"},
      {"Return gets an empty line too", "05 00 00 44 14", "Return\n\nGameover\n\n"},
      {"N and L extremes", "0D 00 00 0C FF FF FF FF 29 FF FF FF FF",
       "Set 65535 65535\nGainMoney -1\n\n"},
      {"L most negative", "08 00 00 2A 00 00 00 80", "UseMoney -2147483648\n\n"},
      {"goods list of three items", "0B 00 00 1C 01 00 05 02 01 03 00", "Buy \"1 2005 3001\"\n\n"},
      {"goods code with a zero low byte first", "07 00 00 1C 00 04 00", "Buy \"4000\"\n\n"},
      {"goods code 0x0205", "07 00 00 1C 05 02 00", "Buy \"2005\"\n\n"},
      {"empty text", "05 00 00 2F 00", "Message \"\"\n\n"},
      {"texts keep quotes, blanks, GBK", "14 00 00 1F 61 22 62 00 20 09 00 0D 00 0F 3D 12 2F D3 CE 00",
       "Choice \"a\"b\" \" \t\" label_13\n\nlabel_13:\nScreenR 4669\nMessage \"\xD3\xCE\"\n\n"},
      {"numbers of every N of a command", "0A 00 00 00 01 00 FE FF 14 14", "Music 1 65534\nGameover\nGameover\n\n"},
      {"command cut short by the end of the file", "05 00 00 0C 05", "Set 5 0\n\n"},
      {"text cut short by the end of the file", "06 00 00 2F 61 62", "Message \"ab\"\n\n"},
      {"goods list cut short by the end of the file", "08 00 00 1C 01 00 02 00", "Buy \"1 2\"\n\n"},
      {"opcode 25 in the stream", "09 00 01 05 00 19 03 00 00",
       "\nlabel_5:\nGutEvent 3 label_5\n\n@======GutEvent======\nGutEvent 1 label_5\n"},
      {"unbound E slot names label 0", "09 00 01 00 00 19 03 00 00",
       "GutEvent 3 label_0\n\n@======GutEvent======\n"},
      {"entry 5 with two events passes", "09 00 02 05 00 07 00 14 14",
       "\nlabel_7:\nGameover\nGameover\n\n@======GutEvent======\nGutEvent 1 label_5\nGutEvent 2 label_7\n"},
  };
  for (const auto& decoding : cases) {
    SCOPED_TRACE(decoding.name);
    // The body follows kHead directly. Each body includes the line feed written after the
    // commands, ahead of any event section.
    Outcome outcome = decompile(stamped(decoding.image_hex));
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_BYTES_EQ(std::string(kHead) + std::string(decoding.body), outcome.text);
  }
}

TEST(EngineTest, EventSectionListsOnlyBoundEntries) {
  // Entries 0 and 120, Gameover from offset 7 up to 120.
  std::string image = hex("79 00 02 00 00 78 00") + std::string(114, '\x14');
  Outcome outcome = decompile(stamped("") + image);
  ASSERT_TRUE(outcome.ok) << outcome.error;
  std::string_view tail = "Gameover\n\nlabel_120:\nGameover\n\n@======GutEvent======\nGutEvent 2 label_120\n";
  ASSERT_GE(outcome.text.size(), tail.size());
  EXPECT_EQ(outcome.text.substr(outcome.text.size() - tail.size()), tail);
  // The first "label_" found is the label line at 120, so the unbound entry 0 produces no label
  // anywhere.
  EXPECT_EQ(outcome.text.find("label_", 0), outcome.text.find("label_120:"));
}

TEST(EngineTest, CarriesTextsLongerThanAnyFixedBufferWhole) {
  for (size_t length : {size_t{10239}, size_t{10240}, size_t{16383}, size_t{40000}}) {
    SCOPED_TRACE(length);
    std::string text(length, 'x');
    // A non-ASCII byte in the middle must come through unchanged.
    text[length / 2] = '\xB0';
    // The length word and event count (3), the Message opcode, the text and its terminating 0. At
    // 40000 this gives 40005, still within the 16-bit length.
    size_t image_length = 3 + 1 + length + 1;
    // The length goes in little-endian, followed by event count 0 and opcode 0x2F.
    std::string image = {static_cast<char>(image_length & 0xFF), static_cast<char>(image_length >> 8), '\0', '\x2F'};
    image += text;
    image += '\0';
    Outcome outcome = decompile(stamped("") + image);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.text, std::string(kHead) + "Message \"" + text + "\"\n\n");
  }
}

TEST(EngineTest, FormatsTheDateLikeTheFixedLayout) {
  std::tm time{};
  time.tm_wday = 1;
  time.tm_mon = 0;
  time.tm_mday = 30;
  time.tm_hour = 3;
  time.tm_min = 6;
  time.tm_sec = 20;
  time.tm_year = 112;
  // Day 30 fills both columns of %2d, while day 5 in fixed_time is padded with a blank.
  EXPECT_EQ(Engine::format_datetime(time), "Mon Jan 30 03:06:20 2012");
  EXPECT_EQ(Engine::format_datetime(fixed_time()), "Thu Jan  5 09:07:03 2012");
}

TEST(EngineTest, CommandCopiesCarryAddressAndText) {
  Engine::Command unset;
  // A default Command has address 0xFFFF, which write_command's bounds check treats as unmarked.
  EXPECT_EQ(unset.address(), 0xFFFF);
  EXPECT_EQ(unset.text(), "");
  Engine::Command command(12, "Goto label_3");
  Engine::Command copy = command;
  EXPECT_EQ(copy.address(), 12);
  EXPECT_EQ(copy.text(), "Goto label_3");
}

}  // namespace
}  // namespace zadkit::decompiler

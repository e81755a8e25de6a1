#include "platform/console.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/file.h"
#include "platform/testing/testing.h"

namespace zadkit::platform {
namespace {

using zadkit::testing::hex;

const std::string kGbk = hex("CD EA B3 C9");           // 完成
const std::string kUtf8 = hex("E5 AE 8C E6 88 90");    // 完成

// The locale variables for one scope, restored afterwards.
std::optional<std::string> value_or_unset(const char* value) {
  return value ? std::optional<std::string>(value) : std::nullopt;
}

struct ScopedLocale {
  ScopedLocale(const char* lc_all, const char* lang)
      : all("LC_ALL", value_or_unset(lc_all)), ctype("LC_CTYPE", std::nullopt), language("LANG", value_or_unset(lang)) {}
  zadkit::testing::ScopedEnv all, ctype, language;
};

// Writes with write_console, or through a ConsoleStream made for the stream
// (which asks once what it is).
void write_by(bool asked_once, std::FILE* stream, std::string_view gbk_text) {
  if (asked_once) {
    ConsoleStream(stream).write(gbk_text);
  } else {
    write_console(stream, gbk_text);
  }
}

// What a terminal receives when `gbk_text` is written to it.
std::string through_terminal(std::string_view gbk_text, bool asked_once = false) {
  int master = -1, slave = -1;
  termios raw{};
  cfmakeraw(&raw);
  if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return "no terminal";
  File stream(fdopen(slave, "w"));
  write_by(asked_once, stream.get(), gbk_text);
  stream.reset();
  std::string bytes = zadkit::testing::read_until_end(master);  // the end shows as EIO once the slave is closed
  close(master);
  return bytes;
}

// What a pipe receives.
std::string through_pipe(std::string_view gbk_text, bool asked_once = false) {
  int ends[2];
  if (pipe(ends) != 0) return "no pipe";
  File stream(fdopen(ends[1], "w"));
  write_by(asked_once, stream.get(), gbk_text);
  stream.reset();
  std::string bytes = zadkit::testing::read_until_end(ends[0]);
  close(ends[0]);
  return bytes;
}

TEST(Console, GbkToPipesAndFilesUtf8ToATerminalWhoseLocaleIsNotGbk) {
  struct Case {
    const char* lc_all;
    const char* lang;
    std::string terminal;
  };
  const Case cases[] = {
      {nullptr, "C.UTF-8", kUtf8},
      {nullptr, nullptr, kUtf8},
      {nullptr, "zh_CN.GBK", kGbk},
      {"zh_CN.GB18030", "C.UTF-8", kGbk},
      {"C.UTF-8", "zh_CN.GBK", kUtf8},  // LC_ALL wins over LANG
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lang ? c.lang : "-"));
    ScopedLocale locale(c.lc_all, c.lang);
    for (bool asked_once : {false, true}) {
      EXPECT_BYTES_EQ(c.terminal, through_terminal(kGbk, asked_once)) << asked_once;
      EXPECT_BYTES_EQ(kGbk, through_pipe(kGbk, asked_once)) << asked_once;
    }

    zadkit::testing::TempDir dir;
    {
      File file(std::fopen((dir / "out").c_str(), "wb"));
      write_console(file.get(), kGbk);
    }
    EXPECT_BYTES_EQ(kGbk, zadkit::testing::read_file(dir / "out"));
  }
}

// Outside text in a message (a file name) has its control characters escaped
// where a terminal shows it, and stands as it is in a pipe or a file.
TEST(Console, NamesShowTheirControlCharactersEscapedOnATerminalOnly) {
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  File terminal(fdopen(slave, "w"));
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  File piped(fdopen(ends[1], "w"));

  // A UTF-8 name in GBK: a^[]2;x^G游戏 on the terminal.
  const std::string name = "a\x1b]2;x\x07\xE6\xB8\xB8\xE6\x88\x8F";
  EXPECT_BYTES_EQ("a^[]2;x^G" + hex("D3 CE CF B7"), console_name(terminal.get(), name));
  EXPECT_BYTES_EQ("a\x1b]2;x\x07" + hex("D3 CE CF B7"), console_name(piped.get(), name));
  // A GBK failure text made elsewhere: 无法打开文件: ^[[8m.lib
  const std::string text = hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE 3A 20 1B 5B 38 6D 2E 6C 69 62");
  EXPECT_BYTES_EQ(hex("CE DE B7 A8 B4 F2 BF AA CE C4 BC FE 3A 20") + "^[[8m.lib", console_text(terminal.get(), text));
  EXPECT_BYTES_EQ(text, console_text(piped.get(), text));

  close(master);
  close(ends[0]);
}

TEST(Console, ReadsOneWordAsTyped) {
  struct Case {
    std::string input;
    size_t keep;
    std::string word;
  };
  const Case cases[] = {
      {" \t\r\n\v\f" + hex("D3 CE CF B7") + ".lib rest", std::string::npos, hex("D3 CE CF B7") + ".lib"},  // 游戏.lib
      {"name", std::string::npos, "name"},
      {"abcdef\n", 3, "abc"},
      {"   \n", std::string::npos, ""},
      {"", std::string::npos, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    zadkit::testing::TempDir dir;
    zadkit::testing::write_file(dir / "in", c.input);
    File in = open_for_reading(dir / "in");
    ASSERT_TRUE(in);
    EXPECT_BYTES_EQ(c.word, read_word(in.get(), c.keep));
  }
}

}  // namespace
}  // namespace zadkit::platform

#pragma once
// Console output for the toolkit's console programs. Their texts are GBK bytes:
// they go out unchanged to files and pipes (logs and tests read the bytes), and
// are converted to UTF-8 for a terminal whose locale is not GBK, so that people
// can read them. Outside text in a message (a file name) is shown with its
// control characters escaped on a terminal, so that no name can drive it; the
// programs' own texts, line ends included, go out as they are.
#include <cstdio>
#include <string>
#include <string_view>

namespace zadkit::platform {

// True when `stream` is a terminal that does not take GBK.
bool needs_utf8(std::FILE* stream);

// Writes GBK text to the stream by the rule above and flushes it.
void write_console(std::FILE* stream, std::string_view gbk_text);
inline void write_stdout(std::string_view gbk_text) { write_console(stdout, gbk_text); }
inline void write_stderr(std::string_view gbk_text) { write_console(stderr, gbk_text); }

// A name from outside (a file name as the command line or the user gave it,
// UTF-8) for a message written to `stream`, in GBK where it converts: its
// control characters escaped ("^[" for ESC, terminal_text.h) when the stream
// is a terminal, as it stands when the stream is a file or a pipe, whose
// reader gets the name's bytes.
std::string console_name(std::FILE* stream, std::string_view utf8_name);

// The same for a GBK text made elsewhere that names files (a reader's or the
// writer's failure text): its C0 controls and DEL escaped on a terminal.
std::string console_text(std::FILE* stream, std::string_view gbk_text);

// A stream that stays what it is for the whole run, asked once whether it is
// a terminal and which form it takes, for a program that writes many texts
// to it (batchrun writes every line of a batch file): write_console asks the
// system at every write.
class ConsoleStream {
 public:
  explicit ConsoleStream(std::FILE* stream);
  bool is_terminal() const { return terminal_; }
  // As write_console.
  void write(std::string_view gbk_text) const;

 private:
  std::FILE* stream_;
  bool terminal_;
  bool utf8_;
};

// Reads one word typed at the console (or piped in): white space (blank, TAB,
// line ends, VT, FF) skipped, the word ends at the next white space or the end
// of input (empty when the input ends first). Bytes past `keep_bytes` are read
// but not kept. The bytes stand as typed.
std::string read_word(std::FILE* in, std::size_t keep_bytes = std::string::npos);

// Sets the title of the console window: a terminal title escape when standard
// output is a terminal, nothing otherwise.
void set_console_title(std::string_view gbk_title);

}  // namespace zadkit::platform

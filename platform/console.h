#pragma once
// Console output for the toolkit's console programs. Their texts are GBK bytes:
// they go out unchanged to files and pipes (logs and tests read the bytes), and
// are converted to UTF-8 for a terminal whose locale is not GBK, so that people
// can read them.
#include <cstdio>
#include <string_view>

namespace zadkit::platform {

// True when `stream` is a terminal that does not take GBK.
bool needs_utf8(std::FILE* stream);

// Writes GBK text to the stream by the rule above and flushes it.
void write_console(std::FILE* stream, std::string_view gbk_text);
inline void write_stdout(std::string_view gbk_text) { write_console(stdout, gbk_text); }
inline void write_stderr(std::string_view gbk_text) { write_console(stderr, gbk_text); }

// Sets the title of the console window: a terminal title escape when standard
// output is a terminal, nothing otherwise.
void set_console_title(std::string_view gbk_title);

}  // namespace zadkit::platform

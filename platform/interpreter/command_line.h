#pragma once
// One line of a batch file taken apart: the leading "@", the redirections of
// standard output and the words of the command. The line is UTF-8 here (the
// interpreter converts the file's GBK bytes before it splits anything), so no
// trail byte of a GBK character is ever taken for a quote or a ">".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zadkit::platform {

// "> FILE" (replace) or ">> FILE" (append); the target is the file name with
// its quotes removed, "nul" (any case) for the null device.
struct Redirection {
  bool append = false;
  std::string target;
};

struct CommandLine {
  bool quiet = false;        // the line began with "@": it is never echoed
  std::string shown;         // the line as the echo shows it (no "@", no leading blanks)
  std::string command;       // the line without its redirections
  std::vector<Redirection> redirections;  // in the order written; the last one wins
  bool syntax_error = false;  // a ">" without a file name after it
};

// Takes a line apart. Quoted text ("...") is never a redirection; an unclosed
// quote runs to the end of the line.
CommandLine parse_command_line(std::string_view line);

// One word of a command: blanks and TABs separate words outside quotes; the
// quotes themselves are removed ("a b"c is the one word `a bc`).
struct Word {
  std::string text;
  bool quoted = false;  // some part of it stood in quotes
};
std::vector<Word> split_words(std::string_view command);

// How a word is written into a batch line.
enum class Quoting {
  kAlways,     // always in double quotes
  kWhenSplit,  // in double quotes only when split_words() or the redirections would take it apart
};

// The word as it stands in a batch line, so that split_words() gives back
// exactly `word`: nullopt for a word that no quoting keeps whole (one holding
// a double quote, a line end or a NUL byte). Works on UTF-8 and on GBK bytes
// alike, since no byte of a GBK character is a quote, blank, ">" or line end.
std::optional<std::string> quote_word(std::string_view word, Quoting quoting);

// The text after the command word `name` and the one blank, TAB or "." that
// ends it: what `echo` prints and what `title` shows. Blanks are kept as
// written. Call it only when starts_with_word(command, name) holds.
std::string text_after_word(std::string_view command, std::string_view name);

// True when `command` begins with the unquoted word `name` (any case), ended
// by a blank, a TAB, the end of the line or, when `dot_ends` is set, a ".".
bool starts_with_word(std::string_view command, std::string_view name, bool dot_ends = false);

// True for a redirection target that names the null device.
bool is_null_device(std::string_view target);

// Compares two texts as `cmd` compares its words: ASCII letters without regard
// to case, every other byte as it stands.
bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace zadkit::platform

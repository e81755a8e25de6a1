/*
 * Takes a UTF-8 batch line apart in two passes. parse_command_line strips the leading "@" marks
 * and lifts unquoted ">" and ">>" redirections out of the command. split_words then breaks what is
 * left into words, with the quotes removed. quote_word reverses split_words for one word, and the
 * word tests compare ASCII letters without regard to case.
 */
#include "platform/interpreter/command_line.h"

namespace zadkit::platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

size_t skip_blanks(std::string_view text, size_t pos) {
  while (pos < text.size() && is_blank(text[pos])) ++pos;
  return pos;
}

// Reads the file name after ">" or ">>" from `pos`: a word that ends at an
// unquoted blank, TAB or ">"; quotes group and are removed. Returns the end.
size_t read_target(std::string_view line, size_t pos, std::string& target) {
  bool in_quote = false;
  for (; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      in_quote = !in_quote;
    } else if (!in_quote && (is_blank(c) || c == '>')) {
      break;
    } else {
      target += c;
    }
  }
  return pos;
}

}  // namespace

CommandLine parse_command_line(std::string_view line) {
  CommandLine parsed;
  size_t pos = skip_blanks(line, 0);
  // Any number of "@" signs, with blanks between them, set quiet: "@ @echo x" is shown as "echo
  // x".
  while (pos < line.size() && line[pos] == '@') {
    parsed.quiet = true;
    pos = skip_blanks(line, pos + 1);
  }
  std::string_view rest = line.substr(pos);
  parsed.shown = std::string(rest);

  bool in_quote = false;
  for (size_t i = 0; i < rest.size();) {
    char c = rest[i];
    if (c == '"') in_quote = !in_quote;
    // Quotes stay in the command text so that split_words can group by them later; only an
    // unquoted ">" starts a redirection.
    if (in_quote || c != '>') {
      parsed.command += c;
      ++i;
      continue;
    }
    Redirection redirection;
    ++i;
    if (i < rest.size() && rest[i] == '>') {
      redirection.append = true;
      ++i;
    }
    i = read_target(rest, skip_blanks(rest, i), redirection.target);
    // A ">" followed only by blanks, or ">>>", leaves the target empty; the redirection is still
    // recorded.
    if (redirection.target.empty()) parsed.syntax_error = true;
    parsed.redirections.push_back(std::move(redirection));
  }
  // Blanks around a redirection are kept, so "> out echo x" leaves " echo x". Leading blanks are
  // dropped here; trailing ones stay.
  parsed.command.erase(0, skip_blanks(parsed.command, 0));
  return parsed;
}

std::vector<Word> split_words(std::string_view command) {
  std::vector<Word> words;
  bool in_word = false;
  bool in_quote = false;
  for (char c : command) {
    if (!in_quote && is_blank(c)) {
      in_word = false;
      continue;
    }
    if (!in_word) {
      words.push_back({});
      in_word = true;
    }
    if (c == '"') {
      in_quote = !in_quote;
      // An empty pair "" still opens a word, so it yields one empty word marked quoted, which is
      // how quote_word writes an empty word.
      words.back().quoted = true;
    } else {
      words.back().text += c;
    }
  }
  return words;
}

bool starts_with_word(std::string_view command, std::string_view name, bool dot_ends) {
  if (command.size() < name.size() || !equals_ignoring_case(command.substr(0, name.size()), name)) return false;
  if (command.size() == name.size()) return true;
  char next = command[name.size()];
  return is_blank(next) || (dot_ends && next == '.');
}

std::string text_after_word(std::string_view command, std::string_view name) {
  if (command.size() <= name.size()) return {};
  // Skips the name and the one character that ended it: for the name "echo", "echo.hi" gives "hi".
  return std::string(command.substr(name.size() + 1));
}

std::optional<std::string> quote_word(std::string_view word, Quoting quoting) {
  if (word.find_first_of(std::string_view("\"\r\n\0", 4)) != std::string_view::npos) return std::nullopt;
  // An empty word needs quotes to survive split_words. A blank or TAB would split the word, and a
  // ">" would start a redirection.
  const bool needs_quotes = word.empty() || word.find_first_of(" \t>") != std::string_view::npos;
  if (quoting == Quoting::kWhenSplit && !needs_quotes) return std::string(word);
  return "\"" + std::string(word) + "\"";
}

bool is_null_device(std::string_view target) { return equals_ignoring_case(target, "nul"); }

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace zadkit::platform

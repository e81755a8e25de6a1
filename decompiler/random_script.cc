/*
 * Builds a random but repeatable script text from a seed, using a single Mersenne Twister for
 * every choice, so the same seed always yields the same bytes. make() first fixes the command
 * count, the labels before each command and the lines that get event bindings. It then walks the
 * lines, emitting bindings, blank or comment filler, labels and one command per line into text_.
 * place_labels must run before any binding or command, because both pick their targets from
 * all_labels_. long_text_used_ lets at most one long text into a script.
 */
#include "decompiler/random_script.h"

#include <random>
#include <string_view>
#include <vector>

#include "script/command_table.h"

namespace zadkit::decompiler::testing {
namespace {

class ScriptMaker {
 public:
  // Every choice is drawn from random_ in a fixed order, so one seed always reproduces one text.
  explicit ScriptMaker(uint32_t seed) : random_(seed) {}

  std::string make() {
    // From 0 to 60 commands.
    size_t command_count = below(61);
    // Must come before the loop: binding() and 'A' parameters index all_labels_, which is empty
    // until this has run.
    place_labels(command_count);
    // With no commands there are no labels, so a binding would index an empty all_labels_; none
    // are drawn then.
    size_t binding_count = command_count == 0 ? 0 : below(6);
    std::vector<size_t> binding_lines;
    // A position from 0 to command_count; the value command_count puts the binding after the last
    // command. Equal draws give two bindings on one line.
    for (size_t i = 0; i < binding_count; ++i) binding_lines.push_back(below(command_count + 1));

    // Runs command_count + 1 times so bindings drawn at position command_count are still written;
    // that last pass breaks before filler and command.
    for (size_t line = 0; line <= command_count; ++line) {
      for (size_t at : binding_lines) {
        if (at == line) binding();
      }
      if (line == command_count) break;
      filler();
      for (const auto& name : labels_at_[line]) label_line(name);
      command();
    }
    filler();
    return text_;
  }

 private:
  // A bound of zero returns 0 rather than taking a remainder by zero.
  size_t below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(random_() % bound); }
  // True with chance 1 in n; for n of 0 or 1 it is always true.
  bool one_in(size_t n) { return below(n) == 0; }

  // Labels stand only before commands: one after the last command would get
  // the image length as its address, which no reader takes back.
  void place_labels(size_t command_count) {
    labels_at_.assign(command_count, {});
    for (size_t line = 0; line < command_count; ++line) {
      // One line in four gets one or two labels.
      size_t count = one_in(4) ? 1 + below(2) : 0;
      for (size_t i = 0; i < count; ++i) {
        std::string name = label_name();
        labels_at_[line].push_back(name);
        all_labels_.push_back(name);
      }
    }
    // Guarantees at least one label whenever there is a command, so every 'A' parameter and every
    // binding has a target.
    if (all_labels_.empty() && command_count > 0) {
      all_labels_.push_back("start");
      labels_at_[below(command_count)].push_back("start");
    }
  }

  std::string label_name() {
    static constexpr std::string_view kFirst = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    static constexpr std::string_view kOther = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789-.";
    // The first character comes from kFirst, which has no digit, '-' or '.'.
    std::string name(1, kFirst[below(kFirst.size())]);
    // Mostly 0 to 7 further characters; one name in 20 is long, at 60 to 89.
    size_t length = one_in(20) ? 60 + below(30) : below(8);
    for (size_t i = 0; i < length; ++i) {
      if (one_in(6)) {
        name += gbk_character();
        // A GBK pair adds two bytes, so the extra ++i counts the second one; the name can still
        // overshoot the length by one byte.
        ++i;
      } else {
        name += kOther[below(kOther.size())];
      }
    }
    // A number keeps every name unique (names are compared byte for byte).
    name += std::to_string(all_labels_.size());
    return name;
  }

  std::string gbk_character() {
    std::string pair;
    // Lead byte from 0xB0 to 0xF7, which is 72 values.
    pair += static_cast<char>(0xB0 + below(0xF7 - 0xB0 + 1));
    // Trail byte from 0x40 to 0x7E (below(0x3F) gives 63 values) one time in four, else from 0xA1
    // to 0xFE (94 values).
    pair += one_in(4) ? static_cast<char>(0x40 + below(0x7F - 0x40)) : static_cast<char>(0xA1 + below(0xFE - 0xA1 + 1));
    return pair;
  }

  std::string separator() {
    // The repeated " " entries weight a single space at 3 of the 6 picks.
    static constexpr std::string_view kBlanks[] = {" ", " ", " ", "\t", "  ", " \t "};
    return std::string(kBlanks[below(std::size(kBlanks))]);
  }

  void end_line() {
    // One line in eight gets a trailing "@" note after a blank.
    if (one_in(8)) text_ += separator() + "@ note" + std::to_string(below(100));
    // LF one time in three, CR LF otherwise, so both line ends are exercised.
    text_ += one_in(3) ? "\n" : "\r\n";
  }

  // Empty lines and comment lines between statements.
  void filler() {
    while (one_in(5)) {
      switch (below(3)) {
        // Leaves the line empty, so only the line end follows.
        case 0: text_ += ""; break;
        case 1: text_ += "@ comment " + std::to_string(below(1000)); break;
        default: text_ += separator(); break;
      }
      end_line();
    }
  }

  void label_line(const std::string& name) {
    if (one_in(4)) text_ += separator();
    text_ += name + ":";
    end_line();
  }

  std::string keyword(std::string_view upper) {
    std::string keyword(upper);
    // Style 0 keeps the table's upper case, style 1 lowers every character, style 2 lowers each
    // character on a coin flip.
    int style = static_cast<int>(below(3));
    for (char& c : keyword) {
      if (style == 1 || (style == 2 && one_in(2))) c = static_cast<char>(c - 'A' + 'a');
    }
    return keyword;
  }

  void binding() {
    // Mostly event numbers 1 to 12; one binding in ten draws from 0 to 255.
    size_t event = one_in(10) ? below(256) : 1 + below(12);
    text_ += keyword("GUTEVENT") + separator() + std::to_string(event) + separator() +
             all_labels_[below(all_labels_.size())];
    end_line();
  }

  void command() {
    size_t opcode;
    // Draws again until the opcode is not GUTEVENT's, since event lines are written only by
    // binding().
    do {
      opcode = below(script::kCommandCount);
    } while (static_cast<int>(opcode) == script::kGutEventOpcode);
    const auto& row = script::kCommandTable[opcode];
    if (one_in(6)) text_ += separator();
    text_ += keyword(row.keyword);
    // One blank-separated parameter for each kind character of the row.
    for (char kind : row.kinds) text_ += separator() + parameter(kind);
    end_line();
  }

  std::string parameter(char kind) {
    switch (kind) {
      case 'N': return number16();
      case 'L': return number32();
      case 'A': return all_labels_[below(all_labels_.size())];
      case 'C': return "\"" + text() + "\"";
      case 'U': return goods_list();
      default: return "";
    }
  }

  std::string number16() {
    switch (below(8)) {
      // From -1 to -32768.
      case 0: return "-" + std::to_string(1 + below(32768));
      // Gives 0, 65535 or 131070.
      case 1: return std::to_string(below(3) * 65535);
      // An empty quoted string standing in a number's place.
      case 2: return "\"\"";
      default: return std::to_string(below(65536));
    }
  }

  std::string number32() {
    // Drawn before the branch, so every call consumes this value even when the default branch
    // ignores it.
    uint32_t value = static_cast<uint32_t>(random_());
    switch (below(4)) {
      case 0: return std::to_string(value);  // above 2^31 reads back as negative
      // The signed reading: a draw above 2^31 - 1 prints as a negative number.
      case 1: return std::to_string(static_cast<int32_t>(value));
      default: return std::to_string(below(100000));
    }
  }

  std::string text() {
    // At most one long text a script: a command holds at most 16,384 code
    // bytes and an image at most 65,535.
    bool long_text = !long_text_used_ && one_in(40);
    long_text_used_ = long_text_used_ || long_text;
    // A long text is 10240 to 16239 bytes; otherwise 0 to 39 (one time in three) or 0 to 7.
    size_t length = long_text ? 10240 + below(6000) : below(one_in(3) ? 40 : 8);
    std::string text;
    while (text.size() < length) {
      // Out of 20 picks: 3 give a GBK pair, 1 a blank, 1 a quote, 1 '@' or CR, and 14 printable
      // ASCII from 0x21 to 0x7E.
      size_t pick = below(20);
      if (pick < 3) {
        text += gbk_character();
      } else if (pick == 3) {
        text += one_in(2) ? ' ' : '\t';
      } else if (pick == 4) {
        text += '"';
      } else if (pick == 5) {
        text += one_in(2) ? '@' : '\r';
      } else {
        text += static_cast<char>(0x21 + below(0x7E - 0x21 + 1));
      }
    }
    // Keep what the tokenizer cannot carry out of the text.
    std::string kept;
    for (char c : text) {
      // A blank right after a kept quote is dropped, so `a" b` becomes `a"b`.
      if ((c == ' ' || c == '\t') && !kept.empty() && kept.back() == '"') continue;
      // Leading '@' characters are all dropped, since kept stays empty: "@@x" becomes "x".
      if (c == '@' && kept.empty()) continue;
      kept += c;
    }
    return kept;
  }

  std::string goods_list() {
    // From 1 to 8 numbers.
    size_t count = 1 + below(8);
    std::string list;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 || one_in(5)) list += one_in(4) ? "  " : " ";
      // Builds k * 1000 + r with r from 1 to 255; for example k = 3 and r = 7 give 3007, whose
      // remainder by 1000 is 7.
      list += std::to_string(below(256) * 1000 + 1 + below(255));
    }
    if (one_in(5)) list += " ";
    // A list is left bare only when it is a single number with no blanks, and then only half the
    // time; anything with blanks is quoted.
    if (count == 1 && list.front() != ' ' && list.back() != ' ' && one_in(2)) return list;
    return "\"" + list + "\"";
  }

  std::mt19937 random_;
  std::string text_;
  // Label names that stand before each command line, indexed by line.
  std::vector<std::vector<std::string>> labels_at_;
  // Every label in the script, the pool that bindings and 'A' parameters pick from.
  std::vector<std::string> all_labels_;
  bool long_text_used_ = false;
};

}  // namespace

// A fresh maker for each call, so no labels or long-text flag carry over between seeds.
std::string random_script(uint32_t seed) { return ScriptMaker(seed).make(); }

}  // namespace zadkit::decompiler::testing

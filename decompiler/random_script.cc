#include "decompiler/random_script.h"

#include <random>
#include <string_view>
#include <vector>

#include "script/command_table.h"

namespace zadkit::decompiler::testing {
namespace {

class ScriptMaker {
 public:
  explicit ScriptMaker(uint32_t seed) : random_(seed) {}

  std::string Make() {
    size_t command_count = Below(61);
    PlaceLabels(command_count);
    size_t binding_count = command_count == 0 ? 0 : Below(6);
    std::vector<size_t> binding_lines;
    for (size_t i = 0; i < binding_count; ++i) binding_lines.push_back(Below(command_count + 1));

    for (size_t line = 0; line <= command_count; ++line) {
      for (size_t at : binding_lines) {
        if (at == line) Binding();
      }
      if (line == command_count) break;
      Filler();
      for (const auto& name : labels_at_[line]) LabelLine(name);
      Command();
    }
    Filler();
    return text_;
  }

 private:
  size_t Below(size_t bound) { return bound == 0 ? 0 : static_cast<size_t>(random_() % bound); }
  bool OneIn(size_t n) { return Below(n) == 0; }

  // Labels stand only before commands: one after the last command would get
  // the image length as its address, which no reader takes back.
  void PlaceLabels(size_t command_count) {
    labels_at_.assign(command_count, {});
    for (size_t line = 0; line < command_count; ++line) {
      size_t count = OneIn(4) ? 1 + Below(2) : 0;
      for (size_t i = 0; i < count; ++i) {
        std::string name = LabelName();
        labels_at_[line].push_back(name);
        all_labels_.push_back(name);
      }
    }
    if (all_labels_.empty() && command_count > 0) {
      all_labels_.push_back("start");
      labels_at_[Below(command_count)].push_back("start");
    }
  }

  std::string LabelName() {
    static constexpr std::string_view kFirst = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    static constexpr std::string_view kOther = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789-.";
    std::string name(1, kFirst[Below(kFirst.size())]);
    size_t length = OneIn(20) ? 60 + Below(30) : Below(8);
    for (size_t i = 0; i < length; ++i) {
      if (OneIn(6)) {
        name += GbkCharacter();
        ++i;
      } else {
        name += kOther[Below(kOther.size())];
      }
    }
    // A number keeps every name unique (names are compared byte for byte).
    name += std::to_string(all_labels_.size());
    return name;
  }

  std::string GbkCharacter() {
    std::string pair;
    pair += static_cast<char>(0xB0 + Below(0xF7 - 0xB0 + 1));
    pair += OneIn(4) ? static_cast<char>(0x40 + Below(0x7F - 0x40)) : static_cast<char>(0xA1 + Below(0xFE - 0xA1 + 1));
    return pair;
  }

  std::string Separator() {
    static constexpr std::string_view kBlanks[] = {" ", " ", " ", "\t", "  ", " \t "};
    return std::string(kBlanks[Below(std::size(kBlanks))]);
  }

  void EndLine() {
    if (OneIn(8)) text_ += Separator() + "@ note" + std::to_string(Below(100));
    text_ += OneIn(3) ? "\n" : "\r\n";
  }

  // Empty lines and comment lines between statements.
  void Filler() {
    while (OneIn(5)) {
      switch (Below(3)) {
        case 0: text_ += ""; break;
        case 1: text_ += "@ comment " + std::to_string(Below(1000)); break;
        default: text_ += Separator(); break;
      }
      EndLine();
    }
  }

  void LabelLine(const std::string& name) {
    if (OneIn(4)) text_ += Separator();
    text_ += name + ":";
    EndLine();
  }

  std::string Keyword(std::string_view upper) {
    std::string keyword(upper);
    int style = static_cast<int>(Below(3));
    for (char& c : keyword) {
      if (style == 1 || (style == 2 && OneIn(2))) c = static_cast<char>(c - 'A' + 'a');
    }
    return keyword;
  }

  void Binding() {
    size_t event = OneIn(10) ? Below(256) : 1 + Below(12);
    text_ += Keyword("GUTEVENT") + Separator() + std::to_string(event) + Separator() +
             all_labels_[Below(all_labels_.size())];
    EndLine();
  }

  void Command() {
    size_t opcode;
    do {
      opcode = Below(script::kCommandCount);
    } while (static_cast<int>(opcode) == script::kGutEventOpcode);
    const auto& row = script::kCommandTable[opcode];
    if (OneIn(6)) text_ += Separator();
    text_ += Keyword(row.keyword);
    for (char kind : row.kinds) text_ += Separator() + Parameter(kind);
    EndLine();
  }

  std::string Parameter(char kind) {
    switch (kind) {
      case 'N': return Number16();
      case 'L': return Number32();
      case 'A': return all_labels_[Below(all_labels_.size())];
      case 'C': return "\"" + Text() + "\"";
      case 'U': return GoodsList();
      default: return "";
    }
  }

  std::string Number16() {
    switch (Below(8)) {
      case 0: return "-" + std::to_string(1 + Below(32768));
      case 1: return std::to_string(Below(3) * 65535);
      case 2: return "\"\"";
      default: return std::to_string(Below(65536));
    }
  }

  std::string Number32() {
    uint32_t value = static_cast<uint32_t>(random_());
    switch (Below(4)) {
      case 0: return std::to_string(value);  // above 2^31 reads back as negative
      case 1: return std::to_string(static_cast<int32_t>(value));
      default: return std::to_string(Below(100000));
    }
  }

  std::string Text() {
    // At most one long text a script: a command holds at most 16,384 code
    // bytes and an image at most 65,535.
    bool long_text = !long_text_used_ && OneIn(40);
    long_text_used_ = long_text_used_ || long_text;
    size_t length = long_text ? 10240 + Below(6000) : Below(OneIn(3) ? 40 : 8);
    std::string text;
    while (text.size() < length) {
      size_t pick = Below(20);
      if (pick < 3) {
        text += GbkCharacter();
      } else if (pick == 3) {
        text += OneIn(2) ? ' ' : '\t';
      } else if (pick == 4) {
        text += '"';
      } else if (pick == 5) {
        text += OneIn(2) ? '@' : '\r';
      } else {
        text += static_cast<char>(0x21 + Below(0x7E - 0x21 + 1));
      }
    }
    // Keep what the tokenizer cannot carry out of the text.
    std::string kept;
    for (char c : text) {
      if ((c == ' ' || c == '\t') && !kept.empty() && kept.back() == '"') continue;
      if (c == '@' && kept.empty()) continue;
      kept += c;
    }
    return kept;
  }

  std::string GoodsList() {
    size_t count = 1 + Below(8);
    std::string list;
    for (size_t i = 0; i < count; ++i) {
      if (i > 0 || OneIn(5)) list += OneIn(4) ? "  " : " ";
      list += std::to_string(Below(256) * 1000 + 1 + Below(255));
    }
    if (OneIn(5)) list += " ";
    if (count == 1 && list.front() != ' ' && list.back() != ' ' && OneIn(2)) return list;
    return "\"" + list + "\"";
  }

  std::mt19937 random_;
  std::string text_;
  std::vector<std::vector<std::string>> labels_at_;
  std::vector<std::string> all_labels_;
  bool long_text_used_ = false;
};

}  // namespace

std::string random_script(uint32_t seed) { return ScriptMaker(seed).Make(); }

}  // namespace zadkit::decompiler::testing

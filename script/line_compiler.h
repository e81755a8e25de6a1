#pragma once
// The line compiler: turns the tokens of one line into a label definition or
// the code of one command, and records the labels, the label references and
// the event bindings that resolution needs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/result_code.h"
#include "script/tokenizer.h"

namespace zadkit::script {

inline constexpr size_t kMaxLabels = 150;
inline constexpr size_t kMaxReferences = 500;
inline constexpr size_t kMaxLabelNameBytes = 99;
inline constexpr size_t kMaxGoodsNumberBytes = 6;
inline constexpr size_t kMaxCommandBytes = 16384;
inline constexpr int kMaxImageBytes = 65535;
inline constexpr int kEventNumbers = 256;

struct LabelEntry {
  std::string name;
  int code_offset = 0;
};

// A 2-byte placeholder in the code file that receives a label's code offset.
struct ReferenceEntry {
  std::string name;
  int placeholder_offset = 0;
};

struct EventBinding {
  std::string label;     // empty: unbound
  int label_address = 0; // set by resolve_labels
};

// Everything one compile run keeps between lines; empty at the start.
struct CompileState {
  int code_offset = 0;  // code bytes emitted so far
  std::vector<LabelEntry> labels;
  std::vector<ReferenceEntry> references;
  std::array<EventBinding, kEventNumbers> events;
  int event_count = 0;  // highest event number bound so far
};

// The size of the image header in front of the code: image length, event
// count and the event table.
constexpr int image_header_size(int event_count) { return 3 + 2 * event_count; }

struct ParsedNumber {
  int status = 0;  // 0 a number; 1 the token holds a byte other than digits and "-"
  int32_t value = 0;
};

// Reads a decimal number leniently: an optional "-", then digits up to the
// first other byte, modulo 2^32; no digit reads as 0.
ParsedNumber parse_number(std::string_view token);

// The stored form of a goods number: (v div 1000) * 256 + (v mod 1000), low 16 bits.
uint16_t goods_code(int32_t goods_number);

// Compiles one line with at least one token. `line_code` receives the bytes
// that the line adds to the code file (none for a label line or GUTEVENT);
// the state's code offset grows by as many. The first token is changed in
// place: upper case for a keyword, without its ":" for a label line.
ResultCode compile_line(LineTokens& tokens, CompileState& state, std::string& line_code);

// The label table row of `name` (byte for byte), or nullptr.
const LabelEntry* find_label(const CompileState& state, std::string_view name);

}  // namespace zadkit::script

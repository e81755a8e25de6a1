#include "decompiler/engine.h"

#include <cstdio>
#include <cstring>

#include "script/command_table.h"
#include "script/line_compiler.h"
#include "script/stamp.h"

namespace zadkit::decompiler {
namespace {

using script::GoodsListEnd;
using script::ParameterKind;

// Event table entries below this are refused: with one event the first
// command starts at image offset 5.
constexpr uint16_t kFirstValidEntry = script::image_header_size(1);

void append_number(std::string& text, long long value) { text += std::to_string(value); }

// Gives the label name of an image offset, e.g. 11 becomes "label_11". write_command spells its
// own label line with a colon instead.
void append_label(std::string& text, uint16_t address) {
  text += "label_";
  append_number(text, address);
}

}  // namespace

Engine::Engine(std::string_view stamped_script) : input_(stamped_script), reader_(stamped_script) {
  type_ = read_byte();
  index_ = read_byte();
  // The description (file offsets 2 to 23) is never read.
  reader_ = script::OperandReader(input_, script::kScriptHeaderBytes);
  image_length_ = reader_.read_word();
  // Sized here already so that no read primitive can index past the marks,
  // whatever is called first.
  label_marks_.assign(image_length_, 0);
  // The length counts its own two bytes, so the image "03 00 00" is 3 bytes and the file 27. A
  // length below 2 never passes: 0 leaves a 26-byte file against 24, and 1 either overruns the
  // word or mismatches the size.
  if (!check_length(image_length_)) {
    fail(kInvalidInput);
    return;
  }
  valid_ = true;
}

uint8_t Engine::read_byte() { return reader_.read_byte(); }

int32_t Engine::read_long() { return static_cast<int32_t>(reader_.read_long()); }

bool Engine::check_length(uint16_t image_length) const {
  // A file that ended before the image length was complete has no size to
  // compare.
  if (at_end()) return false;
  return input_.size() == size_t{image_length} + script::kScriptHeaderBytes;
}

bool Engine::read_jump_table() {
  label_marks_.assign(image_length_, 0);
  event_count_ = read_byte();
  event_table_.assign(event_count_, 0);
  for (auto& entry : event_table_) {
    uint16_t address = reader_.read_word();
    if (address != 0) {
      // The bound is the first command's offset with one event, whatever the event count, so entry
      // 5 also passes with two events.
      if (address < kFirstValidEntry) return fail(kErrorJumpTable);
      if (address >= image_length_) return fail(kErrorLabelAddress);
      label_marks_[address] = 1;
    }
    entry = address;
  }
  return true;
}

std::optional<std::string> Engine::read_label(uint16_t address) {
  if (address >= image_length_) {
    fail(kErrorLabelAddress);
    return std::nullopt;
  }
  label_marks_[address] = 1;
  std::string text;
  append_label(text, address);
  return text;
}

// The text goes between quotes as it stands; quotes, tabs and non-ASCII bytes inside it pass
// through unchanged.
std::string Engine::text_parameter(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Codes are joined by single blanks inside one pair of quotes, e.g. {1, 2005, 3001} gives "1 2005
// 3001". An empty list gives just the two quotes.
std::string Engine::goods_parameter(const std::vector<uint32_t>& goods) {
  std::string text("\"");
  for (size_t i = 0; i < goods.size(); ++i) {
    if (i > 0) text += ' ';
    append_number(text, goods[i]);
  }
  text += '"';
  return text;
}

// Each letter of kinds is one parameter, decoded in order and joined by single blanks. Numbers
// past the end read as 0, so a command cut short still decodes, e.g. "Set 5 0".
std::optional<std::string> Engine::decode_params(std::string_view kinds) {
  std::string params;
  for (char letter : kinds) {
    if (!params.empty()) params += ' ';
    const ParameterKind kind = script::parameter_kind(letter);
    if (kind == ParameterKind::kEventLabel) {
      // In the stream an event label is an event slot byte; a slot outside
      // the event table names no label.
      uint8_t slot = read_byte();
      // A slot holding entry 0 still passes this check and names label_0.
      if (slot >= event_table_.size()) {
        fail(kErrorLabelAddress);
        return std::nullopt;
      }
      auto label = read_label(event_table_[slot]);
      if (!label) return std::nullopt;
      params += *label;
      continue;
    }
    const script::Operand operand = reader_.read_operand(kind, GoodsListEnd::kZeroAfterCode);
    switch (kind) {
      case ParameterKind::kNumber16:
        append_number(params, operand.number);
        break;
      case ParameterKind::kNumber32:
        // The cast restores the sign of the 32-bit value, so FF FF FF FF prints -1, while a
        // kNumber16 FF FF prints 65535.
        append_number(params, static_cast<int32_t>(operand.number));
        break;
      case ParameterKind::kLabel: {
        auto label = read_label(static_cast<uint16_t>(operand.number));
        if (!label) return std::nullopt;
        params += *label;
        break;
      }
      case ParameterKind::kText:
        params += text_parameter(operand.text);
        break;
      case ParameterKind::kGoodsList:
        params += goods_parameter(operand.goods);
        break;
      case ParameterKind::kEventLabel:
        break;
    }
  }
  return params;
}

// The size check stops a default Command (address 0xFFFF) from indexing outside the marks. The
// leading line feed puts an empty line before each label line.
void Engine::write_command(const Command& command) {
  if (command.address() < label_marks_.size() && label_marks_[command.address()] != 0) {
    output_ += "\nlabel_";
    append_number(output_, command.address());
    output_ += ":\n";
  }
  output_ += command.text();
  output_ += '\n';
}

bool Engine::decompile() {
  if (!valid_) return false;
  if (!read_jump_table()) return false;

  output_ += "@ This file was decompiled by Unweaver!\n";
  output_ += "@ Datetime:\t";
  output_ += format_datetime(datetime_ ? *datetime_ : now());
  output_ += "\n\n\n";

  // Decode pass: the label marks are complete only after it, so that a label
  // named before its command still gets its line in the emit pass.
  std::vector<Command> commands;
  // offset is taken before the opcode, so each address is that of its opcode byte. The loop ends
  // only when the opcode read itself runs past the input. A command whose operands run short is
  // still kept.
  for (;;) {
    size_t offset = reader_.offset();
    uint8_t opcode = read_byte();
    if (at_end()) break;
    auto address = static_cast<uint16_t>(offset - script::kScriptHeaderBytes);
    const script::CommandSpec* spec = script::command_for_opcode(opcode);
    if (spec == nullptr) return fail(kUnknownCommand);
    std::string line(spec->spelling);
    // An empty line follows every Callback and Return.
    if (opcode == script::kCallbackOpcode || opcode == script::kReturnOpcode) line += '\n';
    std::string_view kinds = spec->kinds;
    if (!kinds.empty()) {
      auto params = decode_params(kinds);
      if (!params) return false;
      line += ' ';
      line += *params;
    }
    commands.emplace_back(address, std::move(line));
  }

  for (const auto& command : commands) write_command(command);
  output_ += '\n';

  // The heading is written whenever the table has slots, even if every entry is 0. Slots are
  // numbered from 1, so index 1 holding 120 prints "GutEvent 2 label_120".
  if (event_count_ > 0) {
    std::string_view keyword = script::kCommandTable[script::kGutEventOpcode].spelling;
    output_ += "@======";
    output_ += keyword;
    output_ += "======\n";
    for (size_t slot = 0; slot < event_table_.size(); ++slot) {
      if (event_table_[slot] == 0) continue;
      output_ += keyword;
      output_ += ' ';
      append_number(output_, static_cast<long long>(slot) + 1);
      output_ += ' ';
      append_label(output_, event_table_[slot]);
      output_ += '\n';
    }
  }
  return true;
}

bool Engine::fail(std::string_view message) {
  error_ = std::string(message);
  return false;
}

std::tm Engine::now() const {
  std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  return local != nullptr ? *local : std::tm{};
}

std::string Engine::format_datetime(const std::tm& datetime) {
  static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // pick maps any value into 0 to count-1, negative ones too: tm_mon -1 gives 11 (Dec), and
  // tm_wday 9 gives 2 (Tue).
  auto pick = [](int value, int count) { return static_cast<size_t>(((value % count) + count) % count); };
  char buffer[96];
  // %2d pads day 5 to " 5", and tm_year counts from 1900, so 112 prints 2012.
  std::snprintf(buffer, sizeof buffer, "%s %s %2d %02d:%02d:%02d %lld", kWeekdays[pick(datetime.tm_wday, 7)],
                kMonths[pick(datetime.tm_mon, 12)], datetime.tm_mday, datetime.tm_hour, datetime.tm_min,
                datetime.tm_sec, static_cast<long long>(datetime.tm_year) + 1900);
  return buffer;
}

}  // namespace zadkit::decompiler

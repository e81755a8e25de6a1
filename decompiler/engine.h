#pragma once
// The decompiler engine: reads a stamped script (24-byte script header, then a
// compiled script image) and builds script text that `test` compiles back into
// the same image.
//
// The engine reads the stamped script from bytes in memory that the caller
// keeps alive. Every read is bounds-checked: a byte past the end reads as 0 and
// from then on the input reports its end, so a file cut short never makes the
// engine read outside its input.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/operand_reader.h"

namespace zadkit::decompiler {

// The engine's failure messages (each reported with kFailLine after it).
inline constexpr std::string_view kInvalidInput = "Input File was invalid!";
inline constexpr std::string_view kErrorJumpTable = "Error JumpTable!";
inline constexpr std::string_view kErrorLabelAddress = "Error Label Address!";
inline constexpr std::string_view kUnknownCommand = "Unknown Command!";
inline constexpr std::string_view kFailLine = "Decompiler fail!";

class Engine {
 public:
  // One decoded command: the image offset of its opcode byte and its line of
  // script text without the line end.
  class Command {
   public:
    Command() = default;
    Command(uint16_t address, std::string text) : address_(address), text_(std::move(text)) {}
    uint16_t address() const { return address_; }
    const std::string& text() const { return text_; }

   private:
    uint16_t address_ = 0xFFFF;
    std::string text_;
  };

  // Reads the header's type and index and the image length, and checks that
  // the input is exactly image length + 24 bytes. On failure valid() is false
  // and error() holds "Input File was invalid!"; the engine must not be used.
  explicit Engine(std::string_view stamped_script);

  bool valid() const { return valid_; }
  // The message of the last failure ("" while none happened).
  const std::string& error() const { return error_; }

  uint8_t type() const { return type_; }
  uint8_t index() const { return index_; }
  uint16_t image_length() const { return image_length_; }
  uint8_t event_count() const { return event_count_; }
  const std::vector<uint16_t>& event_table() const { return event_table_; }
  // The script text; lines end with a single line feed.
  const std::string& output_text() const { return output_; }

  // Uses this time for the date line instead of the local time of the run.
  void set_datetime(const std::tm& datetime) { datetime_ = datetime; }

  // The whole decoding: event table, both passes, event section. False after a
  // failure (error() tells which); the output text is then incomplete.
  bool decompile();

  // Reading primitives over the one operand reader of the command stream. A
  // byte past the end reads as 0 and sets at_end().
  uint8_t read_byte();
  int32_t read_long();
  bool at_end() const { return reader_.overrun(); }

  // The size check: the input holds exactly image length + 24 bytes.
  bool check_length(uint16_t image_length) const;

  // Reads the event count and the event table and marks their labels.
  bool read_jump_table();

  // The parameter text of one command of the given kind string, read from the
  // current position; nullopt after a failure.
  std::optional<std::string> decode_params(std::string_view kinds);

  // Appends one command, after its label line when its address is marked.
  void write_command(const Command& command);

  // The date line's time layout, e.g. "Thu Jan  5 09:07:03 2012".
  static std::string format_datetime(const std::tm& datetime);

 private:
  std::optional<std::string> read_label(uint16_t address);
  static std::string text_parameter(std::string_view text);
  static std::string goods_parameter(const std::vector<uint32_t>& goods);
  bool fail(std::string_view message);
  std::tm now() const;

  std::string_view input_;
  script::OperandReader reader_;

  std::string output_;
  uint8_t type_ = 0;
  uint8_t index_ = 0;
  uint8_t event_count_ = 0;
  uint16_t image_length_ = 0;
  std::vector<uint16_t> event_table_;
  std::vector<uint8_t> label_marks_;

  bool valid_ = false;
  std::string error_;
  std::optional<std::tm> datetime_;
};

}  // namespace zadkit::decompiler

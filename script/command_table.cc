/*
 * Maps an upper-case keyword to its opcode by an exact, case-sensitive linear scan of the table,
 * and an opcode back to its row after a bounds check.
 */
#include "script/command_table.h"

namespace zadkit::script {

std::optional<int> find_opcode(std::string_view upper_keyword) {
  for (int opcode = 0; opcode < kCommandCount; ++opcode) {
    if (kCommandTable[opcode].keyword == upper_keyword) return opcode;
  }
  return std::nullopt;
}

const CommandSpec* command_for_opcode(int opcode) {
  if (opcode < 0 || opcode >= kCommandCount) return nullptr;
  return &kCommandTable[opcode];
}

}  // namespace zadkit::script

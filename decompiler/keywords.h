#pragma once
// The keywords as Unweaver writes them: the command table's keywords in mixed
// case, indexed by opcode. Row order, parameter counts and kind strings are
// the command table's own (script/command_table.h); `test` upper-cases
// keywords before it looks them up, so the spelling compiles back unchanged.
#include <array>
#include <string_view>

#include "script/command_table.h"

namespace zadkit::decompiler {

inline constexpr std::array<std::string_view, script::kCommandCount> kKeywordSpelling{{
    "Music",         "LoadMap",       "CreateActor",   "DeleteNpc",      "MapEvent",
    "ActorEvent",    "Move",          "ActorMove",     "ActorSpeed",     "Callback",
    "Goto",          "If",            "Set",           "Say",            "StartChapter",
    "ScreenR",       "ScreenS",       "ScreenA",       "Event",          "Money",
    "Gameover",      "IfCmp",         "Add",           "Sub",            "SetControlId",
    "GutEvent",      "SetEvent",      "ClrEvent",      "Buy",            "FaceToFace",
    "Movie",         "Choice",        "CreateBox",     "DeleteBox",      "GainGoods",
    "InitFight",     "FightEnable",   "FightDisenable", "CreateNpc",     "EnterFight",
    "DeleteActor",   "GainMoney",     "UseMoney",      "SetMoney",       "LearnMagic",
    "Sale",          "NpcMoveMod",    "Message",       "DeleteGoods",    "ResumeActorHp",
    "ActorLayerUp",  "BoxOpen",       "DelAllNpc",     "NpcStep",        "SetSceneName",
    "ShowSceneName", "ShowScreen",    "UseGoods",      "AttribTest",     "AttribSet",
    "AttribAdd",     "ShowGut",       "UseGoodsNum",   "Randrade",       "Menu",
    "TestMoney",     "CallChapter",   "DisCmp",        "Return",         "TimeMsg",
    "DisableSave",   "EnableSave",    "GameSave",      "SetEventTimer",  "EnableShowPos",
    "DisableShowPos", "SetTo",        "TestGoodsNum",
}};

// The spelling of an opcode (0 to 77).
constexpr std::string_view keyword_spelling(int opcode) { return kKeywordSpelling[static_cast<size_t>(opcode)]; }

// The kind string of an opcode, taken from the one command table.
constexpr std::string_view keyword_kinds(int opcode) {
  return script::kCommandTable[static_cast<size_t>(opcode)].kinds;
}

namespace detail {
constexpr char to_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool spelling_matches_table() {
  for (size_t opcode = 0; opcode < kKeywordSpelling.size(); ++opcode) {
    std::string_view spelled = kKeywordSpelling[opcode];
    std::string_view table = script::kCommandTable[opcode].keyword;
    if (spelled.size() != table.size()) return false;
    for (size_t i = 0; i < spelled.size(); ++i) {
      if (to_upper(spelled[i]) != table[i]) return false;
    }
  }
  return true;
}
}  // namespace detail

static_assert(detail::spelling_matches_table(),
              "every spelled keyword must equal the command table's keyword up to letter case");

// The event section takes its keyword from this row.
inline constexpr int kEventSectionOpcode = script::kGutEventOpcode;

}  // namespace zadkit::decompiler

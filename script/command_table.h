#pragma once
// The command table: the whole vocabulary of the script language. A command's
// opcode is its row number. Every program that reads or writes scripts uses
// this one table.
#include <array>
#include <optional>
#include <string_view>

namespace zadkit::script {

// Parameter kinds, one letter per parameter in a row's kind string.
enum class ParameterKind : char {
  kNumber16 = 'N',  // 16-bit number
  kNumber32 = 'L',  // 32-bit number
  kLabel = 'A',     // label address, 16 bits
  kText = 'C',      // text ended by a 0 byte
  kEventLabel = 'E',// label bound to an event number; encodes to nothing
  kGoodsList = 'U', // goods codes, ended by a 0 byte
};

constexpr ParameterKind parameter_kind(char letter) { return static_cast<ParameterKind>(letter); }

struct CommandSpec {
  std::string_view keyword;   // upper-case ASCII, as test looks it up
  std::string_view spelling;  // as Unweaver writes it: the keyword in mixed case
  int parameter_count;
  std::string_view kinds;     // one ParameterKind letter per parameter
};

inline constexpr int kCommandCount = 78;
// The commands that the programs treat in a way of their own: GUTEVENT binds
// an event instead of emitting code and names Unweaver's event section;
// Unweaver puts an empty line after CALLBACK and RETURN.
inline constexpr int kCallbackOpcode = 9;
inline constexpr int kGutEventOpcode = 25;
inline constexpr int kReturnOpcode = 68;

inline constexpr std::array<CommandSpec, kCommandCount> kCommandTable{{
    {"MUSIC",          "Music",          2, "NN"},  // 0
    {"LOADMAP",        "LoadMap",        4, "NNNN"},  // 1
    {"CREATEACTOR",    "CreateActor",    3, "NNN"},  // 2
    {"DELETENPC",      "DeleteNpc",      1, "N"},  // 3
    {"MAPEVENT",       "MapEvent",       6, "NNNNNN"},  // 4
    {"ACTOREVENT",     "ActorEvent",     2, "NA"},  // 5
    {"MOVE",           "Move",           3, "NNN"},  // 6
    {"ACTORMOVE",      "ActorMove",      6, "NNNNNN"},  // 7
    {"ACTORSPEED",     "ActorSpeed",     2, "NN"},  // 8
    {"CALLBACK",       "Callback",       0, ""},  // 9
    {"GOTO",           "Goto",           1, "A"},  // 10
    {"IF",             "If",             2, "NA"},  // 11
    {"SET",            "Set",            2, "NN"},  // 12
    {"SAY",            "Say",            2, "NC"},  // 13
    {"STARTCHAPTER",   "StartChapter",   2, "NN"},  // 14
    {"SCREENR",        "ScreenR",        1, "N"},  // 15
    {"SCREENS",        "ScreenS",        2, "NN"},  // 16
    {"SCREENA",        "ScreenA",        1, "N"},  // 17
    {"EVENT",          "Event",          2, "NA"},  // 18
    {"MONEY",          "Money",          1, "N"},  // 19
    {"GAMEOVER",       "Gameover",       0, ""},  // 20
    {"IFCMP",          "IfCmp",          3, "NNA"},  // 21
    {"ADD",            "Add",            2, "NN"},  // 22
    {"SUB",            "Sub",            2, "NN"},  // 23
    {"SETCONTROLID",   "SetControlId",   1, "N"},  // 24
    {"GUTEVENT",       "GutEvent",       2, "NE"},  // 25
    {"SETEVENT",       "SetEvent",       1, "N"},  // 26
    {"CLREVENT",       "ClrEvent",       1, "N"},  // 27
    {"BUY",            "Buy",            1, "U"},  // 28
    {"FACETOFACE",     "FaceToFace",     2, "NN"},  // 29
    {"MOVIE",          "Movie",          5, "NNNNN"},  // 30
    {"CHOICE",         "Choice",         3, "CCA"},  // 31
    {"CREATEBOX",      "CreateBox",      4, "NNNN"},  // 32
    {"DELETEBOX",      "DeleteBox",      1, "N"},  // 33
    {"GAINGOODS",      "GainGoods",      2, "NN"},  // 34
    {"INITFIGHT",      "InitFight",      11, "NNNNNNNNNNN"},  // 35
    {"FIGHTENABLE",    "FightEnable",    0, ""},  // 36
    {"FIGHTDISENABLE", "FightDisenable", 0, ""},  // 37
    {"CREATENPC",      "CreateNpc",      4, "NNNN"},  // 38
    {"ENTERFIGHT",     "EnterFight",     15, "NNNNNNNNNNNNNAA"},  // 39
    {"DELETEACTOR",    "DeleteActor",    1, "N"},  // 40
    {"GAINMONEY",      "GainMoney",      1, "L"},  // 41
    {"USEMONEY",       "UseMoney",       1, "L"},  // 42
    {"SETMONEY",       "SetMoney",       1, "L"},  // 43
    {"LEARNMAGIC",     "LearnMagic",     3, "NNN"},  // 44
    {"SALE",           "Sale",           0, ""},  // 45
    {"NPCMOVEMOD",     "NpcMoveMod",     2, "NN"},  // 46
    {"MESSAGE",        "Message",        1, "C"},  // 47
    {"DELETEGOODS",    "DeleteGoods",    3, "NNA"},  // 48
    {"RESUMEACTORHP",  "ResumeActorHp",  2, "NN"},  // 49
    {"ACTORLAYERUP",   "ActorLayerUp",   2, "NN"},  // 50
    {"BOXOPEN",        "BoxOpen",        1, "N"},  // 51
    {"DELALLNPC",      "DelAllNpc",      0, ""},  // 52
    {"NPCSTEP",        "NpcStep",        3, "NNN"},  // 53
    {"SETSCENENAME",   "SetSceneName",   1, "C"},  // 54
    {"SHOWSCENENAME",  "ShowSceneName",  0, ""},  // 55
    {"SHOWSCREEN",     "ShowScreen",     0, ""},  // 56
    {"USEGOODS",       "UseGoods",       3, "NNA"},  // 57
    {"ATTRIBTEST",     "AttribTest",     5, "NNNAA"},  // 58
    {"ATTRIBSET",      "AttribSet",      3, "NNN"},  // 59
    {"ATTRIBADD",      "AttribAdd",      3, "NNN"},  // 60
    {"SHOWGUT",        "ShowGut",        3, "NNC"},  // 61
    {"USEGOODSNUM",    "UseGoodsNum",    4, "NNNA"},  // 62
    {"RANDRADE",       "Randrade",       2, "NA"},  // 63
    {"MENU",           "Menu",           2, "NC"},  // 64
    {"TESTMONEY",      "TestMoney",      2, "LA"},  // 65
    {"CALLCHAPTER",    "CallChapter",    2, "NN"},  // 66
    {"DISCMP",         "DisCmp",         4, "NNAA"},  // 67
    {"RETURN",         "Return",         0, ""},  // 68
    {"TIMEMSG",        "TimeMsg",        2, "NC"},  // 69
    {"DISABLESAVE",    "DisableSave",    0, ""},  // 70
    {"ENABLESAVE",     "EnableSave",     0, ""},  // 71
    {"GAMESAVE",       "GameSave",       0, ""},  // 72
    {"SETEVENTTIMER",  "SetEventTimer",  2, "NN"},  // 73
    {"ENABLESHOWPOS",  "EnableShowPos",  0, ""},  // 74
    {"DISABLESHOWPOS", "DisableShowPos", 0, ""},  // 75
    {"SETTO",          "SetTo",          2, "NN"},  // 76
    {"TESTGOODSNUM",   "TestGoodsNum",   5, "NNNAA"},  // 77
}};

namespace detail {
constexpr char to_upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr bool spelling_matches_keyword(const CommandSpec& row) {
  if (row.spelling.size() != row.keyword.size()) return false;
  for (size_t i = 0; i < row.keyword.size(); ++i) {
    if (to_upper_ascii(row.spelling[i]) != row.keyword[i] || to_upper_ascii(row.keyword[i]) != row.keyword[i]) return false;
  }
  return true;
}

constexpr bool is_parameter_kind(char letter) {
  return letter == 'N' || letter == 'L' || letter == 'A' || letter == 'C' || letter == 'E' || letter == 'U';
}

constexpr bool rows_are_consistent() {
  for (const CommandSpec& row : kCommandTable) {
    if (!spelling_matches_keyword(row) || row.keyword.size() > 19) return false;
    if (row.kinds.size() != static_cast<size_t>(row.parameter_count)) return false;
    for (char letter : row.kinds) {
      if (!is_parameter_kind(letter)) return false;
    }
  }
  return true;
}

constexpr int count_rows_with(ParameterKind kind) {
  int count = 0;
  for (const CommandSpec& row : kCommandTable) {
    if (row.kinds.find(static_cast<char>(kind)) != std::string_view::npos) ++count;
  }
  return count;
}
}  // namespace detail

static_assert(detail::rows_are_consistent(),
              "every row: spelling equals the upper-case keyword up to letter case, keyword of at most 19 bytes, "
              "one known kind letter per parameter");
static_assert(detail::count_rows_with(ParameterKind::kLabel) == 15, "15 commands take a label");
static_assert(kCommandTable[kCallbackOpcode].keyword == "CALLBACK");
static_assert(kCommandTable[kGutEventOpcode].keyword == "GUTEVENT");
static_assert(kCommandTable[kReturnOpcode].keyword == "RETURN");

// The opcode of an upper-case keyword, matched whole; nullopt for no command.
std::optional<int> find_opcode(std::string_view upper_keyword);

// The row of an opcode byte, or nullptr when the byte is no command (78 and up).
const CommandSpec* command_for_opcode(int opcode);

}  // namespace zadkit::script

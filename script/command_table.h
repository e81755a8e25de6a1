#pragma once
// The command table: the whole vocabulary of the script language. A command's
// opcode is its row number. Every program that reads or writes scripts uses
// this one table.
#include <array>
#include <optional>
#include <string_view>

namespace zadkit::script {

// Parameter kinds, one letter per parameter in a row's kind string.
enum ParameterKind : char {
  kNumber16 = 'N',  // 16-bit number
  kNumber32 = 'L',  // 32-bit number
  kLabel = 'A',     // label address, 16 bits
  kText = 'C',      // text ended by a 0 byte
  kEventLabel = 'E',// label bound to an event number; encodes to nothing
  kGoodsList = 'U', // goods codes, ended by a 0 byte
};

struct CommandSpec {
  std::string_view keyword;  // upper-case ASCII
  int parameter_count;
  std::string_view kinds;    // one ParameterKind per parameter
};

inline constexpr int kCommandCount = 78;
inline constexpr int kGutEventOpcode = 25;

inline constexpr std::array<CommandSpec, kCommandCount> kCommandTable{{
    {"MUSIC", 2, "NN"},  // 0
    {"LOADMAP", 4, "NNNN"},  // 1
    {"CREATEACTOR", 3, "NNN"},  // 2
    {"DELETENPC", 1, "N"},  // 3
    {"MAPEVENT", 6, "NNNNNN"},  // 4
    {"ACTOREVENT", 2, "NA"},  // 5
    {"MOVE", 3, "NNN"},  // 6
    {"ACTORMOVE", 6, "NNNNNN"},  // 7
    {"ACTORSPEED", 2, "NN"},  // 8
    {"CALLBACK", 0, ""},  // 9
    {"GOTO", 1, "A"},  // 10
    {"IF", 2, "NA"},  // 11
    {"SET", 2, "NN"},  // 12
    {"SAY", 2, "NC"},  // 13
    {"STARTCHAPTER", 2, "NN"},  // 14
    {"SCREENR", 1, "N"},  // 15
    {"SCREENS", 2, "NN"},  // 16
    {"SCREENA", 1, "N"},  // 17
    {"EVENT", 2, "NA"},  // 18
    {"MONEY", 1, "N"},  // 19
    {"GAMEOVER", 0, ""},  // 20
    {"IFCMP", 3, "NNA"},  // 21
    {"ADD", 2, "NN"},  // 22
    {"SUB", 2, "NN"},  // 23
    {"SETCONTROLID", 1, "N"},  // 24
    {"GUTEVENT", 2, "NE"},  // 25
    {"SETEVENT", 1, "N"},  // 26
    {"CLREVENT", 1, "N"},  // 27
    {"BUY", 1, "U"},  // 28
    {"FACETOFACE", 2, "NN"},  // 29
    {"MOVIE", 5, "NNNNN"},  // 30
    {"CHOICE", 3, "CCA"},  // 31
    {"CREATEBOX", 4, "NNNN"},  // 32
    {"DELETEBOX", 1, "N"},  // 33
    {"GAINGOODS", 2, "NN"},  // 34
    {"INITFIGHT", 11, "NNNNNNNNNNN"},  // 35
    {"FIGHTENABLE", 0, ""},  // 36
    {"FIGHTDISENABLE", 0, ""},  // 37
    {"CREATENPC", 4, "NNNN"},  // 38
    {"ENTERFIGHT", 15, "NNNNNNNNNNNNNAA"},  // 39
    {"DELETEACTOR", 1, "N"},  // 40
    {"GAINMONEY", 1, "L"},  // 41
    {"USEMONEY", 1, "L"},  // 42
    {"SETMONEY", 1, "L"},  // 43
    {"LEARNMAGIC", 3, "NNN"},  // 44
    {"SALE", 0, ""},  // 45
    {"NPCMOVEMOD", 2, "NN"},  // 46
    {"MESSAGE", 1, "C"},  // 47
    {"DELETEGOODS", 3, "NNA"},  // 48
    {"RESUMEACTORHP", 2, "NN"},  // 49
    {"ACTORLAYERUP", 2, "NN"},  // 50
    {"BOXOPEN", 1, "N"},  // 51
    {"DELALLNPC", 0, ""},  // 52
    {"NPCSTEP", 3, "NNN"},  // 53
    {"SETSCENENAME", 1, "C"},  // 54
    {"SHOWSCENENAME", 0, ""},  // 55
    {"SHOWSCREEN", 0, ""},  // 56
    {"USEGOODS", 3, "NNA"},  // 57
    {"ATTRIBTEST", 5, "NNNAA"},  // 58
    {"ATTRIBSET", 3, "NNN"},  // 59
    {"ATTRIBADD", 3, "NNN"},  // 60
    {"SHOWGUT", 3, "NNC"},  // 61
    {"USEGOODSNUM", 4, "NNNA"},  // 62
    {"RANDRADE", 2, "NA"},  // 63
    {"MENU", 2, "NC"},  // 64
    {"TESTMONEY", 2, "LA"},  // 65
    {"CALLCHAPTER", 2, "NN"},  // 66
    {"DISCMP", 4, "NNAA"},  // 67
    {"RETURN", 0, ""},  // 68
    {"TIMEMSG", 2, "NC"},  // 69
    {"DISABLESAVE", 0, ""},  // 70
    {"ENABLESAVE", 0, ""},  // 71
    {"GAMESAVE", 0, ""},  // 72
    {"SETEVENTTIMER", 2, "NN"},  // 73
    {"ENABLESHOWPOS", 0, ""},  // 74
    {"DISABLESHOWPOS", 0, ""},  // 75
    {"SETTO", 2, "NN"},  // 76
    {"TESTGOODSNUM", 5, "NNNAA"},  // 77
}};

// The opcode of an upper-case keyword, matched whole; nullopt for no command.
std::optional<int> find_opcode(std::string_view upper_keyword);

// The row of an opcode byte, or nullptr when the byte is no command (78 and up).
const CommandSpec* command_for_opcode(int opcode);

}  // namespace zadkit::script

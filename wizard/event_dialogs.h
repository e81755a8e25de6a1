#pragma once
// The lines that the event settings page's three dialogs add for a
// non-player character, a treasure box and a map link. Every field is taken
// exactly as typed (GBK); only the required ones are checked, and only for
// being empty. Each line ends with CR LF, its pieces separated by one blank.
#include <string>

namespace zadkit::wizard {

// The six boxes of the event settings page, in which the dialogs append
// their lines (and the author may type).
struct EventBoxes {
  std::string create_npc;   // createnpc: CREATENPC, NPCMOVEMOD, NPCSTEP lines
  std::string npc_blocks;   // txtnpc: the characters' event blocks
  std::string create_box;   // createbox: CREATEBOX lines
  std::string box_blocks;   // txtbox: the boxes' event blocks
  std::string link_blocks;  // txtlink: the links' event blocks
  std::string gut_events;   // txtgutevent: the GUTEVENT lines of all three kinds
};

enum class DialogOutcome {
  kAdded,         // the lines were appended; the dialog closes
  kMissingField,  // a required field is empty: nothing was written, the message is shown
};

struct NpcEntries {
  std::string name;          // required: the label of its event block
  std::string operation_id;  // required: its id and event number
  std::string npc_number;    // required
  std::string position;      // required: "x y"
  std::string move_mode;
  std::string facing_step;   // "facing step"
  std::string speech;        // what the character says
  std::string set_flag;
  std::string clear_flag;
};

struct BoxEntries {
  std::string operation_id;    // required
  std::string box_number;      // required
  std::string position;        // required
  std::string opened_flag;     // required: 1 once the box was opened
  std::string set_flag;
  std::string clear_flag;
  std::string goods;           // "type number"
};

struct LinkEntries {
  std::string map_event;       // required: the event number of the block
  std::string map_parameters;  // required: LOADMAP's parameters
  std::string script_parameters;  // required: STARTCHAPTER's parameters
  bool fight_on = false;
  bool fight_off = false;
};

DialogOutcome add_npc(const NpcEntries& entries, EventBoxes& boxes);
DialogOutcome add_box(const BoxEntries& entries, EventBoxes& boxes);
DialogOutcome add_link(const LinkEntries& entries, EventBoxes& boxes);

// The message box texts for an empty required field.
std::string npc_missing_message();
std::string box_missing_message();
std::string link_missing_message();

// The three lines of the character dialog's move mode help, CR LF between them.
std::string npc_move_mode_help();

// The link dialog's help on the map event.
std::string link_map_event_help();

}  // namespace zadkit::wizard

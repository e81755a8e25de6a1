/*
 * Turns a dialog's entries into script lines and appends them to the event page's boxes. Each add
 * function first checks its required fields and returns kMissingField before any append. Otherwise
 * it writes any creation lines, a labelled event block closed by CALLBACK and an empty line, and a
 * GUTEVENT line. That line repeats the block's label, so the event number leads to the block just
 * written.
 */
#include "wizard/event_dialogs.h"

#include <initializer_list>
#include <string_view>

#include "platform/codec.h"

namespace zadkit::wizard {
namespace {

// One line: the pieces separated by one blank, then CR LF.
std::string line(std::initializer_list<std::string_view> pieces) {
  // A blank goes in only once the text is non-empty: {"A", "", "B"} gives "A  B", while an empty
  // first piece leaves no trace.
  std::string text;
  for (std::string_view piece : pieces) {
    if (!text.empty()) text += ' ';
    text += piece;
  }
  return text + "\r\n";
}

// Returns at the first empty field; an empty list gives false.
bool any_empty(std::initializer_list<const std::string*> fields) {
  for (const std::string* field : fields) {
    if (field->empty()) return true;
  }
  return false;
}

// The empty line after CALLBACK separates one block from the next in the same box.
constexpr std::string_view kBlockEnd = "CALLBACK\r\n\r\n";

}  // namespace

DialogOutcome add_npc(const NpcEntries& e, EventBoxes& boxes) {
  // All checks come before the first append, so a refused dialog leaves all six boxes as they
  // were.
  if (any_empty({&e.name, &e.operation_id, &e.npc_number, &e.position})) return DialogOutcome::kMissingField;
  boxes.create_npc += line({"CREATENPC", e.operation_id, e.npc_number, e.position});
  if (!e.move_mode.empty()) boxes.create_npc += line({"NPCMOVEMOD", e.operation_id, e.move_mode});
  if (!e.facing_step.empty()) boxes.create_npc += line({"NPCSTEP", e.operation_id, e.facing_step});

  boxes.npc_blocks += e.name + ":\r\n";
  // The name goes inside the quotes: name a and speech hi give SAY 0 "a:hi".
  if (!e.speech.empty()) boxes.npc_blocks += line({"SAY", "0", "\"" + e.name + ":" + e.speech + "\""});
  if (!e.set_flag.empty()) boxes.npc_blocks += line({"SETEVENT", e.set_flag});
  if (!e.clear_flag.empty()) boxes.npc_blocks += line({"CLREVENT", e.clear_flag});
  boxes.npc_blocks += kBlockEnd;

  // The label here is the one written at the top of the block, so the two always match.
  boxes.gut_events += line({"GUTEVENT", e.operation_id, e.name});
  return DialogOutcome::kAdded;
}

DialogOutcome add_box(const BoxEntries& e, EventBoxes& boxes) {
  if (any_empty({&e.operation_id, &e.box_number, &e.position, &e.opened_flag})) return DialogOutcome::kMissingField;
  // The labels depend on the operation id alone, so two boxes with the same id produce blocks with
  // the same labels.
  const std::string label = platform::gbk("宝") + e.operation_id;
  const std::string opened_label = platform::gbk("已开") + e.operation_id;
  boxes.create_box += line({"CREATEBOX", e.operation_id, e.box_number, e.position});

  boxes.box_blocks += label + ":\r\n";
  // The IF line names the opened flag and the label of the second block, which holds only
  // CALLBACK.
  boxes.box_blocks += line({"IF", e.opened_flag, opened_label});
  if (!e.set_flag.empty()) boxes.box_blocks += line({"SETEVENT", e.set_flag});
  if (!e.clear_flag.empty()) boxes.box_blocks += line({"CLREVENT", e.clear_flag});
  if (!e.goods.empty()) boxes.box_blocks += line({"GAINGOODS", e.goods});
  boxes.box_blocks += kBlockEnd;
  boxes.box_blocks += opened_label + ":\r\n";
  boxes.box_blocks += kBlockEnd;

  // GUTEVENT leads to the first block, not the opened one.
  boxes.gut_events += line({"GUTEVENT", e.operation_id, label});
  return DialogOutcome::kAdded;
}

DialogOutcome add_link(const LinkEntries& e, EventBoxes& boxes) {
  if (any_empty({&e.map_event, &e.map_parameters, &e.script_parameters})) return DialogOutcome::kMissingField;
  const std::string label = platform::gbk("接口") + e.map_event;
  boxes.link_blocks += label + ":\r\n";
  // The two options are independent; with both set, both lines are written in this order.
  if (e.fight_on) boxes.link_blocks += "FIGHTENABLE\r\n";
  if (e.fight_off) boxes.link_blocks += "FIGHTDISENABLE\r\n";
  // The parameters are one piece as typed, so blanks inside them pass through unchanged.
  boxes.link_blocks += line({"LOADMAP", e.map_parameters});
  boxes.link_blocks += line({"STARTCHAPTER", e.script_parameters});
  boxes.link_blocks += kBlockEnd;

  boxes.gut_events += line({"GUTEVENT", e.map_event, label});
  return DialogOutcome::kAdded;
}

std::string npc_missing_message() { return platform::gbk("错误：名字 操作号 配角号码 初始坐标 为空。"); }
std::string box_missing_message() { return platform::gbk("错误：操作号 宝箱号 坐标 打开条件 为空。"); }
std::string link_missing_message() { return platform::gbk("错误：脚本编号 地图事件 地图编号 为空。"); }

// CR LF separates the lines, with none after the last.
std::string npc_move_mode_help() {
  return platform::gbk("为 1 时随机运动") + "\r\n" + platform::gbk("为 0 时原地不动") + "\r\n" +
         platform::gbk("为 4 激活状态");
}

std::string link_map_event_help() { return platform::gbk("地图事件等于地图编辑其中设定的事件 +40"); }

}  // namespace zadkit::wizard

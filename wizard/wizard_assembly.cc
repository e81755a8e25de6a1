/*
 * Joins the script in three parts: the header holds the scene-name line, the credit line with the
 * date, each NPC's and box's creation lines, the scene part and an empty line; content holds all
 * event blocks; bottom holds the GUTEVENT lines.
 */
#include "wizard/wizard_assembly.h"

#include <string>

namespace zadkit::wizard {

void assemble_script(const EventBoxes& boxes, std::string_view scene_name, std::string_view date_text,
                     ScriptBuffers& buffers) {
  std::string header = "@" + std::string(scene_name) + "\r\n";
  header += "@Create by Talewright," + std::string(date_text) + "\r\n";
  header += boxes.create_npc + boxes.create_box + buffers.scene_part + "\r\n";
  buffers.header = std::move(header);
  buffers.content = boxes.npc_blocks + boxes.box_blocks + boxes.link_blocks;
  buffers.bottom = boxes.gut_events;
}

}  // namespace zadkit::wizard

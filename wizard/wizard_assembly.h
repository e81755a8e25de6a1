#pragma once
// The script text that the wizard builds: two header comments, the
// characters' and boxes' creation lines, the scene part and one empty line
// (the start-up part); then the event blocks of characters, boxes and links;
// then the GUTEVENT lines.
#include <string_view>

#include "wizard/event_dialogs.h"
#include "wizard/script_buffers.h"

namespace zadkit::wizard {

// Fills the header, content and bottom buffers from the event boxes, the
// scene name and the date as text (GBK); the scene part is taken from the
// buffers, where the scene settings page put it.
void assemble_script(const EventBoxes& boxes, std::string_view scene_name, std::string_view date_text,
                     ScriptBuffers& buffers);

}  // namespace zadkit::wizard

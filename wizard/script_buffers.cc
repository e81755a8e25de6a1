/*
 * Joins the script parts into the editor's text; scene_part is left out.
 */
#include "wizard/script_buffers.h"

namespace zadkit::wizard {

std::string editor_text(const ScriptBuffers& buffers) { return buffers.header + buffers.content + buffers.bottom; }

}  // namespace zadkit::wizard

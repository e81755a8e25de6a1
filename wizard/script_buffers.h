#pragma once
// What the wizard's pages share while Talewright runs: the scene settings
// and the four script buffers in which the wizard builds a new script. All
// texts are GBK bytes.
#include <string>

namespace zadkit::wizard {

// The scene settings of the first wizard page.
struct SceneSettings {
  bool has_scene_name = false;   // the field holds 1 to 10 characters
  bool show_scene_name = false;  // show the name when the scene is entered
  std::string scene_name;        // GBK; empty while the field is empty
};

// The script being built, in four parts of CR LF ended lines. Every pass
// through the wizard writes them anew; they keep their text until then.
struct ScriptBuffers {
  std::string scene_part;  // the SETSCENENAME / SHOWSCENENAME lines and CALLBACK
  std::string header;      // the header comments and the start-up part
  std::string content;     // the event blocks
  std::string bottom;      // the GUTEVENT lines
};

// The text the editor shows when the wizard leads into it: header, content
// and bottom joined with nothing between them.
std::string editor_text(const ScriptBuffers& buffers);

}  // namespace zadkit::wizard

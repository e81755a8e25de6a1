/*
 * Applies edits on the scene page to the shared SceneSettings and builds the scene part from them.
 * The name field is measured in GBK characters, and only a taken name enables the option.
 */
#include "wizard/scene_settings.h"

#include "platform/codec.h"

namespace zadkit::wizard {

size_t gbk_character_count(std::string_view gbk_text) {
  size_t count = 0;
  // 5 bytes made of two lead-byte pairs and an ASCII byte count 3.
  for (size_t i = 0; i < gbk_text.size(); i += platform::gbk_character_length(gbk_text, i)) ++count;
  return count;
}

SceneFieldControls scene_name_changed(std::string_view gbk_text, SceneSettings& settings) {
  if (gbk_text.empty()) {
    settings.has_scene_name = false;
    settings.scene_name.clear();
    // show_scene_name is left as it was; scene_part ignores it without a name.
    return {true, false};
  }
  // The limit is applied to characters, not bytes.
  if (gbk_character_count(gbk_text) > kSceneNameMaxCharacters) return {false, false};
  settings.scene_name = std::string(gbk_text);
  settings.has_scene_name = true;
  return {true, true};
}

SceneFieldControls scene_name_not_gbk(size_t characters) {
  return {characters <= kSceneNameMaxCharacters, false};
}

void show_option_clicked(bool checked, bool enabled, SceneSettings& settings) {
  settings.show_scene_name = checked && enabled;
}

std::string empty_save_path_notice() { return platform::gbk("保存路径为空"); }

std::string scene_part(const SceneSettings& settings) {
  std::string part;
  if (settings.has_scene_name) {
    part += "SETSCENENAME \"" + settings.scene_name + "\"\r\n";
    if (settings.show_scene_name) part += "SHOWSCENENAME\r\n";
  }
  // Empty settings still give "CALLBACK\r\n".
  return part + "CALLBACK\r\n";
}

}  // namespace zadkit::wizard

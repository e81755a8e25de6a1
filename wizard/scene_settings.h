#pragma once
// The rules of the scene settings page: what each change of the scene name
// field and each click of the "show the name" option do to the settings, when
// the page may go on, and the scene part it writes into the script buffers.
#include <cstddef>
#include <string>
#include <string_view>

#include "wizard/script_buffers.h"

namespace zadkit::wizard {

// The scene name counts characters, not bytes: ten Chinese characters fit.
inline constexpr size_t kSceneNameMaxCharacters = 10;

// Characters of a GBK text: a lead byte 0x81-0xFE with the byte after it is
// one character, every other byte one.
size_t gbk_character_count(std::string_view gbk_text);

// What the page enables after the scene name field changed.
struct SceneFieldControls {
  bool next_enabled = true;    // "下 一 步"
  bool option_enabled = false;  // "进入场景后自动显示场景名称"
};

// Applies a change of the scene name field (its whole GBK text): an empty
// field clears the name, 1 to 10 characters take it, 11 or more leave the
// settings as they were and block the way on.
SceneFieldControls scene_name_changed(std::string_view gbk_text, SceneSettings& settings);

// The same for a field text that GBK cannot hold, of `characters` characters:
// "下 一 步" refuses it later; until then the way on follows its length alone,
// the option is disabled and the settings keep their values.
SceneFieldControls scene_name_not_gbk(size_t characters);

// A click on the option: the name is shown only while the box is checked and enabled.
void show_option_clicked(bool checked, bool enabled, SceneSettings& settings);

// "保存路径为空", the notice when no save path was chosen.
std::string empty_save_path_notice();

// The scene part, CR LF after each line: SETSCENENAME "name" when there is a
// name, SHOWSCENENAME when it is to be shown as well, and always CALLBACK.
std::string scene_part(const SceneSettings& settings);

}  // namespace zadkit::wizard

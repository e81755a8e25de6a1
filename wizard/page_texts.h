#pragma once
// Fixed texts of Talewright's pages and its version label, as GBK bytes.
#include <string>

namespace zadkit::wizard {

inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 2;

// "Talewright Ver:", then each number with one blank in front of it (where a
// minus sign would stand): "Talewright Ver: 1. 2".
std::string version_text();

// The welcome page's note: its first line, eleven lines of one blank, its
// last line; CR LF between lines, none after the last.
std::string welcome_note();

// The note of the page that leads into the editor.
std::string editor_lead_note();

// The finish page's note, two lines.
std::string finish_note();

}  // namespace zadkit::wizard

#pragma once
// Fixed message fragments of the game-file code in their GBK form. Each
// fragment is converted once and kept: messages are built in loops over
// thousands of entries (fuzzing, damaged libraries), and a conversion opens a
// converter each time.
#include <string>
#include <string_view>

namespace zadkit::gamefile {

// The GBK form of a fixed UTF-8 text written in this source tree (a string
// literal: the text is remembered by where it lies).
const std::string& gbk_text(std::string_view utf8_literal);

}  // namespace zadkit::gamefile

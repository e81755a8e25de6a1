#pragma once
// How the console programs show outside text on a terminal (file names in
// their messages; batchrun's echoed commands, echo's text and the title):
// control characters written as visible text, so that a file name holding
// terminal sequences can neither retitle the terminal nor hide or move what
// follows. The console layer (console.h) decides where it applies.
#include <cstddef>
#include <string>
#include <string_view>

namespace zadkit::platform {

// The length in bytes of the control character that starts at `pos` of a
// UTF-8 text: 1 for a C0 control but TAB, or DEL; 2 for a C1 control
// (U+0080 to U+009F, 0xC2 and a byte 0x80 to 0x9F; 0xC2 is never a
// continuation byte, so a character starts there); 0 when none starts there.
size_t control_character_length(std::string_view utf8, size_t pos);

// A UTF-8 text with every C0 control but TAB in caret form ("^[" for ESC,
// "^G" for BEL, "^@" for NUL), DEL as "^?" and every C1 control (U+0080 to
// U+009F) by its code ("<U+009B>"). It works on whole characters, so the
// bytes 0x80 to 0x9F inside a Chinese character are never taken for C1
// controls; bytes that are not UTF-8 stay as they stand.
std::string escape_controls(std::string_view utf8);

// The same for a GBK text (a message made elsewhere that names a file): C0
// controls and DEL only, which no GBK character holds. GBK has no C1
// controls; its bytes 0x80 to 0x9F are parts of characters.
std::string escape_gbk_controls(std::string_view gbk);

// Outside text (UTF-8, as names come from the command line) in the GBK of the
// console's messages with its control characters escaped: escape_controls(),
// then the GBK form where there is one (arg_to_gbk in codec.h).
std::string escaped_for_console(std::string_view utf8);

}  // namespace zadkit::platform

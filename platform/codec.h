#pragma once
// GBK (code page 936) <-> UTF-8. The core keeps every text as GBK bytes; these
// conversions are for the boundaries only: the console, file names, windows.
#include <optional>
#include <string>
#include <string_view>

namespace zadkit::platform {

// Converts GBK bytes to UTF-8; nullopt when the bytes are not valid GBK.
std::optional<std::string> gbk_to_utf8(std::string_view gbk);

// Converts UTF-8 to GBK; nullopt when the text is not valid UTF-8 or holds a
// character that GBK cannot hold. A conversion counts only when its GBK form
// converts back to the same text, so no character is ever dropped or changed.
// This is the only conversion toward GBK for anything that goes into a file.
std::optional<std::string> utf8_to_gbk(std::string_view utf8);

// The first character of a UTF-8 text that utf8_to_gbk() cannot convert
// (U+FFFD when the text is not valid UTF-8); nullopt when the whole text
// converts. For messages that name the character.
std::optional<char32_t> first_character_outside_gbk(std::string_view utf8);

// For a message that names a file GBK cannot hold whole: the GBK form of a
// UTF-8 text with each character GBK cannot hold written as its code between
// `open` and `close` ("a<U+D55C>.txt"), so that the rest stays readable;
// nullopt when the text is no UTF-8.
std::optional<std::string> gbk_naming_characters(std::string_view utf8, std::string_view open,
                                                 std::string_view close);

// A code point as "U+1F600", for a message that names a character GBK cannot
// show (ASCII, so the same bytes in GBK).
std::string code_point_name(char32_t code);

// GBK to UTF-8 for showing a text whatever it holds: bytes that are not GBK
// become U+FFFD, so nothing is dropped silently.
std::string gbk_to_utf8_lossy(std::string_view gbk);
// A GBK text (a batch line) as UTF-8 for splitting into words: converted
// whole when it is GBK; kept as it is when it is already UTF-8 (typed by
// hand); otherwise converted character by character, the bytes that start no
// GBK character staying as they stand, so that one stray byte never leaves a
// Chinese name in GBK.
std::string gbk_to_utf8_keeping_bytes(std::string_view gbk);

bool is_valid_utf8(std::string_view text);

// The length in bytes of the GBK character that starts at `pos`: 2 for a lead
// byte (0x81 to 0xFE) with a byte after it, 1 otherwise.
std::size_t gbk_character_length(std::string_view gbk, std::size_t pos);

// The length of the longest start of `gbk` of at most `max_bytes` bytes that
// splits no character.
std::size_t gbk_prefix_length(std::string_view gbk, std::size_t max_bytes);

// The GBK form of a fixed text written in this source tree (UTF-8 source
// files). Every such literal is representable; a text that is not is a bug in
// the program and aborts it.
std::string gbk(std::string_view utf8_literal);

// A command-line argument as a format stores it: converted to GBK when it is
// valid UTF-8 that GBK can hold, otherwise its bytes taken as GBK as they stand.
std::string arg_to_gbk(std::string_view arg);

}  // namespace zadkit::platform

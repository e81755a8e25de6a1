#pragma once
// The sentences Talewright's windows show the author for the outcomes the
// session gives back (GBK).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/form.h"
#include "wizard/editor_text.h"
#include "wizard/session.h"

namespace zadkit::talewright {

// Why the editor shows an empty text: the script file could not be read.
std::string script_read_message(const std::filesystem::path& script, const wizard::TextRead& read);

// Why "完  成" stopped before its question (an outcome other than kAsk and
// kUnderWay).
std::string road_start_message(const std::filesystem::path& script, const wizard::RoadStart& start);

// A script file whose bytes are not all GBK, from `line` on: the editor
// shows U+FFFD there, and the text cannot be saved until that is mended.
std::string not_all_gbk_message(std::size_t line);

// The same for the notes file: the editor shows U+FFFD there, and the file
// is kept as it is until the notes are edited and mended.
std::string notes_not_all_gbk_message(std::size_t line, const std::filesystem::path& notes_file);

// A text that GBK cannot hold, refused: the script's or the notes' text on
// saving, or a field of a dialog or page (its line only when it has several).
std::string script_not_gbk_message(const platform::window::NotGbk& where);
std::string notes_not_gbk_message(const platform::window::NotGbk& where);
// A note.dat that the notes pad did not receive whole (too large, a failed
// read, a file that cannot be opened): the pad is never written over it.
std::string notes_not_read_whole_message(const std::filesystem::path& notes_file, const wizard::TextRead& read);
// Why the notes cannot be saved (one of the texts above), asking whether to
// quit without saving them.
std::string quit_without_notes_question(std::string_view why);
std::string field_not_gbk_message(const platform::window::NotGbk& where, bool with_line);

// Why the notes could not be written, with the notes themselves, so that
// they are not lost without the author seeing them. No file: there is no
// user data folder.
std::string notes_message(const std::optional<std::filesystem::path>& notes_file, std::string_view reason,
                          std::string_view notes);

}  // namespace zadkit::talewright

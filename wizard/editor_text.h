#pragma once
// The texts of Talewright's editor: how a script file and the notes file
// note.dat are read into the text boxes, how the notes are written back, the
// window's length caption, and the caption dialog's SHOWGUT line.
//
// Texts are GBK bytes whose lines end with CR LF, as the text boxes hold them.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zadkit::wizard {

// The largest file the editor reads into a text box. A script that compiles
// is far smaller; a bigger file is refused rather than read into memory.
inline constexpr size_t kMaxTextFileBytes = size_t{16} << 20;

inline constexpr std::string_view kNotesFileName = "note.dat";
inline constexpr std::string_view kProgramTitle = "Talewright";

// The lines of a file as a text box receives them: a line ends at CR LF or at
// a lone CR, a lone LF stays inside its line, a last line without a line end
// counts too, and every line is given back followed by CR LF. No bytes give
// an empty text.
std::string text_from_lines(std::string_view bytes);

struct TextRead {
  enum class Outcome {
    kRead,        // the whole file
    kCannotOpen,  // missing, not readable, or not a regular file; nothing read
    kReadFailed,  // reading stopped early; `text` holds the lines read before
    kTooLarge,    // over kMaxTextFileBytes; `text` holds the lines of its start
  };
  Outcome outcome = Outcome::kRead;
  std::string text;    // GBK, lines ended by CR LF
  std::string reason;  // the system's reason when not read (GBK)
};

// Reads a script or notes file by the rule of text_from_lines.
TextRead read_text_file(const std::filesystem::path& path);

// The first line (from 1; a line ends at CR LF or LF) whose bytes are not
// all GBK; nullopt when the whole text is GBK.
std::optional<std::size_t> first_line_not_gbk(std::string_view text);

// Where note.dat lives: the per-user data folder. nullopt when there is none
// (no home folder).
std::optional<std::filesystem::path> notes_path();

// The notes pad's first text, the lines of note.dat, and how it was read:
// kRead also where there is no note.dat yet (an empty pad). Any other outcome
// means note.dat holds more than the pad received (too large, a failed read,
// a file that is there but cannot be opened), so that writing the pad back
// would lose the rest of it.
TextRead load_notes(const std::optional<std::filesystem::path>& path);

// Writes the notes pad's text and one CR LF as note.dat, creating its folder
// when needed and replacing the file whole; a link at note.dat is followed. False when there is no path (no
// user data folder) or the file cannot be written; `reason` (GBK) then holds
// the system's reason, when there is one.
bool write_notes(const std::optional<std::filesystem::path>& path, std::string_view notes, std::string* reason);

// N / 1024 written exactly: "." before the decimals, no trailing zeros, no
// point when whole, "0" before the point below 1 (1536 gives "1.5", 512 "0.5").
std::string kilobytes_text(size_t bytes);

// The editor's title for a script text of `gbk_bytes` bytes:
// "Talewright---文件长度:  N 字节,  Q KB" (a blank before each number).
std::string length_caption(size_t gbk_bytes);


// The caption dialog: its explanation, its first command text, and the line
// it inserts: the command text, a double quote, the caption, a double quote.
std::string caption_explanation();
inline constexpr std::string_view kShowgutCommand = "SHOWGUT toppic botpic ";
inline constexpr std::string_view kQuote = "\"";
std::string showgut_line(std::string_view command, std::string_view caption);

}  // namespace zadkit::wizard

#pragma once
// Talewright's wizard pages and the compile road's windows: the start page
// choose, welcome and its about window, step1 (scene settings), step2 (event
// settings) with its dialogs addNPC, addbox and addlink, step3, the report
// page step5 and finish. Every page is a modeless window of the program's
// window set; each closes itself after it has shown the next one.
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

#include "platform/window/dialogs.h"
#include "wizard/talewright/artwork.h"

class QLineEdit;
class QToolButton;

namespace zadkit::platform::window {
class TextArea;
}

namespace zadkit::talewright {

class Talewright;

// Registers the pages and dialogs with the program's window set.
void add_wizard_windows(Talewright& program);

// The parts of add_wizard_windows, one per source file.
void add_scene_page(Talewright& program);
void add_event_pages(Talewright& program);
void add_report_page(Talewright& program);

// The compile road: saves the editor's text, asks whether to compile, then
// either shows the finish page or compiles, stamps, shows the report page and
// removes the intermediate files. A start while a question is open (its own,
// or the quit question) brings that question to the front and does nothing
// else.
void compile_road(Talewright& program);

// The system's short date and a 24-hour time, as GBK text.
std::string date_text();
std::string time_text();

// The GBK text of a field (a one-line text box, or a box of several lines),
// or nullopt after the author was told which character GBK cannot hold; the
// field then has the focus.
std::optional<std::string> field_gbk(Talewright& program, QLineEdit* field);
std::optional<std::string> field_gbk(Talewright& program, platform::window::TextArea* box);

// The file dialog of a script: text files, or all files; a save dialog asks
// before it replaces a file.
platform::window::FileDialogRequest script_file_request(platform::window::FileDialogKind kind);

// The frame the wizard pages share: a fixed window without a close box,
// 9525 x 6570 twips, centred, with a separator line above the button row.
// The user cannot close a page; the program can.
void setup_page(QWidget* page, std::string_view name);
// A banner across the top with the page's title and subtitle (GBK).
void add_banner(QWidget* page, std::string_view title_name, std::string_view gbk_title,
                std::string_view subtitle_name, std::string_view gbk_subtitle);
// A picture button of the bottom row: slot 0 is the right end, 1 left of it,
// and so on; slot -1 is the left end.
QToolButton* add_row_button(QWidget* page, std::string_view name, std::string_view gbk_caption, Artwork picture,
                            int slot);

}  // namespace zadkit::talewright

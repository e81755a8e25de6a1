#pragma once
// Building forms as the programs describe them: controls named as the
// programs name them (objectName), placed in twips (15 twips to a pixel, as at
// 96 DPI), and texts converted from GBK here, at the window boundary.
#include <QRect>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;
class QPushButton;
class QLabel;
class QLineEdit;
class QGroupBox;
class QComboBox;
class QCheckBox;

namespace zadkit::platform::window {

// GBK text to show; bytes that are not GBK show as U+FFFD.
QString from_gbk(std::string_view gbk);
// A text typed into a window as GBK; nullopt when GBK cannot hold it (then
// first_outside_gbk() names the character). Nothing is ever replaced.
std::optional<std::string> to_gbk(const QString& text);

// The first character of a text that GBK cannot hold, and its line (from 1;
// a line ends at CR LF, LF or CR), for a message that names them.
struct NotGbk {
  char32_t character = 0;
  int line = 1;
};
std::optional<NotGbk> first_outside_gbk(const QString& text);

// The length in bytes of a text's GBK form, for a limit in bytes: one for
// each ASCII character, two for every other (a character that GBK cannot
// hold counts as two as well).
std::size_t gbk_length(QStringView text);

// A path shown in a text box, and a text box's text taken as a path.
QString path_text(const std::filesystem::path& path);
std::filesystem::path text_path(const QString& text);

inline constexpr int kTwipsPerPixel = 15;
constexpr int twips_to_pixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
QRect twips_rect(int left, int top, int width, int height);

// Controls, each named, placed (twips, relative to its parent) and owned by
// its parent widget.
QPushButton* add_button(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips);
QLabel* add_label(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips);
QLineEdit* add_text_box(QWidget* parent, std::string_view name, std::string_view gbk_text, const QRect& twips);
QGroupBox* add_frame(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips);
// A drop-down list without typing, with no item chosen.
QComboBox* add_drop_down_list(QWidget* parent, std::string_view name, const std::vector<std::string>& gbk_items,
                              const QRect& twips);
QCheckBox* add_check_box(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips);

// The window itself: its name, caption and client size in twips.
void setup_form(QWidget* form, std::string_view name, std::string_view gbk_caption, int width_twips,
                int height_twips);
// A window that cannot be resized or maximised.
void fix_form_size(QWidget* form);
// The width a window needs for the window manager to show its whole title:
// the title in a bold face and the room for the icon and the buttons.
int title_bar_width(const QWidget* window);
void center_on_screen(QWidget* form);

// A small modeless dialog with a program's name and version and an OK
// button, created on first use as a child window of `owner` and brought to
// the front on every call. It opens centred over its owner with the keyboard
// focus on its OK button.
QWidget* show_about_window(QWidget* owner, std::string_view name, std::string_view gbk_caption,
                           std::string_view gbk_text);

}  // namespace zadkit::platform::window

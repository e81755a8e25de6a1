/*
 * Builds Qt forms laid out in twips with GBK captions, and moves text between QString and GBK.
 * place creates each control as a child of its parent, gives it an object name and a twip
 * rectangle converted to pixels. The add_ functions then set GBK-decoded text. setup_form names,
 * titles and sizes a window, fix_form_size freezes it, and show_about_window composes these to
 * build an about dialog once and reuse it by object name.
 */
#include "platform/window/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "platform/codec.h"

namespace zadkit::platform::window {
namespace {

// Object names are decoded as UTF-8, not GBK like captions, so findChild in show_about_window must
// be given the same bytes.
QString name_text(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

template <class Control>
Control* place(QWidget* parent, std::string_view name, const QRect& twips) {
  auto* control = new Control(parent);  // owned by its parent
  control->setObjectName(name_text(name));
  // Each twip coordinate is converted on its own by twips_rect.
  control->setGeometry(twips_rect(twips.x(), twips.y(), twips.width(), twips.height()));
  return control;
}

}  // namespace

QString from_gbk(std::string_view gbk) { return QString::fromStdString(platform::gbk_to_utf8_lossy(gbk)); }

std::optional<std::string> to_gbk(const QString& text) { return platform::utf8_to_gbk(text.toStdString()); }

std::optional<NotGbk> first_outside_gbk(const QString& text) {
  // Line by line, so that only the line that fails is looked at character by character.
  int line = 1;
  qsizetype start = 0;
  // The <= checks a final empty line too, so text ending in a break still counts that line, and
  // line numbers start at 1.
  while (start <= text.size()) {
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\r' && text[end] != u'\n') ++end;
    const std::string utf8 = text.mid(start, end - start).toStdString();
    if (!platform::utf8_to_gbk(utf8)) {
      // When conversion fails but no character is reported, the scan moves on to the next line.
      if (auto character = platform::first_character_outside_gbk(utf8)) return NotGbk{*character, line};
    }
    // A CR LF pair is one break, so "a\r\nb" counts as two lines, not three.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
    ++line;
  }
  return std::nullopt;
}

// Counts ASCII as one byte and every other character as two, with a surrogate pair counted once:
// "a中" is 3.
std::size_t gbk_length(QStringView text) {
  std::size_t bytes = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;  // one character
    bytes += c.unicode() < 0x80 ? 1 : 2;
  }
  return bytes;
}

QString path_text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }
std::filesystem::path text_path(const QString& text) { return std::filesystem::path(text.toStdString()); }

QRect twips_rect(int left, int top, int width, int height) {
  return QRect(twips_to_pixels(left), twips_to_pixels(top), twips_to_pixels(width), twips_to_pixels(height));
}

QPushButton* add_button(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips) {
  auto* button = place<QPushButton>(parent, name, twips);
  button->setText(from_gbk(gbk_caption));
  return button;
}

QLabel* add_label(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips) {
  auto* label = place<QLabel>(parent, name, twips);
  label->setText(from_gbk(gbk_caption));
  return label;
}

QLineEdit* add_text_box(QWidget* parent, std::string_view name, std::string_view gbk_text, const QRect& twips) {
  auto* box = place<QLineEdit>(parent, name, twips);
  box->setText(from_gbk(gbk_text));
  return box;
}

QGroupBox* add_frame(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips) {
  auto* frame = place<QGroupBox>(parent, name, twips);
  frame->setTitle(from_gbk(gbk_caption));
  return frame;
}

QComboBox* add_drop_down_list(QWidget* parent, std::string_view name, const std::vector<std::string>& gbk_items,
                              const QRect& twips) {
  auto* list = place<QComboBox>(parent, name, twips);
  // Not editable, so only the listed items can be chosen, and index -1 leaves none selected even
  // when items exist.
  list->setEditable(false);
  for (const auto& item : gbk_items) list->addItem(from_gbk(item));
  list->setCurrentIndex(-1);
  return list;
}

QCheckBox* add_check_box(QWidget* parent, std::string_view name, std::string_view gbk_caption, const QRect& twips) {
  auto* box = place<QCheckBox>(parent, name, twips);
  box->setText(from_gbk(gbk_caption));
  return box;
}

void setup_form(QWidget* form, std::string_view name, std::string_view gbk_caption, int width_twips,
                int height_twips) {
  form->setObjectName(name_text(name));
  form->setWindowTitle(from_gbk(gbk_caption));
  form->resize(twips_to_pixels(width_twips), twips_to_pixels(height_twips));
}

// Freezes whatever size the form has now, so it must come after the form is sized and its controls
// are placed.
void fix_form_size(QWidget* form) {
  form->setFixedSize(form->size());
  form->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

// The window manager draws the title in a face of its own, often larger than
// the program's, beside its icon and up to three buttons: room is kept for
// both.
int title_bar_width(const QWidget* window) {
  constexpr int kTitleBarRoom = 120;
  QFont title_font = window->font();
  title_font.setBold(true);
  // The bold title advance is enlarged by a quarter, then 120 pixels are added: a 200-pixel title
  // needs 370.
  return QFontMetrics(title_font).horizontalAdvance(window->windowTitle()) * 5 / 4 + kTitleBarRoom;
}

void center_on_screen(QWidget* form) {
  // A form may not report a screen yet, so the primary screen is used, and with neither the
  // position is left alone.
  QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect area = screen->availableGeometry();
  // Subtracting half the size puts the form's centre on the area's centre: a 400 by 300 form on an
  // area centred at (959, 519) moves to (759, 369).
  form->move(area.center() - QPoint(form->width() / 2, form->height() / 2));
}

QWidget* show_about_window(QWidget* owner, std::string_view name, std::string_view gbk_caption,
                           std::string_view gbk_text) {
  // Only direct QDialog children with this object name are reused, so repeated calls with one
  // owner show the same dialog. With no owner a new one is built every time.
  QWidget* about = owner ? owner->findChild<QDialog*>(name_text(name), Qt::FindDirectChildrenOnly) : nullptr;
  if (!about) {
    // A modeless dialog: the platform centres it over its owner each time it
    // opens, and Enter or Escape closes it.
    auto* dialog = new QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                          Qt::WindowCloseButtonHint);  // owned by `owner`
    // The button below spans 1500 to 2700 twips, centred at 2100, half of the 4200-twip width.
    setup_form(dialog, name, gbk_caption, 4200, 1500);
    auto* text = add_label(dialog, "Label1", gbk_text, QRect(240, 240, 3720, 495));
    text->setAlignment(Qt::AlignCenter);
    auto* ok = add_button(dialog, "Command1", platform::gbk("确定"), QRect(1500, 900, 1200, 375));
    // As the default button, Enter clicks it, and accept then hides the dialog without deleting
    // it, so a later call can find it again.
    ok->setDefault(true);
    ok->setFocus();
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    fix_form_size(dialog);
    about = dialog;
  }
  // Raising and activating bring a reused dialog forward when it is already open behind other
  // windows.
  about->show();
  about->raise();
  about->activateWindow();
  return about;
}

}  // namespace zadkit::platform::window

/*
 * Builds the SHOWGUT dialog. It holds a one-line command box filled with wizard::kShowgutCommand,
 * a multi-line caption area, and OK and Cancel picture buttons. On OK, confirm() reads both fields
 * through field_gbk, joins them with wizard::showgut_line, inserts the result at the editor's
 * caret, and closes the dialog through the program's window list under kCaptionWindow. Cancel
 * closes it through that same list.
 */
#include "wizard/talewright/caption_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/look.h"
#include "platform/window/picture.h"
#include "platform/window/text_area.h"
#include "wizard/editor_text.h"
#include "wizard/talewright/artwork.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/talewright.h"
#include "wizard/talewright/wizard_pages.h"

namespace zadkit::talewright {

CaptionDialog::CaptionDialog(Talewright& program) : program_(program) {
  platform::window::setup_form(this, "formadd", platform::gbk("Talewright--添加:SHOWGUT"), 2970, 2640);
  // Only the width grows, to the title bar's width, so the whole title shows; the height stays as
  // setup_form set it.
  resize(std::max(width(), platform::window::title_bar_width(this)), height());  // the whole title shows
  platform::window::set_colours(this, std::nullopt, kEditorBackground);
  platform::window::set_window_shape(
      this, {.border = platform::window::Border::kFixed, .minimize_box = false, .maximize_box = false});
  platform::window::center_on_screen(this);

  QLabel* explanation =
      platform::window::add_label(this, "Label1", wizard::caption_explanation(), QRect(120, 120, 3135, 495));
  explanation->setWordWrap(true);
  platform::window::set_colours(explanation, kBlue);
  command_ = platform::window::add_text_box(this, "Text2", wizard::kShowgutCommand, QRect(120, 600, 2655, 270));
  platform::window::set_colours(command_, kBlue, QColor(Qt::white));
  caption_ = platform::window::add_text_area(this, "Text1", "", QRect(360, 960, 2175, 855),
                                             platform::window::ScrollBars::kVertical);
  platform::window::set_colours(caption_, kBlue, QColor(Qt::white));
  auto* ok =
      platform::window::add_picture_button(this, "Command1", "OK", artwork(Artwork::kOk), QRect(360, 1920, 855, 615));
  auto* cancel = platform::window::add_picture_button(this, "Command2", "Cancel", artwork(Artwork::kCancel),
                                                      QRect(1680, 1920, 855, 615));
  for (QToolButton* button : {ok, cancel}) platform::window::set_colours(button, std::nullopt, QColor(Qt::white));
  platform::window::add_label(this, "Label2", wizard::kQuote, QRect(0, 2040, 255, 135))->hide();

  // Tab moves from the caption to the command, then OK, then Cancel. The focus proxy sends the
  // dialog's focus to the caption area.
  QWidget::setTabOrder(caption_, command_);
  QWidget::setTabOrder(command_, ok);
  QWidget::setTabOrder(ok, cancel);
  setFocusProxy(caption_);
  caption_->setFocus();

  connect(ok, &QToolButton::clicked, this, [this] { confirm(); });
  connect(cancel, &QToolButton::clicked, this, [this] { program_.windows().close(kCaptionWindow); });
}

// Each early return leaves the dialog open with its texts as typed. This happens when the editor
// is closed or when a field cannot be taken as GBK.
void CaptionDialog::confirm() {
  EditorWindow* editor = program_.editor();
  if (!editor) return;
  // The command is checked before the caption, so a refused command stops the caption from being
  // read at all.
  std::optional<std::string> command = field_gbk(program_, command_);
  if (!command) return;
  std::optional<std::string> caption = field_gbk(program_, caption_);
  if (!caption) return;
  std::string line = wizard::showgut_line(*command, *caption);
  // The line goes in before any selection, which stays behind it. With "a:\r\n" and the selection
  // 2 to 4, the CR LF ends up after the inserted line.
  editor->script_box()->insert_at_caret_gbk(line, platform::window::TextArea::Insertion::kBeforeSelection);
  program_.windows().close(kCaptionWindow);
}

}  // namespace zadkit::talewright

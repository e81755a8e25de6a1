#include "wizard/talewright/editor_window.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include "platform/codec.h"
#include "platform/window/form.h"
#include "platform/window/look.h"
#include "platform/window/picture.h"
#include "platform/window/text_area.h"
#include "platform/window/tree_view.h"
#include "wizard/catalogue.h"
#include "wizard/talewright/artwork.h"
#include "wizard/talewright/messages.h"
#include "wizard/talewright/talewright.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using platform::window::TextArea;
using wizard::AnswerCode;
using wizard::CatalogueCategory;
using wizard::CatalogueEntry;

// The catalogue as tree nodes: each category with its entries, then the
// entries without a category.
std::vector<platform::window::TreeNode> catalogue_nodes() {
  std::vector<platform::window::TreeNode> nodes;
  for (const CatalogueCategory& category : wizard::catalogue_categories()) {
    nodes.push_back({"", category.key, category.caption});
    for (const CatalogueEntry& entry : wizard::catalogue_entries()) {
      if (entry.category == category.key) nodes.push_back({category.key, entry.key, entry.caption});
    }
  }
  for (const CatalogueEntry& entry : wizard::catalogue_entries()) {
    if (entry.category.empty()) nodes.push_back({"", entry.key, entry.caption});
  }
  return nodes;
}

}  // namespace

EditorWindow::EditorWindow(Talewright& program) : program_(program) {
  build();
  load();
}

void EditorWindow::build() {
  platform::window::setup_form(this, kEditorWindow, wizard::kProgramTitle, 9525, 6570);
  platform::window::set_colours(this, std::nullopt, kEditorBackground);
  platform::window::set_window_shape(
      this,
      {.border = platform::window::Border::kFixed, .close_box = false, .minimize_box = false, .maximize_box = false});
  platform::window::center_on_screen(this);

  script_ = platform::window::add_text_area(this, "Text1", "", QRect(2640, 0, 5895, 5415),
                                            platform::window::ScrollBars::kBoth);
  platform::window::set_colours(script_, QColor(Qt::white),
                                platform::window::system_colour(platform::window::SystemColour::kDesktop));
  notes_ = platform::window::add_text_area(this, "Text2", "", QRect(2640, 5400, 5895, 1215),
                                           platform::window::ScrollBars::kVertical);
  platform::window::set_colours(notes_, kBlue,
                                platform::window::system_colour(platform::window::SystemColour::kTooltipBack));
  exit_ = platform::window::add_picture_button(this, "Command1", gbk("退  出"), artwork(Artwork::kQuit),
                                               QRect(8640, 5640, 855, 735));
  finish_ = platform::window::add_picture_button(this, "Command4", gbk("完  成"), artwork(Artwork::kFinish),
                                                 QRect(8640, 4680, 855, 735));
  // Both reach the window's edge and wrap at the blank before a long number.
  line_ = platform::window::add_label(this, "Label1", "", QRect(8640, 1080, 885, 480));
  column_ = platform::window::add_label(this, "Label2", "", QRect(8640, 1560, 885, 495));
  for (QLabel* label : {line_, column_}) {
    platform::window::set_colours(label, kBlue);
    platform::window::set_transparent(label);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
  }
  platform::window::add_label(this, "Label3", wizard::kQuote, QRect(9000, 3000, 375, 375))->hide();
  QWidget::setTabOrder(script_, notes_);
  QWidget::setTabOrder(notes_, exit_);
  QWidget::setTabOrder(exit_, finish_);

  script_->on_change = [this] { script_changed(); };
  script_->on_key_up = [this] { refresh_status(); };
  script_->on_mouse_down = [this](Qt::MouseButton, QPoint) { refresh_status(); };
  connect(exit_, &QToolButton::clicked, this, [this] { exit_question(); });
  connect(finish_, &QToolButton::clicked, this, [this] {
    if (on_finish) on_finish();
  });
  platform::window::intercept_close(this, [this] { return close_question(); });
}

void EditorWindow::load() {
  // The labels show bare numbers until the script text first changes.
  platform::window::CaretPlace place = script_->caret_place();
  line_->setText(QString::number(place.line));
  column_->setText(QString::number(place.column));

  load_notes();

  catalogue_ = platform::window::add_tree_view(
      this, "tv1", QRect(0, 0, 2655, 6615), catalogue_nodes(),
      {.click = [this](const platform::window::TreeNodeRef& node) { node_chosen(node); },
       .keyboard_select = {},
       .enter = [this](const platform::window::TreeNodeRef& node) { node_chosen(node); }});
  QWidget::setTabOrder(catalogue_, script_);

  wizard::TextRead loaded = program_.session().editor_text();
  if (loaded.outcome != wizard::TextRead::Outcome::kRead) {
    program_.warn(this, script_read_message(program_.session().script_path(), loaded));
  }
  // An empty text leaves the box as it is: the title stays "Talewright".
  if (!loaded.text.empty()) script_->set_text_gbk(loaded.text);
  if (std::optional<std::size_t> line = wizard::first_line_not_gbk(loaded.text)) {
    program_.warn(this, not_all_gbk_message(*line));
  }
}

void EditorWindow::load_notes() {
  const std::optional<std::filesystem::path>& file = program_.session().places().notes_file;
  const wizard::TextRead notes = wizard::load_notes(file);
  if (!notes.text.empty()) notes_->set_text_gbk(notes.text);
  notes_as_written_ = notes_->text();
  // What the pad shows of a file it could not receive whole is never written
  // over the file: the rest of it would be lost.
  if (notes.outcome != wizard::TextRead::Outcome::kRead && file) {
    notes_not_read_whole_ = notes_not_read_whole_message(*file, notes);
    program_.warn(this, notes_not_read_whole_);
    return;
  }
  // Shown with U+FFFD where the bytes are not GBK; the file stays as it is
  // until the notes are edited.
  if (std::optional<std::size_t> line = wizard::first_line_not_gbk(notes.text); line && file) {
    program_.warn(this, notes_not_all_gbk_message(*line, *file));
  }
}

void EditorWindow::refresh_status() {
  platform::window::CaretPlace place = script_->caret_place();
  line_->setText(platform::window::from_gbk(gbk("行： ")) + QString::number(place.line));
  column_->setText(platform::window::from_gbk(gbk("列： ")) + QString::number(place.column));
}

void EditorWindow::refresh_length_caption() {
  setWindowTitle(platform::window::from_gbk(wizard::length_caption(script_->gbk_length())));
}

void EditorWindow::set_busy(bool busy) {
  for (QWidget* control : std::initializer_list<QWidget*>{exit_, finish_, script_, notes_, catalogue_}) {
    control->setEnabled(!busy);
  }
}

void EditorWindow::script_changed() {
  refresh_length_caption();
  refresh_status();
}

void EditorWindow::node_chosen(const platform::window::TreeNodeRef& node) {
  const CatalogueEntry* entry = wizard::find_entry(node.caption);
  if (!entry) return;  // a category
  if (entry->action == wizard::EntryAction::kCaptionDialog) {
    program_.show_caption_dialog();
    return;
  }
  std::optional<std::string> answer =
      program_.dialogs().input_box(this, {entry->caption, wizard::template_prompt(*entry), entry->syntax});
  script_->insert_at_caret_gbk(answer.value_or(""), TextArea::Insertion::kBeforeSelection);
}

bool EditorWindow::write_changed_notes(std::string* why) {
  const QString notes = notes_->text();
  if (notes == notes_as_written_) return true;
  if (!notes_not_read_whole_.empty()) {
    if (why) *why = notes_not_read_whole_;
    return false;
  }
  std::optional<std::string> gbk_notes = platform::window::to_gbk(notes);
  if (!gbk_notes) {
    if (why) {
      *why = notes_not_gbk_message(platform::window::first_outside_gbk(notes).value_or(platform::window::NotGbk{}));
    }
    return false;
  }
  program_.write_notes_file(*gbk_notes, this);
  notes_as_written_ = notes;
  return true;
}

void EditorWindow::leave_notes_unsaved() { notes_as_written_ = notes_->text(); }

void EditorWindow::carry_unsaved_notes(const QString& notes) { notes_->set_text(notes); }

void EditorWindow::exit_question() {
  if (program_.bring_open_question_forward()) return;
  QPointer<EditorWindow> self(this);
  AnswerCode answer = program_.ask(kQuitWindow);
  if (!self || answer != AnswerCode::kYes || program_.windows().ended()) return;
  program_.end_program();  // the notes are written on the way
}

bool EditorWindow::close_question() {
  // While the road compiles the request waits for the report, at which the
  // road hides the editor, text and all, for "上 一 步" to show again. (While
  // its save question is open the editor is the author's, and closing it
  // takes the question with it.) Notes GBK cannot hold stay in the pad.
  if (program_.session().compiling()) {
    write_changed_notes();
    return false;
  }
  // Before the first save, and whenever the text changed since it was
  // opened or last saved, the author is asked, unless a question is open
  // already: that one comes forward instead.
  std::optional<std::string> text = script_->text_gbk();
  if (!program_.session().script_saved() || !text || program_.session().text_changed(*text)) {
    if (program_.bring_open_question_forward()) return false;
    platform::window::Answer answer = program_.dialogs().message_box(
        this, {wizard::close_question_text(), std::string(wizard::kProgramTitle), platform::window::Icon::kQuestion,
               platform::window::Buttons::kYesNo, platform::window::Answer::kNo});
    if (answer == platform::window::Answer::kYes) {
      program_.end_program();  // unless the author goes back to notes that cannot be saved
      return false;            // the program has discarded the window already
    }
    write_changed_notes();  // refused, yet the changed notes are written
    return false;
  }
  return program_.settle_notes(this);
}

}  // namespace zadkit::talewright

#pragma once
// The editor editstep: the command catalogue tv1 on the left, the script text
// Text1 and the notes pad Text2, the caret's line and column, and the script's
// length in the title. "退  出" ends the program after the quit question; any
// other request to close the window asks "您真的要退出吗?" until the script has
// been saved, and whenever its text changed since it opened or was saved;
// during the compile road it waits for the road's page, which hides the
// window. The notes pad is read from note.dat when the window loads (with a
// notice when the file is not all GBK) and, when it changed, written back at
// every close request and before the program ends, whichever way it ends. A
// text that GBK cannot hold is never saved: the window names its first such
// character and line instead, and notes that cannot be saved never keep the
// author from quitting (the program asks whether to quit without them).
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QTreeWidget;
class QToolButton;

namespace zadkit::platform::window {
class TextArea;
struct NotGbk;
struct TreeNodeRef;
}  // namespace zadkit::platform::window

namespace zadkit::talewright {

class Talewright;

class EditorWindow : public QWidget {
 public:
  // Loads the window for the script of `program`'s session.
  explicit EditorWindow(Talewright& program);

  platform::window::TextArea* script_box() const { return script_; }
  platform::window::TextArea* notes_box() const { return notes_; }

  // What "完  成" does; nothing until the compile road is attached.
  std::function<void()> on_finish;

  // Sets the title from the script text's length in GBK bytes.
  void refresh_length_caption();

  // While the compile road works: the two buttons, both text boxes and the
  // catalogue take no input.
  void set_busy(bool busy);

  // Writes the notes pad to note.dat when it changed since it was loaded or
  // last written (a file that cannot be written is shown in a message with
  // the notes, and the notes count as written). False, and nothing written,
  // while GBK cannot hold them, or while note.dat holds more than the pad
  // received when it was loaded; `why` (GBK) then says which.
  bool write_changed_notes(std::string* why = nullptr);
  // The author chose to leave the changed notes unsaved: note.dat stays as it
  // is, and nothing asks about them again.
  void leave_notes_unsaved();
  // Shows notes that an earlier editor could not save, still to be saved.
  void carry_unsaved_notes(const QString& notes);

 private:
  void build();
  void load();
  void load_notes();
  void refresh_status();
  void script_changed();
  void node_chosen(const platform::window::TreeNodeRef& node);
  void exit_question();
  bool close_question();

  Talewright& program_;
  QTreeWidget* catalogue_ = nullptr;
  platform::window::TextArea* script_ = nullptr;
  platform::window::TextArea* notes_ = nullptr;
  QLabel* line_ = nullptr;
  QLabel* column_ = nullptr;
  QToolButton* exit_ = nullptr;
  QToolButton* finish_ = nullptr;
  QString notes_as_written_;  // the notes pad as note.dat holds it
  // Why note.dat is never written over (GBK): it holds more than the pad
  // received. Empty when the pad holds all of it.
  std::string notes_not_read_whole_;
};

}  // namespace zadkit::talewright

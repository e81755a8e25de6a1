#pragma once
// The editor editstep: the command catalogue tv1 on the left, the script text
// Text1 and the notes pad Text2, the caret's line and column, and the script's
// length in the title. "退  出" ends the program after the quit question; any
// other request to close the window asks "您真的要退出吗?" until the script has
// been saved, and whenever its text changed since it opened or was saved;
// during the compile road it waits for the road's page, which hides the
// window. The notes pad is read from note.dat when the window loads and, when
// it changed, written back at every close request and after a yes to the quit
// question. A text that GBK cannot hold is never saved: the window names its
// first such character and line instead.
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QTreeWidget;
class QToolButton;

namespace zadkit::platform::window {
class TextArea;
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

 private:
  void build();
  void load();
  void refresh_status();
  void script_changed();
  void node_chosen(const platform::window::TreeNodeRef& node);
  void exit_question();
  bool close_question();
  // Writes the notes pad to note.dat when it changed since it was loaded or
  // last written; false (and a message) when GBK cannot hold it.
  bool write_changed_notes();

  Talewright& program_;
  QTreeWidget* catalogue_ = nullptr;
  platform::window::TextArea* script_ = nullptr;
  platform::window::TextArea* notes_ = nullptr;
  QLabel* line_ = nullptr;
  QLabel* column_ = nullptr;
  QToolButton* exit_ = nullptr;
  QToolButton* finish_ = nullptr;
  QString notes_as_written_;  // the notes pad as note.dat holds it
};

}  // namespace zadkit::talewright

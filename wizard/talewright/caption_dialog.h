#pragma once
// The caption dialog formadd: builds a SHOWGUT line from its command text and
// its caption text and, on OK, inserts it at the editor's caret (a selection
// stays behind it) and closes. Cancel and the close box close it without
// inserting. With the editor closed, OK does nothing.
#include <QWidget>

class QLineEdit;

namespace zadkit::platform::window {
class TextArea;
}

namespace zadkit::talewright {

class Talewright;

class CaptionDialog : public QWidget {
 public:
  explicit CaptionDialog(Talewright& program);

 private:
  void confirm();

  Talewright& program_;
  QLineEdit* command_ = nullptr;
  platform::window::TextArea* caption_ = nullptr;
};

}  // namespace zadkit::talewright

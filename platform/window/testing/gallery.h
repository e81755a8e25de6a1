#pragma once
// A window that uses every service of the window layer once, for the gallery
// test (driven through the test helpers, then photographed) and the bench.
#include <QWidget>
#include <string>
#include <vector>

#include "platform/window/window_set.h"

class QLabel;
class QTreeWidget;

namespace zadkit::platform::window {
class ListBox;
class TextArea;
}  // namespace zadkit::platform::window

namespace zadkit::platform::window::testing {

class Gallery : public QWidget {
 public:
  Gallery();

  std::vector<std::string> log;  // what the menus, tree, timer and hook did (UTF-8)
  WindowSet windows;             // "about" and "frmerr", modeless

  TextArea* script() const { return script_; }
  ListBox* files() const { return files_; }

 private:
  void build_menus();
  void build_controls(QWidget* client);
  void refresh_caret();

  TextArea* script_ = nullptr;
  ListBox* files_ = nullptr;
  QLabel* line_ = nullptr;
  QLabel* column_ = nullptr;
  QWidget* client_ = nullptr;
};

}  // namespace zadkit::platform::window::testing

// Types into Talewright's editor on a script of `megabytes` MB (default 10)
// and prints the milliseconds per typed key: each key from its press to the
// end of the paint it causes, the caption and the caret labels refreshed.
//
// Usage: talewright_typing_bench [megabytes] [keys]
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/first_paint.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/window/qt_dialogs.h"
#include "platform/window/text_area.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/talewright.h"

namespace {

// A script of about `bytes` bytes: event blocks of the usual lines, GBK, CR LF.
std::string script_of(std::size_t bytes) {
  const std::string block = "npc1:\r\nSAY 0 \"" + zadkit::platform::gbk("张三：你好，欢迎来到村庄。") +
                            "\"\r\nSETEVENT 10\r\nCLREVENT 11\r\nCALLBACK\r\n\r\n";
  std::string script;
  script.reserve(bytes + block.size());
  while (script.size() < bytes) script += block;
  return script;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 10;
  const int keys = argc > 2 ? std::atoi(argv[2]) : 200;

  QTemporaryDir folder;
  const std::filesystem::path script = std::filesystem::path(folder.path().toStdString()) / "1-1.txt";
  std::string error;
  if (!zadkit::platform::write_file_atomically(script, script_of(static_cast<std::size_t>(megabytes * 1e6)),
                                               zadkit::platform::TargetName::kNamedByUser, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  zadkit::talewright::set_up_application(app);
  zadkit::platform::window::QtDialogs dialogs;
  zadkit::wizard::Places places;
  places.notes_file = script.parent_path() / "note.dat";
  zadkit::talewright::Talewright program(dialogs, places);
  program.start(script);
  zadkit::talewright::EditorWindow* editor = program.editor();
  zadkit::bench::wait_for_first_paint(editor);

  // The caret in the middle of the script, as an author working there.
  zadkit::platform::window::TextArea* box = editor->script_box();
  box->setFocus();
  QTextCursor middle = box->textCursor();
  middle.setPosition(box->document()->characterCount() / 2);
  box->setTextCursor(middle);
  QCoreApplication::processEvents();

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (int i = 0; i < keys; ++i) {
    const bool enter = i % 10 == 9;
    QKeyEvent press(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_A, Qt::NoModifier, enter ? "\r" : "a");
    QKeyEvent release(QEvent::KeyRelease, enter ? Qt::Key_Return : Qt::Key_A, Qt::NoModifier, enter ? "\r" : "a");
    QApplication::sendEvent(box, &press);
    QApplication::sendEvent(box, &release);
    QCoreApplication::processEvents();  // the paint the key causes
  }
  const std::chrono::duration<double, std::milli> spent = Clock::now() - start;
  std::printf("%.3f\n", spent.count() / keys);
  return 0;
}

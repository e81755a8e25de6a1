#include "platform/window/testing/window_testing.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include "platform/window/text_area.h"

namespace zadkit::window::testing {
namespace {

template <class Control>
Control* require(QWidget* form, std::string_view name) {
  auto* control = find<Control>(form, name);
  if (!control) ADD_FAILURE() << "no control named " << name;
  return control;
}

}  // namespace

QString qname(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

void click(QWidget* form, std::string_view button) {
  if (auto* control = require<QAbstractButton>(form, button)) QTest::mouseClick(control, Qt::LeftButton);
}

void type_text(QWidget* form, std::string_view box, const QString& text) {
  QWidget* control = find<QPlainTextEdit>(form, box);
  if (!control) control = require<QLineEdit>(form, box);
  if (!control) return;
  control->setFocus(Qt::OtherFocusReason);  // keys reach the control that has the focus
  // One key press per character; characters without a key of their own
  // (Chinese ones) arrive as the text of a key event, as an input method sends them.
  for (QChar c : text) {
    if (c == u'\n') {
      QTest::keyClick(control, Qt::Key_Return);
    } else if (c.unicode() < 0x80) {
      QTest::keyClick(control, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

void clear_text(QWidget* form, std::string_view box) {
  if (auto* lines = find<QPlainTextEdit>(form, box)) {
    lines->clear();
    return;
  }
  if (auto* control = require<QLineEdit>(form, box)) control->clear();
}

void choose_item(QWidget* form, std::string_view list, int index) {
  if (auto* combo = find<QComboBox>(form, list)) {
    combo->setCurrentIndex(index);
  } else if (auto* items = require<QListWidget>(form, list)) {
    items->setCurrentRow(index);
  }
}

void trigger_menu(QWidget* form, std::string_view menu) {
  auto* action = form->findChild<QAction*>(qname(menu));
  if (!action) {
    ADD_FAILURE() << "no menu entry named " << menu;
    return;
  }
  action->trigger();
}

QString text_of(QWidget* form, std::string_view control) {
  if (auto* box = find<QLineEdit>(form, control)) return box->text();
  if (auto* lines = find<TextArea>(form, control)) return lines->text();
  if (auto* lines = find<QPlainTextEdit>(form, control)) return lines->toPlainText();
  if (auto* label = find<QLabel>(form, control)) return label->text();
  if (auto* button = find<QAbstractButton>(form, control)) return button->text();
  if (auto* combo = find<QComboBox>(form, control)) return combo->currentText();
  ADD_FAILURE() << "no control with a text named " << control;
  return {};
}

std::filesystem::path grab_window(QWidget* window, std::string_view name) {
  std::filesystem::path folder = ZADKIT_SCREENSHOT_DIR;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  auto file = folder / (std::string(name) + ".png");
  if (!window->grab().save(QString::fromStdString(file.string()), "PNG")) {
    ADD_FAILURE() << "cannot write " << file;
    return {};
  }
  return file;
}

}  // namespace zadkit::window::testing

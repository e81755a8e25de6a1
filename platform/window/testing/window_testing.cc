/*
 * Basic test helpers: they look up controls by UTF-8 object name, click, type, clear, choose
 * items, trigger named actions, read texts, save a window grab as a PNG, and judge what a user
 * sees. Drivers try the control types a name may belong to in a fixed order; where they end in
 * require, a miss records a gtest failure. The checks return an AssertionResult whose message says
 * why, so they fit in EXPECT_TRUE. The focus checks first wait up to a second for the window to
 * become active.
 */
#include "platform/window/testing/window_testing.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>

#include "platform/window/text_area.h"

namespace zadkit::platform::window::testing {
namespace {

// A window manager activates a new window a moment after it is shown.
void wait_until_active(QWidget* window) {
  // The result is dropped: each caller checks activeWindow itself and reports a window that never
  // became active.
  [[maybe_unused]] bool active = QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 1000);
}

}  // namespace

// The explicit size is passed, so a view that does not end in a null character is read correctly.
QString qname(std::string_view name) { return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())); }

void click(QWidget* form, std::string_view button) {
  if (auto* control = require<QAbstractButton>(form, button)) QTest::mouseClick(control, Qt::LeftButton);
}

void type_text(QWidget* form, std::string_view box, const QString& text) {
  // A multi-line box is tried first without a failure; only when the QLineEdit lookup also misses
  // is a failure recorded.
  QWidget* control = find<QPlainTextEdit>(form, box);
  if (!control) control = require<QLineEdit>(form, box);
  if (!control) return;
  control->setFocus(Qt::OtherFocusReason);  // keys reach the control that has the focus
  // One key press per character; characters without a key of their own
  // (Chinese ones) arrive as the text of a key event, as an input method sends them.
  for (QChar c : text) {
    // For example "a\né" gives a key click for a, a Return, and a text-only event for é, since é
    // is not below 0x80.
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
  // TextArea derives from QPlainTextEdit, so it is cleared here too; any other name must be a
  // QLineEdit.
  if (auto* lines = find<QPlainTextEdit>(form, box)) {
    lines->clear();
    return;
  }
  if (auto* control = require<QLineEdit>(form, box)) control->clear();
}

void choose_item(QWidget* form, std::string_view list, int index) {
  // The index is passed on unchecked; the combo box takes it as its current index, the list widget
  // as its current row.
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
  // TextArea is tried before QPlainTextEdit so its text(), with CR LF and lone LF line ends
  // restored, is used; a TextArea would also match the QPlainTextEdit lookup.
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
  // A failure to create the folder is ignored here and shows up when the save fails.
  std::filesystem::create_directories(folder, error);
  auto file = folder / (std::string(name) + ".png");
  // grab() renders the widget itself, without the window frame.
  if (!window->grab().save(QString::fromStdString(file.string()), "PNG")) {
    ADD_FAILURE() << "cannot write " << file;
    return {};
  }
  return file;
}

::testing::AssertionResult shows_caption(QWidget* window, std::string_view caption) {
  if (!window->isVisible()) return ::testing::AssertionFailure() << "the window is not shown";
  // The platform appends the application display name, when one was set,
  // to every caption that does not end with it already.
  QString shown = window->windowTitle();
  // With display name "Tool" and title "Open", shown becomes "Open — Tool"; a title that already
  // ends in "Tool" is left as it is. A display name equal to the application name is treated as
  // not set.
  QString display_name = QGuiApplication::applicationDisplayName();
  if (display_name != QCoreApplication::applicationName() && !shown.endsWith(display_name)) {
    shown += QString::fromUtf8(" \u2014 ") + display_name;
  }
  if (shown != qname(caption)) {
    return ::testing::AssertionFailure() << "the caption is \"" << shown.toStdString() << "\", not \"" << caption
                                         << "\"";
  }
  // A title bar also holds an icon, a close button and margins; a window
  // narrower than its title in a bold face and that room shows it cut short.
  QFont title_font = window->font();
  title_font.setBold(true);
  // A bold title 300 pixels wide, for example, needs a window at least 380 pixels wide.
  int needed = QFontMetrics(title_font).horizontalAdvance(shown) + 80;
  if (window->width() < needed) {
    return ::testing::AssertionFailure() << "the window is " << window->width() << " pixels wide, too narrow for its "
                                         << "caption (" << needed << ")";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult lies_over_owner(QWidget* window) {
  // The owner is the top-level window holding the parent, so a dialog whose parent is a child
  // control is still compared with the main window.
  QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
  if (!owner) return ::testing::AssertionFailure() << "the window has no owner";
  if (!window->isVisible() || !owner->isVisible()) return ::testing::AssertionFailure() << "not both are shown";
  QRect area = owner->frameGeometry();
  // Frame geometries are used, so title bars count; only the centre must lie inside, and the
  // window may stick out past its owner.
  QPoint centre = window->frameGeometry().center();
  if (!area.contains(centre)) {
    return ::testing::AssertionFailure() << "its centre (" << centre.x() << ", " << centre.y()
                                         << ") lies outside its owner at (" << area.x() << ", " << area.y() << ") size "
                                         << area.width() << " x " << area.height();
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult modal_dialog_has_focus(QWidget* dialog) {
  wait_until_active(dialog);
  // The dialog must be the active modal widget, not a window under another modal one; then both
  // the active window and the focus widget's window must be the dialog.
  if (QApplication::activeModalWidget() != dialog) return ::testing::AssertionFailure() << "it is not the modal window";
  QWidget* focus = QApplication::focusWidget();
  if (QApplication::activeWindow() != dialog || !focus || focus->window() != dialog) {
    return ::testing::AssertionFailure() << "the keyboard focus is not in it";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult focus_is_on(QWidget* window, std::string_view control) {
  wait_until_active(window);
  QWidget* focus = QApplication::focusWidget();
  if (QApplication::activeWindow() != window) return ::testing::AssertionFailure() << "it is not the active window";
  // find gives null for a missing name, so a wrong name is reported as the focus being elsewhere.
  if (!focus || focus != find(window, control)) {
    return ::testing::AssertionFailure() << "the focus is on " << (focus ? focus->objectName().toStdString() : "nothing")
                                         << ", not on " << control;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace zadkit::platform::window::testing

#pragma once
// Driving windows in tests: finding controls by name, clicking, typing,
// choosing list items and menu entries, and grabbing a window to a PNG under
// the build folder (<build>/screenshots/<name>.png) for a look after the tests.
#include <gtest/gtest.h>

#include <QString>
#include <QWidget>
#include <filesystem>
#include <string>
#include <string_view>

namespace zadkit::platform::window::testing {

QString qname(std::string_view name);

// The control named `name` inside `form` (at any depth), or null.
template <class Control = QWidget>
Control* find(QWidget* form, std::string_view name) {
  return form->findChild<Control*>(qname(name));
}

// The same, recording a test failure when the control is missing.
template <class Control = QWidget>
Control* require(QWidget* form, std::string_view name) {
  auto* control = find<Control>(form, name);
  if (!control) ADD_FAILURE() << "no control named " << name;
  return control;
}

// Each of these records a test failure when the control is missing.
void click(QWidget* form, std::string_view button);             // a left click on a button
void type_text(QWidget* form, std::string_view box, const QString& text);  // key presses into a text box
// (one-line or multi-line; "\n" presses Enter in a multi-line one)
void clear_text(QWidget* form, std::string_view box);
void choose_item(QWidget* form, std::string_view list, int index);  // a drop-down or list item
void trigger_menu(QWidget* form, std::string_view menu);            // a menu entry (QAction by name)
QString text_of(QWidget* form, std::string_view control);           // a text box's, label's or button's text

// Grabs the window's client area to <build>/screenshots/<name>.png and
// returns the file's path (empty when it could not be written).
std::filesystem::path grab_window(QWidget* window, std::string_view name);

// How a person sees a shown window; each explains a failure in its message.
// The caption the window manager gets is exactly `caption` (UTF-8): nothing
// appended to it.
::testing::AssertionResult shows_caption(QWidget* window, std::string_view caption);
// The window's centre lies inside its owner (the window of its parent
// widget), as for a dialog placed over the window that opened it.
::testing::AssertionResult lies_over_owner(QWidget* window);
// `dialog` is the modal window of the application, it is the active window
// and the keyboard focus is on one of its controls.
::testing::AssertionResult modal_dialog_has_focus(QWidget* dialog);
// The same without modality: the active window holds the keyboard focus on
// `control` (a modeless window such as an about window).
::testing::AssertionResult focus_is_on(QWidget* window, std::string_view control);

}  // namespace zadkit::platform::window::testing

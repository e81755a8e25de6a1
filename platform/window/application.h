#pragma once
// Start-up of a window program: Qt's Chinese translation (so that standard
// buttons read 是/否/确定/取消), a font that shows Chinese, and the program's
// title for message boxes without a title of their own.
#include <QString>
#include <string_view>

class QApplication;
class QCoreApplication;

namespace zadkit::platform::window {

// Loads Qt's zh_CN translation into the application; false when it is not
// installed (the buttons then read in English).
bool load_chinese_translation(QCoreApplication& app);

// Prepares a program's QApplication; `gbk_title` is its title. Window
// captions stay exactly as the program sets them: the title is not made
// Qt's application display name, which the platform would append to every
// caption.
void start_application(QApplication& app, std::string_view gbk_title);

// The title given to start_application(), for dialogs without a title of
// their own; empty before it.
QString program_title();

}  // namespace zadkit::platform::window

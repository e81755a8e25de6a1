#pragma once
// Start-up of a window program: Qt's Chinese translation (so that standard
// buttons read 是/否/确定/取消), the application's style, one helper thread
// for Qt's painter, a font that shows Chinese, and the program's title for
// message boxes without a title of their own.
#include <QProxyStyle>
#include <QString>
#include <string_view>

class QApplication;
class QCoreApplication;

namespace zadkit::platform::window {

// Loads Qt's zh_CN translation into the application; false when it is not
// installed (the buttons then read in English).
bool load_chinese_translation(QCoreApplication& app);

// The style of the application: the platform's own (or `base`), but for the
// icon of a menu bar's overflow button. Every menu bar asks for that icon
// when it is made and shows it only when its menus do not fit the bar;
// reading its picture at start would load every image format plugin of the
// system, so it is read when it is first shown.
class ApplicationStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

// Prepares a program's QApplication with the style above and the global
// thread pool of Qt down to one thread; `gbk_title` is its title. Window
// captions stay exactly as the program sets them: the title is not made
// Qt's application display name, which the platform would append to every
// caption.
void start_application(QApplication& app, std::string_view gbk_title);

// The title given to start_application(), for dialogs without a title of
// their own; empty before it.
QString program_title();

}  // namespace zadkit::platform::window

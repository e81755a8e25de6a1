#include "platform/window/application.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStyleOption>
#include <QThreadPool>
#include <QTranslator>

#include "platform/window/form.h"
#include "platform/window/picture.h"

namespace zadkit::platform::window {
namespace {

QString& title_of_program() {
  static QString title;
  return title;
}

}  // namespace

bool load_chinese_translation(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  auto* translator = new QTranslator(&app);  // owned by the application
  if (!translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  return true;
}

void start_application(QApplication& app, std::string_view gbk_title) {
  load_chinese_translation(app);
  QApplication::setStyle(new ApplicationStyle);  // owned by the application
  // The programs work on one thread. Qt's painter splits a large fill that
  // is not a plain colour (a gradient, a picture, an outline) into parts for
  // the global thread pool, one thread a core, and waits for them; at a
  // window's first paint that starts a thread for every core, and each such
  // fill waits until the scheduler runs them, which on a busy machine costs
  // more than the fill. One helper (the fewest Qt keeps) serves the painter.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  title_of_program() = from_gbk(gbk_title);
  // The programs were laid out for a 9-point Song face; these faces have the
  // same metrics class and hold every Chinese character the programs show.
  QFont font;
  font.setFamilies({"SimSun", "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
  font.setPointSize(9);
  // These faces carry no hints for their sizes here, and unhinted text needs
  // no glyph loaded to measure it: its advances are the face's own, so a
  // window lays out its texts without rendering every glyph twice.
  font.setHintingPreference(QFont::PreferNoHinting);
  QApplication::setFont(font);
}

QString program_title() { return title_of_program(); }

QIcon ApplicationStyle::standardIcon(StandardPixmap which, const QStyleOption* option, const QWidget* widget) const {
  if (which != SP_ToolBarHorizontalExtensionButton) return QProxyStyle::standardIcon(which, option, widget);
  const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
  return deferred_icon([style = QPointer<QStyle>(baseStyle()), which, direction] {
    QStyleOption made_for;
    made_for.direction = direction;
    QStyle* from = style ? style.data() : QApplication::style();  // the base style goes with this one
    return from->standardIcon(which, &made_for);
  });
}

}  // namespace zadkit::platform::window

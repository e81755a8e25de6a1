// The window layer's the application: Chinese standard buttons, and the
// style that reads the menu bar's overflow icon only when it is shown.
#include "platform/window/application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyleFactory>
#include <QPainter>
#include <QThreadPool>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <string>

namespace zadkit::platform::window {
namespace {

TEST(Translation, StandardButtonsSpeakChinese) {
  QMessageBox box(QMessageBox::Question, "Titlesmith", QString::fromUtf8("文件已存在,是否覆盖?"),
                  QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().contains(QString::fromUtf8("是")));
  EXPECT_TRUE(box.button(QMessageBox::No)->text().contains(QString::fromUtf8("否")));
  QMessageBox ok(QMessageBox::Information, "x", "y", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_TRUE(ok.button(QMessageBox::Ok)->text().contains(QString::fromUtf8("确定")));
  EXPECT_TRUE(ok.button(QMessageBox::Cancel)->text().contains(QString::fromUtf8("取消")));
}

// The threads of Qt's global pool in this process, by the name Qt gives them.
int pooled_threads() {
  int pooled = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string name;
    std::getline(std::ifstream(task.path() / "comm"), name);
    if (name == "Thread (pooled)") ++pooled;
  }
  return pooled;
}

TEST(Application, PaintsWithOneHelperThreadAtMost) {
  EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);
  // A see-through colour over 600 rows: Qt's painter splits such a fill
  // into parts for the pool, one thread a part.
  QImage image(300, 600, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter(&image).fillRect(image.rect(), QColor(0, 0, 255, 128));
  EXPECT_LE(pooled_threads(), 1);
  EXPECT_EQ(image.pixel(150, 300), qRgb(127, 127, 255));  // it was painted
}

// The platform's style, counting the icons of the overflow button it makes.
class CountingStyle : public QProxyStyle {
 public:
  CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override {
    if (which == SP_ToolBarHorizontalExtensionButton) ++made;
    return QProxyStyle::standardIcon(which, option, widget);
  }
  mutable int made = 0;
};

QImage overflow_picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

TEST(ApplicationStyle, ReadsTheOverflowIconWhenFirstShownThenGivesTheBaseStylesIcon) {
  auto* base = new CountingStyle;  // owned by the style over it
  ApplicationStyle style(base);
  const QIcon icon = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(base->made, 0);
  const QImage shown = overflow_picture(icon);
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(base->made, 1);
  EXPECT_EQ(shown, overflow_picture(base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
  EXPECT_EQ(icon.availableSizes(), base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).availableSizes());
  // Every other icon comes from the base style as it is asked for.
  EXPECT_EQ(overflow_picture(style.standardIcon(QStyle::SP_ArrowRight)),
            overflow_picture(base->standardIcon(QStyle::SP_ArrowRight)));
}

TEST(ApplicationStyle, IsTheStyleOfEveryMenuBarAfterStartUp) {
  // As a program starts (a test may have given the application a skin since).
  start_application(*static_cast<QApplication*>(QCoreApplication::instance()), "zadkit");
  ASSERT_NE(dynamic_cast<ApplicationStyle*>(QApplication::style()), nullptr);
  QWidget window;
  auto* bar = new QMenuBar(&window);  // owned by the window
  bar->addMenu(QString::fromUtf8("文件"));
  auto* overflow = bar->findChild<QToolButton*>();
  ASSERT_NE(overflow, nullptr);
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  EXPECT_EQ(overflow_picture(overflow->icon()),
            overflow_picture(fusion->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton)));
}

}  // namespace
}  // namespace zadkit::platform::window

// The window layer's the application: Chinese standard buttons.
#include "platform/window/application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <QMessageBox>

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

}  // namespace
}  // namespace zadkit::platform::window

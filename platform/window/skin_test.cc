// The window layer's the skin.
#include "platform/window/skin.h"

#include <gtest/gtest.h>

#include <QStyle>

#include <QApplication>

namespace zadkit::platform::window {
namespace {

TEST(Skin, AttachesOneStyleToEveryWindow) {
  EXPECT_EQ(SkinH_SetAero(1), 0);  // nothing attached yet
  EXPECT_EQ(SkinH_Attach(), 1);
  EXPECT_EQ(SkinH_SetAero(1), 1);
  EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
  EXPECT_EQ(SkinH_SetAero(0), 1);
}

}  // namespace
}  // namespace zadkit::platform::window

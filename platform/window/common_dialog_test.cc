// The window layer's the common file dialogs.
#include "platform/window/common_dialog.h"

#include <gtest/gtest.h>

#include "platform/window/scripted_dialogs.h"

namespace zadkit::platform::window {
namespace {

// The cancelled save keeps "raz.bda", and the request it showed still carried that name as its
// preset. The accepted open then replaces the name, and the filter set once reaches the second
// request unchanged.
TEST(CommonDialog, ACancelledDialogKeepsTheNameItHeldBefore) {
  ScriptedDialogs dialogs;
  CommonDialog dialog;
  dialog.filter = "txt|*.txt";
  dialog.file_name = "raz.bda";
  dialogs.cancel();
  EXPECT_FALSE(dialog.show_save(dialogs, nullptr));
  EXPECT_EQ(dialog.file_name, "raz.bda");
  dialogs.choose_file("/work/1-1.txt");
  EXPECT_TRUE(dialog.show_open(dialogs, nullptr));
  EXPECT_EQ(dialog.file_name, "/work/1-1.txt");
  ASSERT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(dialogs.shown()[0].kind, DialogKind::kSaveFile);
  EXPECT_EQ(dialogs.shown()[0].file.file_name, "raz.bda");
  EXPECT_EQ(dialogs.shown()[1].file.filter, "txt|*.txt");
}

}  // namespace
}  // namespace zadkit::platform::window

// The window layer's the scripted dialogs that tests answer through.
#include "platform/window/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace zadkit::platform::window {
namespace {

// The replies are queued in the order the dialogs come. The first box, with only OK, takes none of
// them.
TEST(ScriptedDialogs, RecordsWhatWasShownAndAnswersFromTheQueue) {
  ScriptedDialogs dialogs;
  dialogs.answer(Answer::kNo);
  dialogs.choose_file("/x/a.gam");
  dialogs.type_input("LOADMAP 1 2");
  dialogs.cancel();

  EXPECT_EQ(dialogs.message(nullptr, "done"), Answer::kOk);  // an OK box takes no reply
  // ask_yes_no takes the queued kNo and returns false; its box is recorded with buttons kYesNo.
  EXPECT_FALSE(dialogs.ask_yes_no(nullptr, "sure?", "T", Icon::kQuestion));
  // Only the kind and the filter of this request are checked below.
  auto file = dialogs.file_dialog(nullptr, {FileDialogKind::kOpen, "", "gam|*.gam", 1, {}, {}, {}, false, false});
  EXPECT_TRUE(file.accepted);
  EXPECT_EQ(file.files, std::vector<std::filesystem::path>{"/x/a.gam"});
  EXPECT_EQ(dialogs.input_box(nullptr, {"t", "p", "d"}), "LOADMAP 1 2");
  // The queued cancel makes browse_for_folder return nullopt.
  EXPECT_FALSE(dialogs.browse_for_folder(nullptr, "where"));

  // Five dialogs, counting the OK box that took no reply.
  ASSERT_EQ(dialogs.shown().size(), 5u);
  EXPECT_EQ(dialogs.shown()[1].title, "T");
  EXPECT_EQ(dialogs.shown()[1].icon, Icon::kQuestion);
  EXPECT_EQ(dialogs.shown()[1].buttons, Buttons::kYesNo);
  EXPECT_EQ(dialogs.shown()[2].kind, DialogKind::kOpenFile);
  EXPECT_EQ(dialogs.shown()[2].file.filter, "gam|*.gam");
  EXPECT_EQ(dialogs.shown()[3].default_text, "d");
  EXPECT_EQ(dialogs.shown()[4].kind, DialogKind::kFolder);
  // Both message boxes appear, the plain one and the question; the input prompt is left out.
  EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{"done", "sure?"}));
  EXPECT_TRUE(dialogs.errors().empty());
  EXPECT_EQ(dialogs.pending(), 0u);
}

TEST(ScriptedDialogs, NotesADialogWithoutAFittingReply) {
  ScriptedDialogs dialogs;
  // With an empty queue the Yes/No box answers kNo, and the first error is noted.
  EXPECT_EQ(dialogs.message_box(nullptr, {"q", "", Icon::kNone, Buttons::kYesNo, std::nullopt}), Answer::kNo);
  dialogs.answer(Answer::kOk);  // no button of a Yes/No box
  // kOk is taken but is no button of a Yes/No box: a second error, and kNo again.
  EXPECT_EQ(dialogs.message_box(nullptr, {"q", "", Icon::kNone, Buttons::kYesNo, std::nullopt}), Answer::kNo);
  dialogs.answer(Answer::kYes);  // an answer where a file dialog comes
  // The kYes answer does not fit a file dialog and stays queued: a third error, one reply pending.
  EXPECT_FALSE(dialogs.file_dialog(nullptr, {}).accepted);
  EXPECT_EQ(dialogs.errors().size(), 3u);
  EXPECT_EQ(dialogs.pending(), 1u);

  ScriptedDialogs captioned;
  MessageBoxRequest two_captions{"q", "", Icon::kNone, Buttons::kYesNoCancel, std::nullopt};
  // The captions are recorded as given even when their count is wrong, and the box still answers
  // from the queue.
  two_captions.captions = {"save", "cancel"};  // a caption short
  captioned.answer(Answer::kCancel);
  EXPECT_EQ(captioned.message_box(nullptr, two_captions), Answer::kCancel);
  EXPECT_EQ(captioned.shown().back().captions, (std::vector<std::string>{"save", "cancel"}));
  EXPECT_EQ(captioned.errors().size(), 1u);
}

}  // namespace
}  // namespace zadkit::platform::window

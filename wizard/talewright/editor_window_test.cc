#include "wizard/talewright/editor_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "platform/window/look.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/text_area.h"
#include "wizard/talewright/program_testing.h"
#include "wizard/talewright/talewright.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using platform::window::DialogKind;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::write_file;
namespace wt = platform::window::testing;

using testing::u;

class EditorTest : public testing::ProgramTest {
 protected:
  EditorWindow* open(std::string_view script_bytes) {
    write_file(dir / "1-1.txt", script_bytes);
    program.session().open_script(dir / "1-1.txt");
    return program.open_editor();
  }
  platform::window::TextArea* script() { return program.editor()->script_box(); }
  std::string notes_file() { return read_file(dir / "data" / "note.dat"); }
  // Saves the editor's text as "完  成" does, the question answered "否".
  void save_as_the_road_does() {
    program.session().places().private_folder = dir.path();
    ASSERT_EQ(program.session().start_road(script()->text_gbk().value()).outcome, wizard::RoadStart::Outcome::kAsk);
    program.session().decline_road();
  }
};

TEST_F(EditorTest, LoadsTheScriptAndTheNotesAndFollowsTheCaret) {
  write_file(dir / "data" / "note.dat", "todo\r\n");
  EditorWindow* editor = open("a:\r\nCALLBACK");
  EXPECT_EQ(script()->text_gbk(), "a:\r\nCALLBACK\r\n");
  EXPECT_EQ(editor->notes_box()->text_gbk(), "todo\r\n");
  EXPECT_EQ(editor->windowTitle(), u("Talewright---文件长度:  14 字节,  0.013671875 KB"));
  EXPECT_EQ(wt::text_of(editor, "Label1"), u("行： 1"));
  EXPECT_EQ(wt::text_of(editor, "Label2"), u("列： 1"));
  EXPECT_EQ(editor->size(), QSize(635, 438));
  EXPECT_EQ(platform::window::window_shape(editor).close_box, false);

  wt::type_text(editor, "Text1", u("ab你"));
  EXPECT_EQ(wt::text_of(editor, "Label2"), u("列： 4"));  // a Chinese character counts once
  EXPECT_EQ(editor->windowTitle(), u("Talewright---文件长度:  18 字节,  0.017578125 KB"));
  script()->select(8, 8);  // after the C of CALLBACK
  wt::mouse_down(editor, "Text1", script()->cursorRect().center());
  EXPECT_EQ(wt::text_of(editor, "Label1"), u("行： 2"));
  EXPECT_EQ(wt::text_of(editor, "Label2"), u("列： 2"));

  // Tab order: the catalogue, the script, the notes, then the two buttons.
  QWidget* focus = wt::find<QWidget>(editor, "tv1");
  std::vector<QString> order;
  for (int i = 0; i < 5; ++i, focus = focus->nextInFocusChain()) {
    while (focus->focusPolicy() == Qt::NoFocus || !focus->isVisibleTo(editor)) focus = focus->nextInFocusChain();
    order.push_back(focus->objectName());
  }
  EXPECT_EQ(order, (std::vector<QString>{"tv1", "Text1", "Text2", "Command1", "Command4"}));
}

TEST_F(EditorTest, EmptyOrUnreadableScriptsLeaveTheTitleAndBareNumbers) {
  EditorWindow* editor = open("");
  EXPECT_EQ(editor->windowTitle(), "Talewright");
  EXPECT_EQ(wt::text_of(editor, "Label1"), "1");
  EXPECT_EQ(wt::text_of(editor, "Label2"), "1");

  program.windows().discard(kEditorWindow);
  program.session().open_script(dir / "missing.txt");
  editor = program.open_editor();
  EXPECT_EQ(script()->text_gbk(), "");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0].substr(0, 18), hex("CE DE B7 A8 B6 C1 C8 A1 BD C5 B1 BE CE C4 BC FE 3A 20"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.txt"));
}

// A label shows its whole text: in one line, or wrapped within its height.
::testing::AssertionResult shows_whole_text(QLabel* label) {
  const int needed =
      label->wordWrap() ? label->heightForWidth(label->width()) : label->fontMetrics().horizontalAdvance(label->text());
  const int room = label->wordWrap() ? label->height() : label->width();
  if (needed <= room) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << label->text().toStdString() << " needs " << needed << " px, has " << room;
}

TEST_F(EditorTest, CaretLabelsShowLargeNumbersWhole) {
  std::string lines;
  for (int i = 0; i < 150000; ++i) lines += "CALLBACK\r\n";
  EditorWindow* editor = open(lines);
  for (int line : {1500, 150000}) {
    script()->select((line - 1) * 10 + 8, (line - 1) * 10 + 8);
    wt::mouse_down(editor, "Text1", script()->cursorRect().center());
    EXPECT_EQ(wt::text_of(editor, "Label1"), u("行： ") + QString::number(line));
    EXPECT_TRUE(shows_whole_text(wt::find<QLabel>(editor, "Label1")));
    EXPECT_TRUE(shows_whole_text(wt::find<QLabel>(editor, "Label2")));
  }
  wt::grab_window(editor, "talewright_editor_line_150000");
}

TEST_F(EditorTest, AScriptWithLfLineEndsShowsItsLinesAndKeepsItsBytes) {
  program.session().places().private_folder = dir.path();
  answer_with(kSaveWindow, "Command2");  // should a question come where none is expected
  EditorWindow* editor = open("a:\nGOTO a\n");
  EXPECT_EQ(script()->document()->blockCount(), 4);  // a:, GOTO a, the line the last LF ends, the last line
  script()->select(4, 4);                            // after "a:" LF "G"
  wt::mouse_down(editor, "Text1", script()->cursorRect().center());
  EXPECT_EQ(wt::text_of(editor, "Label1"), u("行： 2"));
  EXPECT_EQ(wt::text_of(editor, "Label2"), u("列： 2"));
  wt::grab_window(editor, "talewright_editor_lf_lines");
  wt::click(editor, "Command4");
  // Loaded with CR LF after its last line, saved with one more: the LFs stay.
  EXPECT_EQ(read_file(dir / "1-1.txt"), "a:\nGOTO a\n\r\n\r\n");
}

TEST_F(EditorTest, WizardTextIsJoinedFromTheBuffers) {
  wizard::Session& session = program.session();
  session.open_script(dir / "1-1.txt");  // a file opened earlier in the run
  session.new_script();
  session.begin_scene_settings();
  session.choose_save_path(dir / "2-1.txt");
  ASSERT_TRUE(session.leave_scene_settings());
  session.leave_events({"", "a:\r\n", "", "", "", "GUTEVENT 1 a\r\n"}, "D");
  program.open_editor();
  EXPECT_EQ(script()->text_gbk(), "@\r\n@Create by Talewright,D\r\nCALLBACK\r\n\r\na:\r\nGUTEVENT 1 a\r\n");
}

TEST_F(EditorTest, ACommandNodeAsksWithItsTemplateAndInsertsAtTheCaret) {
  EditorWindow* editor = open("a:\r\nCALLBACK\r\n");
  struct Case {
    int selection_start, selection_end;
    const char* answer;  // nullptr: Cancel
    const char* result;
    int caret;  // after the answer; where it was after a Cancel
  } cases[] = {
      {4, 4, "LOADMAP 1 2 10 12", "a:\r\nLOADMAP 1 2 10 12CALLBACK\r\n", 21},
      {0, 0, "X", "Xa:\r\nCALLBACK\r\n", 1},
      {14, 14, "X", "a:\r\nCALLBACK\r\nX", 15},
      {4, 12, "X", "a:\r\nXCALLBACK\r\n", 5},  // the selection stays behind the answer
      {4, 4, nullptr, "a:\r\nCALLBACK\r\n", 4},
  };
  for (const auto& c : cases) {
    script()->set_text_gbk("a:\r\nCALLBACK\r\n");
    script()->select(c.selection_start, c.selection_end);
    dialogs.clear_shown();
    if (c.answer) {
      dialogs.type_input(c.answer);
    } else {
      dialogs.cancel();
    }
    wt::click_tree_node(editor, "tv1", u("载入地图"));
    EXPECT_EQ(script()->text_gbk(), c.result);
    EXPECT_EQ(script()->selection_end(), c.caret);
    EXPECT_EQ(script()->selection_start(), c.caret);
  }
  ASSERT_EQ(dialogs.shown().size(), 1u);
  const platform::window::ShownDialog& box = dialogs.shown()[0];
  EXPECT_EQ(box.kind, DialogKind::kInputBox);
  EXPECT_EQ(box.title, gbk("载入地图"));
  EXPECT_EQ(box.text, gbk("载入地图   (在参数上双击鼠标左键可选定参数)\r\nLOADMAP m n x y\r\n载入号码n,类型m的地图，初始位置（x，y）"));
  EXPECT_EQ(box.default_text, "LOADMAP m n x y");

  // A category shows nothing; Enter on an entry does what a click does; moving
  // the selection with the keys inserts nothing.
  dialogs.clear_shown();
  wt::click_tree_node(editor, "tv1", u("游戏角色"));
  wt::press_key(editor, "tv1", Qt::Key_Right);  // opens the category
  wt::press_key(editor, "tv1", Qt::Key_Down);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(wt::selected_tree_caption(editor, "tv1"), u("创建主角"));
  script()->select(0, 0);
  dialogs.type_input("CREATEACTOR 1 2 3\r\n");
  wt::press_key(editor, "tv1", Qt::Key_Return);
  EXPECT_EQ(script()->text_gbk(), "CREATEACTOR 1 2 3\r\na:\r\nCALLBACK\r\n");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].default_text, "CREATEACTOR actor x y");
  wt::grab_window(editor, "talewright_editor");
}

TEST_F(EditorTest, QuitQuestionEndsTheProgramOnlyAfterYes) {
  write_file(dir / "data" / "note.dat", "a\r\n");
  open("GOTO a\r\n");
  answer_with(kQuitWindow, "Command2");
  wt::click(program.editor(), "Command1");
  EXPECT_FALSE(ended);
  EXPECT_EQ(notes_file(), "a\r\n");
  EXPECT_EQ(program.windows().find(kQuitWindow), nullptr);

  answer_with(kQuitWindow, "Command1");
  wt::type_text(program.editor(), "Text2", "b");
  wt::click(program.editor(), "Command1");
  EXPECT_TRUE(ended);
  EXPECT_EQ(notes_file(), "ba\r\n\r\n");  // the pad and one CR LF
  EXPECT_EQ(read_file(dir / "1-1.txt"), "GOTO a\r\n");
}

TEST_F(EditorTest, CloseRequestAsksUntilTheScriptIsSaved) {
  open("GOTO a\r\n");
  wt::type_text(program.editor(), "Text2", "n");
  dialogs.answer(platform::window::Answer::kNo);
  program.editor()->close();
  ASSERT_NE(program.editor(), nullptr);  // refused
  EXPECT_EQ(notes_file(), "n\r\n");      // yet the changed notes were written
  const platform::window::ShownDialog& question = dialogs.shown().back();
  EXPECT_EQ(question.text, hex("C4 FA D5 E6 B5 C4 D2 AA CD CB B3 F6 C2 F0 3F"));  // 您真的要退出吗?
  EXPECT_EQ(question.title, "Talewright");
  EXPECT_EQ(question.icon, platform::window::Icon::kQuestion);
  EXPECT_EQ(question.buttons, platform::window::Buttons::kYesNo);
  EXPECT_EQ(question.default_button, platform::window::Answer::kNo);

  dialogs.answer(platform::window::Answer::kYes);
  program.editor()->close();
  EXPECT_TRUE(ended);
  EXPECT_EQ(notes_file(), "n\r\n");  // unchanged since they were written
}

// 此脚本文件中有不是GBK编码的内容，第一处在第 N 行。改正之前无法保存。
std::string not_all_gbk_notice(int line) {
  return hex("B4 CB BD C5 B1 BE CE C4 BC FE D6 D0 D3 D0 B2 BB CA C7 47 42 4B B1 E0 C2 EB B5 C4 C4 DA C8 DD A3 AC B5 DA"
             "D2 BB B4 A6 D4 DA B5 DA") +
         " " + std::to_string(line) + hex("20 D0 D0 A1 A3 B8 C4 D5 FD D6 AE C7 B0 CE DE B7 A8 B1 A3 B4 E6 A1 A3");
}

// 脚本第 N 行有GBK编码无法表示的字符 U+XXXX，无法保存。 (笔记 in place of 脚本 for the notes)
std::string refused_save(const std::string& what, int line, const std::string& code_point) {
  return what + hex("B5 DA") + " " + std::to_string(line) +
         hex("20 D0 D0 D3 D0 47 42 4B B1 E0 C2 EB CE DE B7 A8 B1 ED CA BE B5 C4 D7 D6 B7 FB 20") + code_point +
         hex("A3 AC CE DE B7 A8 B1 A3 B4 E6 A1 A3");
}
const std::string kScriptWord = hex("BD C5 B1 BE");  // 脚本
const std::string kNotesWord = hex("B1 CA BC C7");   // 笔记

TEST_F(EditorTest, AScriptThatIsNotAllGbkOpensWithANoticeAndIsNotSavedChanged) {
  program.session().places().private_folder = dir.path();
  answer_with(kSaveWindow, "Command2");  // should a question come where none is expected
  // 1-1.txt copied as UTF-8: its second line "@说明：" is no GBK.
  const std::string utf8 = "a:\r\n@\xE8\xAF\xB4\xE6\x98\x8E\xEF\xBC\x9A\r\nCALLBACK\r\n";
  EditorWindow* editor = open(utf8);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_BYTES_EQ(not_all_gbk_notice(2), dialogs.messages()[0]);
  wt::click(editor, "Command4");
  ASSERT_EQ(dialogs.messages().size(), 2u);
  EXPECT_BYTES_EQ(refused_save(kScriptWord, 2, "U+FFFD"), dialogs.messages()[1]);
  EXPECT_BYTES_EQ(utf8, read_file(dir / "1-1.txt"));
  EXPECT_FALSE(program.session().script_saved());
  EXPECT_EQ(clock.rests(), 0);  // no question
}

TEST_F(EditorTest, TypedCharactersGbkCannotHoldAreNeverSaved) {
  program.session().places().private_folder = dir.path();
  answer_with(kSaveWindow, "Command2");  // should a question come where none is expected
  struct Case {
    const char* typed;
    const char* code_point;
  } cases[] = {{"😀", "U+1F600"}, {"한", "U+D55C"}, {"€", "U+20AC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_point);
    program.windows().discard(kEditorWindow);
    dialogs.clear_shown();
    EditorWindow* editor = open("a:\r\nSAY 1 \r\nCALLBACK\r\n");
    script()->select(10, 10);  // after "SAY 1 "
    script()->insertPlainText(u(c.typed));
    wt::click(editor, "Command4");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_BYTES_EQ(refused_save(kScriptWord, 2, c.code_point), dialogs.messages()[0]);
    EXPECT_EQ(read_file(dir / "1-1.txt"), "a:\r\nSAY 1 \r\nCALLBACK\r\n");
    EXPECT_FALSE(program.session().script_saved());
  }

  // The caption dialog takes no such character into the script either.
  dialogs.clear_shown();
  EditorWindow* editor = program.editor();
  script()->set_text_gbk("a:\r\n");
  wt::click_tree_node(editor, "tv1", u("显示字幕"));
  QWidget* dialog = program.windows().find(kCaptionWindow);
  wt::find<platform::window::TextArea>(dialog, "Text1")->set_text(u("好😀"));
  wt::click(dialog, "Command1");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  // 输入的文字第 1 行有GBK编码无法表示的字符 U+1F600，请改正。
  EXPECT_BYTES_EQ(hex("CA E4 C8 EB B5 C4 CE C4 D7 D6 B5 DA 20 31 20 D0 D0 D3 D0 47 42 4B B1 E0 C2 EB CE DE B7 A8 B1 ED"
                      "CA BE B5 C4 D7 D6 B7 FB 20") +
                      "U+1F600" + hex("A3 AC C7 EB B8 C4 D5 FD A1 A3"),
                  dialogs.messages()[0]);
  EXPECT_EQ(script()->text_gbk(), "a:\r\n");
  EXPECT_EQ(program.windows().find(kCaptionWindow), dialog);
}

// 笔记文件中有不是GBK编码的内容，第一处在第 N 行。改正之前无法保存。 and the file on a line of its own
std::string notes_not_all_gbk_notice(int line, const std::filesystem::path& file) {
  return hex("B1 CA BC C7 CE C4 BC FE D6 D0 D3 D0 B2 BB CA C7 47 42 4B B1 E0 C2 EB B5 C4 C4 DA C8 DD A3 AC B5 DA D2 BB"
             "B4 A6 D4 DA B5 DA") +
         " " + std::to_string(line) + hex("20 D0 D0 A1 A3 B8 C4 D5 FD D6 AE C7 B0 CE DE B7 A8 B1 A3 B4 E6 A1 A3") +
         "\r\n" + file.string();
}
// The refusal, then 要不保存笔记就退出吗?
std::string quit_without_notes(int line, const std::string& code_point) {
  return refused_save(kNotesWord, line, code_point) + "\r\n" +
         hex("D2 AA B2 BB B1 A3 B4 E6 B1 CA BC C7 BE CD CD CB B3 F6 C2 F0 3F");
}

TEST_F(EditorTest, NotesThatAreNotGbkOpenWithANoticeAndAreWrittenOnlyOnceMended) {
  const std::string utf8_notes = "todo\r\n\xE8\xAF\xB4\xE6\x98\x8E\xEF\xBC\x9A\r\n";  // 说明： in UTF-8
  write_file(dir / "data" / "note.dat", utf8_notes);
  EditorWindow* editor = open("GOTO a\r\n");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_BYTES_EQ(notes_not_all_gbk_notice(2, dir / "data" / "note.dat"), dialogs.messages()[0]);
  dialogs.answer(platform::window::Answer::kNo);
  editor->close();  // a close request, refused: the notes did not change
  EXPECT_BYTES_EQ(utf8_notes, notes_file());
  dialogs.clear_shown();

  // Changed, they cannot be saved: quitting asks, and 否 goes back to the notes.
  wt::type_text(editor, "Text2", "x");
  answer_with(kQuitWindow, "Command1");
  dialogs.answer(platform::window::Answer::kNo);
  wt::click(editor, "Command1");
  EXPECT_FALSE(ended);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  const platform::window::ShownDialog& question = dialogs.shown()[0];
  EXPECT_BYTES_EQ(quit_without_notes(2, "U+FFFD"), question.text);
  EXPECT_EQ(question.buttons, platform::window::Buttons::kYesNo);
  EXPECT_EQ(question.default_button, platform::window::Answer::kNo);
  EXPECT_TRUE(wt::focus_is_on(editor, "Text2"));
  EXPECT_BYTES_EQ(utf8_notes, notes_file());

  // Mended, they are written.
  editor->notes_box()->set_text(u("todo\r\n说明："));
  wt::click(editor, "Command1");
  EXPECT_TRUE(ended);
  EXPECT_BYTES_EQ("todo\r\n" + hex("CB B5 C3 F7 A3 BA") + "\r\n", notes_file());
}

// However the author leaves, notes GBK cannot hold never keep them in: 是
// ends the program and leaves the notes file as it was.
TEST_F(EditorTest, NotesGbkCannotHoldAskBeforeTheyAreLeftBehind) {
  struct Case {
    const char* name;
    std::string file;  // note.dat
    const char* typed;
    int line;
    const char* code_point;
    bool close_box;  // else "退  出"
  } cases[] = {
      {"UTF-8 notes edited, 退  出", "a\r\n\xE2\x82\xAC\r\n", "x", 2, "U+FFFD", false},
      {"UTF-8 notes edited, the close box", "\xE2\x82\xAC\r\n", "x", 1, "U+FFFD", true},
      {"an emoji typed, 退  出", "a\r\n", "\xF0\x9F\x98\x80", 1, "U+1F600", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Talewright run(dialogs, program.session().places());
    bool run_ended = false;
    run.windows().set_exit_handler([&](int) { run_ended = true; });
    write_file(dir / "data" / "note.dat", c.file);
    write_file(dir / "1-1.txt", "GOTO a\r\n");
    run.start(dir / "1-1.txt");
    dialogs.clear_shown();
    run.editor()->notes_box()->insertPlainText(u(c.typed));  // at the start
    if (c.close_box) {
      dialogs.answer(platform::window::Answer::kYes);  // 您真的要退出吗?
      dialogs.answer(platform::window::Answer::kYes);  // without the notes
      wt::close_by_user(run.editor());
    } else {
      clock.during_rest = [&] {
        if (QWidget* quit = run.windows().find(kQuitWindow)) wt::click(quit, "Command1");
      };
      dialogs.answer(platform::window::Answer::kYes);
      wt::click(run.editor(), "Command1");
    }
    EXPECT_TRUE(run_ended);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_BYTES_EQ(quit_without_notes(c.line, c.code_point), dialogs.shown().back().text);
    EXPECT_BYTES_EQ(c.file, notes_file());
    clock.during_rest = nullptr;
  }
}

// A note.dat that the pad cannot receive whole (too large, not a regular
// file) opens with a notice and is never written over with what the pad
// shows: quitting after an edit asks, and 是 leaves the file as it was.
TEST_F(EditorTest, NotesNotReadWholeAreNeverWrittenOverTheFile) {
  const std::filesystem::path file = dir / "data" / "note.dat";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string notice;  // GBK
  } cases[] = {
      {"too large",
       [&] { write_file(file, std::string(wizard::kMaxTextFileBytes + 3, 'a') + "\r\n"); },
       // 笔记文件太大，只读入了开头部分，不会用它覆盖笔记文件: <file>
       hex("B1 CA BC C7 CE C4 BC FE CC AB B4 F3 A3 AC D6 BB B6 C1 C8 EB C1 CB BF AA CD B7 B2 BF B7 D6 A3 AC B2 BB BB"
           "E1 D3 C3 CB FC B8 B2 B8 C7 B1 CA BC C7 CE C4 BC FE 3A 20") +
           file.string()},
      {"a FIFO",
       [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
       // 笔记文件没有完整读入，不会用它覆盖笔记文件: <file>, then (不是普通文件)
       hex("B1 CA BC C7 CE C4 BC FE C3 BB D3 D0 CD EA D5 FB B6 C1 C8 EB A3 AC B2 BB BB E1 D3 C3 CB FC B8 B2 B8 C7 B1"
           "CA BC C7 CE C4 BC FE 3A 20") +
           file.string() + "\r\n(" + hex("B2 BB CA C7 C6 D5 CD A8 CE C4 BC FE") + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    c.make();
    struct stat before {};
    ASSERT_EQ(lstat(file.c_str(), &before), 0);
    Talewright run(dialogs, program.session().places());
    bool run_ended = false;
    run.windows().set_exit_handler([&](int) { run_ended = true; });
    write_file(dir / "1-1.txt", "GOTO a\r\n");
    dialogs.clear_shown();
    run.start(dir / "1-1.txt");
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_BYTES_EQ(c.notice, dialogs.messages()[0]);
    run.editor()->notes_box()->insertPlainText("x");
    clock.during_rest = [&] {
      if (QWidget* quit = run.windows().find(kQuitWindow)) wt::click(quit, "Command1");
    };
    dialogs.answer(platform::window::Answer::kYes);  // quit without the notes
    wt::click(run.editor(), "Command1");
    clock.during_rest = nullptr;
    EXPECT_TRUE(run_ended);
    EXPECT_BYTES_EQ(c.notice + "\r\n" + hex("D2 AA B2 BB B1 A3 B4 E6 B1 CA BC C7 BE CD CD CB B3 F6 C2 F0 3F"),
                    dialogs.shown().back().text);
    struct stat after {};
    ASSERT_EQ(lstat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  }
}

// A note.dat that the author made a link (to a copy kept in step elsewhere)
// stays a link: the notes go where it leads.
TEST_F(EditorTest, ANotesFileThatIsALinkIsWrittenWhereItLeads) {
  std::filesystem::create_directory(dir / "synced");
  write_file(dir / "synced" / "notes.txt", "a\r\n");
  std::filesystem::create_symlink(dir / "synced" / "notes.txt", dir / "data" / "note.dat");
  EditorWindow* editor = open("GOTO a\r\n");
  EXPECT_EQ(editor->notes_box()->text_gbk(), "a\r\n");
  wt::type_text(editor, "Text2", "b");
  answer_with(kQuitWindow, "Command1");
  wt::click(editor, "Command1");
  EXPECT_TRUE(ended);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "data" / "note.dat"));
  EXPECT_EQ(read_file(dir / "synced" / "notes.txt"), "ba\r\n\r\n");
}

TEST_F(EditorTest, OnceSavedACloseAsksNothingAndTheLastCloseEndsTheProgram) {
  open("GOTO a\r\n");
  save_as_the_road_does();
  dialogs.clear_shown();
  program.editor()->close();
  EXPECT_EQ(program.editor(), nullptr);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(ended);
  QCoreApplication::processEvents();
  EXPECT_TRUE(ended);
}

TEST_F(EditorTest, EditsAfterASaveAreAskedAbout) {
  EditorWindow* editor = open("GOTO a\r\n");
  save_as_the_road_does();
  wt::type_text(editor, "Text1", "x");
  dialogs.answer(platform::window::Answer::kNo);
  editor->close();
  EXPECT_EQ(program.editor(), editor);  // asked, and refused
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(dialogs.messages()[0], hex("C4 FA D5 E6 B5 C4 D2 AA CD CB B3 F6 C2 F0 3F"));  // 您真的要退出吗?

  // Saved again, or typed back to what was saved: nothing to lose, nothing asked.
  save_as_the_road_does();
  dialogs.clear_shown();
  wt::type_text(editor, "Text1", "y");
  wt::press_key(editor, "Text1", Qt::Key_Backspace);
  editor->close();
  EXPECT_EQ(program.editor(), nullptr);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(EditorTest, NotesThatCannotBeWrittenAreShownBeforeTheEnd) {
  write_file(dir / "blocked", "a file where the folder should be");
  program.session().places().notes_file = dir / "blocked" / "note.dat";
  EditorWindow* editor = open("GOTO a\r\n");
  wt::type_text(editor, "Text2", "keep me");
  answer_with(kQuitWindow, "Command1");
  wt::click(editor, "Command1");
  EXPECT_TRUE(ended);
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_NE(dialogs.messages()[0].find("keep me"), std::string::npos);
}

TEST_F(EditorTest, CaptionDialogInsertsTheShowgutLine) {
  EditorWindow* editor = open("a:\r\n");
  script()->select(2, 4);
  wt::click_tree_node(editor, "tv1", u("显示字幕"));
  QWidget* dialog = program.windows().find(kCaptionWindow);
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), u("Talewright--添加:SHOWGUT"));
  EXPECT_EQ(wt::text_of(dialog, "Text2"), "SHOWGUT toppic botpic ");
  // Its whole title shows, and its fields stand out from its background.
  EXPECT_GE(dialog->width(), platform::window::title_bar_width(dialog));
  for (const char* field : {"Text1", "Text2"}) {
    EXPECT_NE(wt::find<QWidget>(dialog, field)->palette().color(QPalette::Base),
              dialog->palette().color(QPalette::Window))
        << field;
  }
  wt::type_text(dialog, "Text1", u("你好"));
  wt::grab_window(dialog, "talewright_caption");

  // Opened again while open: the typed texts stay.
  wt::click_tree_node(editor, "tv1", u("显示字幕"));
  EXPECT_EQ(program.windows().find(kCaptionWindow), dialog);
  wt::clear_text(dialog, "Text2");
  wt::type_text(dialog, "Text2", "SHOWGUT 3 4 ");
  wt::click(dialog, "Command1");
  EXPECT_EQ(script()->text_gbk(), "a:SHOWGUT 3 4 \"" + hex("C4 E3 BA C3") + "\"\r\n");  // 你好
  EXPECT_EQ(program.windows().find(kCaptionWindow), nullptr);

  // A new opening starts from the first texts; Cancel inserts nothing.
  wt::click_tree_node(editor, "tv1", u("显示字幕"));
  dialog = program.windows().find(kCaptionWindow);
  EXPECT_EQ(wt::text_of(dialog, "Text1"), "");
  wt::click(dialog, "Command2");
  EXPECT_EQ(program.windows().find(kCaptionWindow), nullptr);

  // With the editor gone, OK does nothing.
  wt::click_tree_node(editor, "tv1", u("显示字幕"));
  dialog = program.windows().find(kCaptionWindow);
  program.windows().discard(kEditorWindow);
  wt::click(dialog, "Command1");
  EXPECT_EQ(program.windows().find(kCaptionWindow), dialog);
}

}  // namespace
}  // namespace zadkit::talewright

// Talewright's pages headless: the start page, whole wizard passes, the
// compile road with the real test, stamphead and interpreter, and the report.
#include "wizard/talewright/wizard_pages.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <filesystem>
#include <functional>

#include "platform/paths.h"
#include "platform/testing/testing.h"
#include "platform/window/form.h"
#include "platform/window/scripted_dialogs.h"
#include "platform/window/testing/control_testing.h"
#include "platform/window/testing/window_testing.h"
#include "platform/window/text_area.h"
#include "wizard/talewright/editor_window.h"
#include "wizard/talewright/program_testing.h"
#include "wizard/talewright/talewright.h"

namespace zadkit::talewright {
namespace {
namespace fs = std::filesystem;
namespace wt = platform::window::testing;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;
using zadkit::testing::write_file;

using testing::u;

// Each constant is built from hex bytes, so it holds GBK bytes whatever encoding this source file
// is saved in; the expected scripts and reports below are compared byte for byte.
const std::string kVillage = hex("B4 E5 D7 AF");  // 村庄
const std::string kBao = hex("B1 A6");            // 宝
const std::string kOpened = hex("D2 D1 BF AA");   // 已开
const std::string kLink = hex("BD D3 BF DA");     // 接口
const std::string kDone = hex("B1 E0 D2 EB C8 AB B2 BF CD EA B3 C9 21");  // 编译全部完成!
const std::string kStamped = hex("CD EA B3 C9 C9 E8 D6 C3 A3 A1");       // 完成设置！

// The fixture runs the real compile road: the toolkit folder is the folder of the built test
// program, the interpreter is batchrun, and the private folder is a fresh temporary folder, so the
// road's working folder can be found and checked empty afterwards.
class PagesTest : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    wizard::Places& places = program.session().places();
    places.toolkit_folder = zadkit::testing::program_path("test").parent_path();
    places.interpreter = zadkit::testing::program_path("batchrun");
    // root is declared after SetUp uses it but is a member, so it already exists here; every road
    // folder is made inside it.
    places.private_folder = root.path();
  }

  // EXPECT rather than ASSERT: a missing page is reported with its name, and the test goes on with
  // a null pointer.
  QWidget* page(std::string_view name) {
    QWidget* window = shown(name);
    EXPECT_TRUE(window) << name;
    return window;
  }
  // Pages close themselves with deferred deletion; delivering those events destroys them now, so
  // cleanup tied to a window (such as removing the road's folder) has happened before the next
  // check.
  void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // From the start page through welcome to the scene settings page.
  QWidget* to_scene_page() {
    // On the start page Command1 begins a new script through the welcome page; Command2 opens an
    // existing one.
    wt::click(program.windows().show(kChooseWindow), "Command1");
    wt::click(page(kWelcomeWindow), "cmdnext");
    return page(kSceneWindow);
  }
  // On to the event settings page, the script to be 1-1.txt.
  QWidget* to_event_page() {
    QWidget* step1 = to_scene_page();
    // choose_file queues the answer for the next file dialog, which Command1 on the scene page
    // opens.
    dialogs.choose_file(dir / "1-1.txt");
    wt::click(step1, "Command1");
    wt::click(step1, "cmdnext");
    return page(kEventWindow);
  }
  // Fills a dialog's fields (name, text) and confirms.
  void add(QWidget* step2, const char* button, std::string_view dialog,
           std::initializer_list<std::pair<const char*, const char*>> fields) {
    // The page button opens the dialog, each field gets its UTF-8 text converted by u, and
    // Command1 confirms; a dialog that refuses stays shown.
    wt::click(step2, button);
    QWidget* window = page(dialog);
    for (const auto& [name, text] : fields) wt::type_text(window, name, u(text));
    wt::click(window, "Command1");
  }
  // value() requires that the editor's text can be held in GBK; every text these tests type can
  // be.
  std::string editor_text() { return program.editor()->script_box()->text_gbk().value(); }
  // The one folder the road has made in the private folder.
  fs::path road_folder() {
    // Exactly one entry is expected; with none, the private folder itself is returned so callers
    // can still build paths from it.
    std::vector<std::string> names = zadkit::testing::names_in(root.path());
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? root.path() : root / names.front();
  }
  // The header comment's date replaced by "DATE".
  static std::string masked(std::string text) {
    // Only the first mark is masked. From the end of the mark to the next CR LF is replaced:
    // "@Create by Talewright,X Y\r\n" becomes "@Create by Talewright,DATE\r\n". With no CR LF,
    // find gives npos and replace stops at the end of the text.
    const std::string mark = "@Create by Talewright,";
    size_t from = text.find(mark);
    if (from == std::string::npos) return text;
    from += mark.size();
    return text.replace(from, text.find("\r\n", from) - from, "DATE");
  }

  TempDir root;
};

// A cancelled open dialog leaves the start page shown and makes no editor.
TEST_F(PagesTest, StartPageOpensAScriptOrStaysWhenCancelled) {
  QWidget* choose = program.windows().show(kChooseWindow);
  dialogs.cancel();
  wt::click(choose, "Command2");
  EXPECT_EQ(shown(kChooseWindow), choose);
  EXPECT_EQ(program.editor(), nullptr);

  write_file(dir / "1-1.txt", "CALLBACK");
  dialogs.choose_file(dir / "1-1.txt");
  wt::click(choose, "Command2");
  // The filter is compared as GBK bytes with what script_file_request gives an open dialog.
  EXPECT_EQ(dialogs.shown().back().file.filter, hex("CE C4 B1 BE CE C4 BC FE 28 2A 2E 74 78 74 29 7C 2A 2E 74 78 74 7C"
                                                    "CB F9 D3 D0 CE C4 BC FE 28 2A 2E 2A 29 7C 2A 2E 2A"));
  EXPECT_FALSE(shown(kChooseWindow));
  EXPECT_TRUE(program.session().opened_existing());
  // The file held no line end; the editor's text ends with one.
  EXPECT_EQ(editor_text(), "CALLBACK\r\n");
}

// The scene name and the save path are checked before the page moves on; an empty scene name still
// makes a script, with an empty first line.
TEST_F(PagesTest, PassWithoutSceneNameAndTheSaveNotice) {
  QWidget* step1 = to_scene_page();
  // Without a path, the notice window appears and the scene page stays.
  wt::click(step1, "cmdnext");  // no save path yet
  EXPECT_TRUE(shown(kSceneWindow));
  EXPECT_EQ(wt::text_of(page(kNoticeWindow), "lbltxt"), u("保存路径为空"));

  // Ten characters keep the next button enabled; one more turns it off, so the limit counts
  // characters, not GBK bytes.
  wt::type_text(step1, "txtscenename", u("一二三四五六七八九十"));
  EXPECT_TRUE(wt::find<QToolButton>(step1, "cmdnext")->isEnabled());
  wt::type_text(step1, "txtscenename", u("a"));  // eleven characters
  EXPECT_FALSE(wt::find<QToolButton>(step1, "cmdnext")->isEnabled());
  wt::clear_text(step1, "txtscenename");
  // With no scene name there is nothing to show, so the show-name box is disabled.
  EXPECT_FALSE(wt::find<QCheckBox>(step1, "checkshowscenename")->isEnabled());

  dialogs.choose_file(dir / "1-1.txt");
  wt::click(step1, "Command1");
  EXPECT_TRUE(dialogs.shown().back().file.overwrite_prompt);
  // The second dialog is cancelled, and the path from the first choice remains in the path box.
  dialogs.cancel();  // a cancelled dialog keeps the choice
  wt::click(step1, "Command1");
  EXPECT_EQ(wt::text_of(step1, "txtfilename"), platform::window::path_text(dir / "1-1.txt"));
  wt::click(step1, "cmdnext");
  wt::click(page(kEventWindow), "cmdnext");
  wt::click(page(kLeadWindow), "Command1");
  // A scene name left empty gives "@" alone on the first line and no SETSCENENAME line.
  EXPECT_EQ(masked(editor_text()), "@\r\n@Create by Talewright,DATE\r\nCALLBACK\r\n\r\n");
  EXPECT_EQ(program.session().script_path(), dir / "1-1.txt");
}

// One event of each kind is added, and the script the wizard writes is traced below from the
// dialogs' fields.
TEST_F(PagesTest, WholePassCompilesAndReports) {
  QWidget* step1 = to_scene_page();
  dialogs.choose_file(dir / "1-1.txt");
  wt::click(step1, "Command1");
  wt::type_text(step1, "txtscenename", u("村庄"));
  wt::find<QCheckBox>(step1, "checkshowscenename")->click();  // on its box, not the middle of its row
  wt::click(step1, "cmdnext");

  QWidget* step2 = page(kEventWindow);
  // Link dialog: Text1 is the event number (41), Text2 the LOADMAP arguments, Text3 the
  // STARTCHAPTER arguments.
  add(step2, "cmdaddlink", kLinkDialog, {{"Text1", "41"}, {"Text2", "1 2 3 4"}, {"Text3", "2 1"}});
  // NPC dialog: Text1 is the label, Text2 the event number (3), and Text2 to Text4 make the
  // CREATENPC line.
  add(step2, "cmdaddnpc", kNpcDialog, {{"Text1", "guard"}, {"Text2", "3"}, {"Text3", "12"}, {"Text4", "5 6"}});
  // Box dialog: Text1 is the event number (20), Text1 to Text3 make CREATEBOX, and Text4 (30) is
  // the IF test ahead of the opened label.
  add(step2, "cmdaddbox", kBoxDialog, {{"Text1", "20"}, {"Text2", "1"}, {"Text3", "8 9"}, {"Text4", "30"}});
  // A required field left empty: the message, and the dialog stays.
  add(step2, "cmdaddbox", kBoxDialog, {{"Text1", "21"}});
  EXPECT_EQ(dialogs.messages().back(), hex("B4 ED CE F3 A3 BA B2 D9 D7 F7 BA C5 20 B1 A6 CF E4 BA C5 20 D7 F8 B1 EA"
                                           "20 B4 F2 BF AA CC F5 BC FE 20 CE AA BF D5 A1 A3"));
  EXPECT_TRUE(shown(kBoxDialog));
  wt::grab_window(step2, "talewright_step2");
  // Moving on closes the event page together with the box dialog it still had open.
  wt::click(step2, "cmdnext");
  EXPECT_FALSE(shown(kBoxDialog));  // the page's dialog went with it

  wt::click(page(kLeadWindow), "Command1");
  // The header comes first, then the create lines, the scene-name lines and the start CALLBACK;
  // one block per event follows, and the GUTEVENT lines bind each event number to its label in the
  // order the events were added: 41, then 3, then 20.
  EXPECT_EQ(masked(editor_text()),
            "@" + kVillage + "\r\n@Create by Talewright,DATE\r\nCREATENPC 3 12 5 6\r\nCREATEBOX 20 1 8 9\r\n"
            "SETSCENENAME \"" + kVillage + "\"\r\nSHOWSCENENAME\r\nCALLBACK\r\n\r\n"
            "guard:\r\nCALLBACK\r\n\r\n" +
                kBao + "20:\r\nIF 30 " + kOpened + "20\r\nCALLBACK\r\n\r\n" + kOpened + "20:\r\nCALLBACK\r\n\r\n" +
                kLink + "41:\r\nLOADMAP 1 2 3 4\r\nSTARTCHAPTER 2 1\r\nCALLBACK\r\n\r\n"
                "GUTEVENT 41 " + kLink + "41\r\nGUTEVENT 3 guard\r\nGUTEVENT 20 " + kBao + "20\r\n");

  // "完  成", answer Yes: the road compiles and stamps, and the report shows both tools' words.
  answer_with(kSaveWindow, "Command1");
  // answer_with answers the save question with Command1 (Yes) when it appears, so the road
  // compiles.
  EditorWindow* editor = program.editor();
  wt::click(editor, "Command4");
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(program.session().script_saved());
  QWidget* report = page(kReportWindow);
  std::string text = report->findChild<platform::window::TextArea*>("Text1")->text_gbk().value();
  // The report puts each tool's name between rows of '=': 28 on each side of TEST.EXE and 27 after
  // STAMPHEAD.EXE. Then come the tool's output and three line ends.
  EXPECT_NE(text.find(std::string(28, '=') + "TEST.EXE" + std::string(28, '=') + "\r\n" + kDone + "\r\n\r\n\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("STAMPHEAD.EXE" + std::string(27, '=') + "\r\n" + kStamped + "\r\n\r\n\r\n"), std::string::npos);
  // The stamped result is placed in a gut folder beside the script, and its first bytes are
  // checked.
  std::string stamped = read_file(dir / "gut" / "1-1.gut");
  EXPECT_EQ(stamped.substr(0, 10), hex("01 01 C6 F4 B6 AF BD C5 B1 BE"));  // 启动脚本
  // The intermediate .bin, .lst and .hex files, and a .gut beside the script, are all removed;
  // only the two tools' logs remain in the road's folder.
  EXPECT_FALSE(fs::exists(dir / "1-1.bin") || fs::exists(dir / "1-1.lst") || fs::exists(dir / "1-1.hex") ||
               fs::exists(dir / "1-1.gut"));
  EXPECT_EQ(zadkit::testing::names_in(road_folder()), (std::vector<std::string>{"stamphead.log", "test.log"}));
  wt::grab_window(report, "talewright_step5");

  // Next on the report shows the finish page and drops the editor, but the program keeps running.
  wt::click(report, "Command1");
  flush();
  EXPECT_TRUE(fs::is_empty(root.path()));  // the road's folder went with the page
  EXPECT_EQ(program.editor(), nullptr);
  wt::grab_window(page(kFinishWindow), "talewright_finish");
  EXPECT_FALSE(ended);
}

// Answering No saves the script without compiling. A second pass through the wizard then starts
// with no script path and shows the wizard's own text.
TEST_F(PagesTest, AnswerNoLeadsToFinishAndASecondPassShowsTheWizardsText) {
  write_file(dir / "2-1.txt", "CALLBACK");
  QWidget* choose = program.windows().show(kChooseWindow);
  dialogs.choose_file(dir / "2-1.txt");
  wt::click(choose, "Command2");
  EditorWindow* editor = program.editor();

  // A second click of "完  成" while the question is open does nothing.
  int clicks = 0;
  // during_rest runs while the program waits for an answer. The first rest clicks finish a second
  // time, which must not ask again, and then answers No.
  clock.during_rest = [&] {
    if (QWidget* save = shown(kSaveWindow)) {
      if (clicks++ == 0) wt::click(editor, "Command4");
      wt::click(save, "Command2");
    }
  };
  wt::click(editor, "Command4");
  // The saved file is the editor's text plus one more CR LF.
  EXPECT_EQ(read_file(dir / "2-1.txt"), "CALLBACK\r\n\r\n");
  EXPECT_EQ(wt::shown_windows("save"), 0);
  EXPECT_FALSE(editor->isVisible());
  // No compile ran: there is no gut folder and nothing in the private folder.
  EXPECT_FALSE(fs::exists(dir / "gut"));
  EXPECT_TRUE(fs::is_empty(root.path()));

  wt::click(page(kFinishWindow), "cmdback");
  QWidget* step1 = [&] {
    wt::click(page(kChooseWindow), "Command1");
    wt::click(page(kWelcomeWindow), "cmdnext");
    return page(kSceneWindow);
  }();
  // Going back from the finish page forgets the previous script's path.
  EXPECT_TRUE(program.session().script_path().empty());
  dialogs.choose_file(dir / "3-1.txt");
  wt::click(step1, "Command1");
  wt::click(step1, "cmdnext");
  wt::click(page(kEventWindow), "cmdnext");
  wt::click(page(kLeadWindow), "Command1");
  EXPECT_EQ(masked(editor_text()), "@\r\n@Create by Talewright,DATE\r\nCALLBACK\r\n\r\n");
}

// Each case fails before the save question: the file cannot be written, or it is written but its
// name cannot be compiled. Nothing is asked and the editor stays.
TEST_F(PagesTest, AScriptThatCannotBeSavedOrCompiledStopsBeforeTheQuestion) {
  struct Case {
    fs::path script;
    std::string message_start;
    bool saved;
  };
  const std::vector<Case> cases = {
      {dir / "gone" / "1-1.txt", hex("CE DE B7 A8 B1 A3 B4 E6 BD C5 B1 BE CE C4 BC FE A3 BA"), false},  // 无法保存脚本文件：
      {dir / "a\"b-1.txt", hex("BD C5 B1 BE CE C4 BC FE C3 FB D6 D0"), true},                          // 脚本文件名中
      {dir / ("1-" + std::string(44, 'x') + ".txt"), hex("BD C5 B1 BE CE C4 BC FE C3 FB CC AB B3 A4"), true},  // 脚本文件名太长
  };
  for (const auto& c : cases) {
    // Each case starts with a new editor on an openable file; the session is then pointed at the
    // case's file without the editor being reopened.
    program.windows().discard(kEditorWindow);
    write_file(dir / "open.txt", "CALLBACK");
    program.session().open_script(dir / "open.txt");
    EditorWindow* editor = program.open_editor();
    program.session().open_script(c.script);  // the file the road is to write
    // Only the unsaved case is offered another file, and that offer is cancelled.
    if (!c.saved) dialogs.cancel();           // the save dialog offered for another file
    wt::click(editor, "Command4");
    ASSERT_FALSE(dialogs.messages().empty());
    EXPECT_EQ(dialogs.messages().back().substr(0, c.message_start.size()), c.message_start);
    EXPECT_EQ(fs::exists(c.script), c.saved);
    EXPECT_EQ(program.session().script_saved(), c.saved);
    EXPECT_EQ(clock.rests(), 0);  // no question was asked
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(fs::is_empty(root.path()));
    // Every queued dialog answer has been used up.
    EXPECT_EQ(dialogs.pending(), 0u);  // a failed save offered another file
  }
}

// A file that is too large and a named pipe both fail to load, so the editor opens empty; the
// finish button must not write the empty text over them.
TEST_F(PagesTest, AScriptItCouldNotReadIsNeverWrittenOver) {
  const fs::path big = dir / "1-1.txt";  // over 16 MiB, sparse: no bytes written
  write_file(big, "");
  fs::resize_file(big, wizard::kMaxTextFileBytes + 1);
  const fs::path pipe = dir / "2-1.txt";
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  // A No answer is ready in case a question comes; the tests of rests() show that none comes.
  answer_with(kSaveWindow, "Command2");  // should a question come
  EditorWindow* editor = nullptr;
  for (const fs::path& script : {big, pipe}) {
    SCOPED_TRACE(script);
    program.windows().discard(kEditorWindow);
    dialogs.clear_shown();
    program.session().open_script(script);
    editor = program.open_editor();
    // Opening gives exactly one message, about the failed read.
    ASSERT_EQ(dialogs.messages().size(), 1u);  // it could not be read
    EXPECT_EQ(editor_text(), "");
    dialogs.cancel();  // the save dialog offered for another file
    wt::click(editor, "Command4");
    // A second message explains why the file is not overwritten, and a save dialog for another
    // file follows.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    // 此脚本文件没有读入编辑器，不会覆盖它：
    EXPECT_BYTES_EQ(
        hex("B4 CB BD C5 B1 BE CE C4 BC FE C3 BB D3 D0 B6 C1 C8 EB B1 E0 BC AD C6 F7 A3 AC B2 BB BB E1 B8 B2"
            "B8 C7 CB FC A3 BA") +
            platform::path_for_message(script),
        dialogs.messages()[1]);
    EXPECT_EQ(dialogs.shown().back().kind, platform::window::DialogKind::kSaveFile);
    EXPECT_FALSE(program.session().script_saved());
    EXPECT_EQ(clock.rests(), 0);  // no question was asked
  }
  // The size and the file kind are unchanged, so neither file was written.
  EXPECT_EQ(fs::file_size(big), wizard::kMaxTextFileBytes + 1);
  EXPECT_TRUE(fs::is_fifo(pipe));

  // Saved elsewhere, the road goes on with that file.
  dialogs.choose_file(dir / "3-1.txt");
  wt::click(editor, "Command4");
  EXPECT_EQ(read_file(dir / "3-1.txt"), "\r\n");
  EXPECT_EQ(program.session().script_path(), dir / "3-1.txt");
  EXPECT_TRUE(shown(kFinishWindow));
}

// A read-only script cannot be saved. The offered save dialog takes the edited text to another
// file, and the session follows that file.
TEST_F(PagesTest, AFailedSaveOffersAnotherFile) {
  const fs::path script = dir / "1-1.txt";
  write_file(script, "CALLBACK");
  fs::permissions(script, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  program.session().open_script(script);
  EditorWindow* editor = program.open_editor();
  // The typed line goes before the loaded text, and its "\n" is saved as CR LF.
  wt::type_text(editor, "Text1", "@ edited\n");
  answer_with(kSaveWindow, "Command2");
  dialogs.choose_file(dir / "2-1.txt");
  wt::click(editor, "Command4");
  ASSERT_EQ(dialogs.messages().size(), 1u);
  // 无法保存脚本文件：
  EXPECT_BYTES_EQ(hex("CE DE B7 A8 B1 A3 B4 E6 BD C5 B1 BE CE C4 BC FE A3 BA"), dialogs.messages()[0].substr(0, 18));
  EXPECT_EQ(dialogs.shown().back().kind, platform::window::DialogKind::kSaveFile);
  EXPECT_EQ(read_file(script), "CALLBACK");
  EXPECT_EQ(read_file(dir / "2-1.txt"), "@ edited\r\nCALLBACK\r\n\r\n");
  // The original file is untouched, and the road goes on with the new path.
  EXPECT_EQ(program.session().script_path(), dir / "2-1.txt");
  EXPECT_TRUE(shown(kFinishWindow));
}

// 输入的文字中有GBK编码无法表示的字符 U+XXXX，请改正。 / 输入的文字第 N 行有GBK编码无法表示的字符 U+XXXX，请改正。
std::string field_refusal(const std::string& code_point, int line = 0) {
  const std::string head =
      line == 0 ? hex("CA E4 C8 EB B5 C4 CE C4 D7 D6 D6 D0 D3 D0")
                : hex("CA E4 C8 EB B5 C4 CE C4 D7 D6 B5 DA") + " " + std::to_string(line) + hex("20 D0 D0 D3 D0");
  return head + hex("47 42 4B B1 E0 C2 EB CE DE B7 A8 B1 ED CA BE B5 C4 D7 D6 B7 FB 20") + code_point +
         hex("A3 AC C7 EB B8 C4 D5 FD A1 A3");
}

// Focusing a field shows its help frame, which must paint an opaque background so the fields
// behind it do not show through.
TEST_F(PagesTest, HelpFramesAreDrawnOpaqueOverTheFields) {
  QWidget* step2 = to_event_page();
  struct Case {
    const char* button;
    std::string_view dialog;
    const char* field;
    const char* help;
  } cases[] = {{"cmdaddnpc", kNpcDialog, "Text5", "helpnpcmovemod"}, {"cmdaddlink", kLinkDialog, "Text1", "helplink"}};
  for (const Case& c : cases) {
    wt::click(step2, c.button);
    QWidget* dialog = page(c.dialog);
    // Focus only reaches the field once the dialog window is really active.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    wt::find<QWidget>(dialog, c.field)->setFocus();
    QWidget* help = wt::find<QWidget>(dialog, c.help);
    ASSERT_TRUE(help->isVisible()) << c.help;
    EXPECT_TRUE(help->autoFillBackground()) << c.help;
    EXPECT_EQ(help->palette().color(QPalette::Window).alpha(), 255) << c.help;
    wt::grab_window(dialog, "talewright_" + std::string(c.dialog) + "_help");
    wt::click(dialog, "Command2");
  }
}

// Each kind of field refuses text that GBK cannot hold: a one-line field on a page, a field in a
// dialog, and a box of several lines.
TEST_F(PagesTest, FieldsRefuseCharactersGbkCannotHold) {
  QWidget* step1 = to_scene_page();
  dialogs.choose_file(dir / "1-1.txt");
  wt::click(step1, "Command1");
  // setText places the text directly; the emoji is refused when the page moves on, which it must
  // not do.
  wt::find<QLineEdit>(step1, "txtscenename")->setText(u("村😀"));
  wt::click(step1, "cmdnext");
  EXPECT_TRUE(shown(kSceneWindow));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_BYTES_EQ(field_refusal("U+1F600"), dialogs.messages()[0]);
  wt::find<QLineEdit>(step1, "txtscenename")->setText(u("村庄"));
  wt::click(step1, "cmdnext");

  QWidget* step2 = page(kEventWindow);
  wt::click(step2, "cmdaddnpc");
  QWidget* npc = page(kNpcDialog);
  for (auto [name, text] : {std::pair{"Text1", "guard"}, {"Text2", "3"}, {"Text3", "12"}, {"Text4", "5 6"}}) {
    wt::type_text(npc, name, u(text));
  }
  // The refusal in the NPC dialog keeps the dialog open and adds nothing to the page's createnpc
  // box.
  wt::find<QLineEdit>(npc, "Text7")->setText(u("안녕"));
  wt::click(npc, "Command1");
  ASSERT_EQ(dialogs.messages().size(), 2u);
  EXPECT_BYTES_EQ(field_refusal("U+C548"), dialogs.messages()[1]);
  EXPECT_TRUE(shown(kNpcDialog));
  EXPECT_EQ(wt::text_of(step2, "createnpc"), "");
  wt::click(npc, "Command2");

  // What the author typed into a box of the page.
  wt::find<platform::window::TextArea>(step2, "txtnpc")->set_text(u("a:\r\n€"));
  wt::click(step2, "cmdnext");
  EXPECT_TRUE(shown(kEventWindow));
  ASSERT_EQ(dialogs.messages().size(), 3u);
  EXPECT_BYTES_EQ(field_refusal("U+20AC", 2), dialogs.messages()[2]);
}

// Questions are child windows of the editor, and the window system is given the editor as their
// transient parent, so they stay above it; a second request activates the open question.
TEST_F(PagesTest, QuestionsStayAboveTheEditorAndASecondFinishBringsThemForward) {
  write_file(dir / "1-1.txt", "CALLBACK");
  program.start(dir / "1-1.txt");
  EditorWindow* editor = program.editor();
  int rests = 0;
  clock.during_rest = [&] {
    QWidget* save = shown(kSaveWindow);
    if (!save) return;
    // On the first rest the editor is activated and finish is clicked again; the open save
    // question must then be the active window. Later rests answer No.
    if (rests++ == 0) {
      // Owned by the editor: the window system keeps it above the editor.
      EXPECT_EQ(save->parentWidget(), editor);
      ASSERT_TRUE(save->windowHandle());
      EXPECT_EQ(save->windowHandle()->transientParent(), editor->windowHandle());
      editor->activateWindow();  // a click into the editor
      wt::click(editor, "Command4");
      EXPECT_EQ(QApplication::activeWindow(), save);
      return;
    }
    wt::click(save, "Command2");
  };
  wt::click(editor, "Command4");
  EXPECT_GE(rests, 2);
  EXPECT_EQ(wt::shown_windows("save"), 0);

  // The quit question likewise.
  program.windows().show(kEditorWindow);
  bool owned = false;
  clock.during_rest = [&] {
    if (QWidget* quit = shown(kQuitWindow)) {
      owned = quit->parentWidget() == editor;
      wt::click(quit, "Command2");
    }
  };
  wt::click(editor, "Command1");
  EXPECT_TRUE(owned);
  EXPECT_FALSE(ended);
}

// The program ends exactly when its last window is gone, whatever the order
// in which the author closes them.
TEST_F(PagesTest, TheProgramEndsWithItsLastWindow) {
  enum class Step {
    kFinishAndCloseTheEditorDuringTheQuestion,
    kSave,
    kOpenTheCaptionDialog,
    kCloseTheEditor,
    kCancelTheCaptionDialog,
  };
  struct Order {
    const char* name;
    std::vector<Step> steps;  // the program ends after the last step, not before
  };
  const std::vector<Order> orders = {
      {"the editor closed while the save question is up", {Step::kFinishAndCloseTheEditorDuringTheQuestion}},
      {"the editor closed after a save while the caption dialog is open, then the dialog",
       {Step::kSave, Step::kOpenTheCaptionDialog, Step::kCloseTheEditor, Step::kCancelTheCaptionDialog}},
      {"the caption dialog closed first, then the editor",
       {Step::kSave, Step::kOpenTheCaptionDialog, Step::kCancelTheCaptionDialog, Step::kCloseTheEditor}},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    Talewright run(dialogs, program.session().places());
    bool run_ended = false;
    run.windows().set_exit_handler([&](int) { run_ended = true; });
    write_file(dir / "1-1.txt", "CALLBACK");
    run.start(dir / "1-1.txt");
    for (size_t i = 0; i < order.steps.size(); ++i) {
      EXPECT_FALSE(run_ended) << "before step " << i;
      EditorWindow* editor = run.editor();
      switch (order.steps[i]) {
        case Step::kFinishAndCloseTheEditorDuringTheQuestion:
          clock.during_rest = [&] {
            QWidget* save = run.windows().find(kSaveWindow);
            // The editor is closed by the user while the save question is visible; that close
            // takes the question with it and ends the program.
            if (run.editor() && save && save->isVisible()) wt::close_by_user(run.editor());
          };
          wt::click(editor, "Command4");
          break;
        case Step::kSave:
          // The road is started on the session directly and must want to ask; declining saves
          // without showing the question window.
          ASSERT_EQ(run.session().start_road(editor->script_box()->text_gbk().value()).outcome,
                    wizard::RoadStart::Outcome::kAsk);
          run.session().decline_road();
          break;
        case Step::kOpenTheCaptionDialog:
          wt::click_tree_node(editor, "tv1", u("显示字幕"));
          break;
        case Step::kCloseTheEditor:
          wt::close_by_user(editor);
          break;
        case Step::kCancelTheCaptionDialog:
          wt::click(run.windows().find(kCaptionWindow), "Command2");
          break;
      }
      // Deferred deletes and posted events are handled before the next step, so run_ended reflects
      // windows that have really gone.
      flush();
      QCoreApplication::processEvents();
    }
    EXPECT_TRUE(run_ended);
    // None of the named windows may still be shown after the end.
    EXPECT_EQ(wt::shown_windows("editstep") + wt::shown_windows("formadd") + wt::shown_windows("save"), 0);
    clock.during_rest = nullptr;
  }
}

// Pass 1 leaves its NPC dialog open and pass 2 confirms it; either way, leaving the event page
// removes the dialog, and the next pass gets a fresh one.
TEST_F(PagesTest, APagesDialogsGoWithThePage) {
  for (int pass = 1; pass <= 2; ++pass) {
    SCOPED_TRACE(pass);
    QWidget* step2 = to_event_page();
    wt::click(step2, "cmdaddnpc");
    QWidget* npc = page(kNpcDialog);
    EXPECT_EQ(wt::text_of(npc, "Text1"), "");  // a new dialog in each pass
    for (auto [name, text] : {std::pair{"Text1", "guard"}, {"Text2", "3"}, {"Text3", "12"}}) {
      wt::type_text(npc, name, u(text));
    }
    if (pass == 2) {
      wt::type_text(npc, "Text4", u("5 6"));
      wt::click(npc, "Command1");
      EXPECT_EQ(wt::text_of(step2, "createnpc"), u("CREATENPC 3 12 5 6\r\n"));
    }
    wt::click(step2, "cmdnext");  // the first pass leaves its dialog open
    EXPECT_EQ(program.windows().find(kNpcDialog), nullptr);
    // Back to the start page for the next pass.
    program.windows().show(kChooseWindow);
    program.windows().close(kLeadWindow);
  }
}

// With no '-' in the script's name, stamphead still runs; its report part holds "0 ".
TEST_F(PagesTest, BackFromTheReportAndAgainThenQuit) {
  write_file(dir / "abc.txt", "CALLBACK");
  QWidget* choose = program.windows().show(kChooseWindow);
  dialogs.choose_file(dir / "abc.txt");
  wt::click(choose, "Command2");
  EditorWindow* editor = program.editor();
  answer_with(kSaveWindow, "Command1");
  wt::click(editor, "Command4");
  std::string report = page(kReportWindow)->findChild<platform::window::TextArea*>("Text1")->text_gbk().value();
  EXPECT_NE(report.find("STAMPHEAD.EXE" + std::string(27, '=') + "\r\n0 \r\n"), std::string::npos);  // no "-" in the name

  // Back from the report brings the same editor, enabled and with the unchanged text, and removes
  // the road's folder.
  wt::click(page(kReportWindow), "cmdback");
  EXPECT_EQ(shown(kEditorWindow), editor);
  EXPECT_TRUE(wt::find<QWidget>(editor, "Text1")->isEnabled());
  EXPECT_EQ(editor_text(), "CALLBACK\r\n");
  EXPECT_TRUE(fs::is_empty(root.path()));

  // A second road makes a new folder; the report's Command2 ends the program, and the folder goes
  // with it.
  wt::click(editor, "Command4");
  EXPECT_TRUE(fs::exists(road_folder() / "stamphead.log"));
  wt::click(page(kReportWindow), "Command2");
  EXPECT_TRUE(ended);
  EXPECT_TRUE(fs::is_empty(root.path()));
}

// "是" is acted on at the next rest; while the programs run the notice shows
// and the editor takes no input, until the report shows.
TEST_F(PagesTest, TheRoadGoesOnAtOnceAndKeepsTheEditorDisabledUntilTheReport) {
  // The test checks that Yes starts the road at the next rest, and that the editor stays disabled
  // with the notice shown until the report appears.
  write_file(dir / "1-1.txt", "CALLBACK");
  program.session().open_script(dir / "1-1.txt");
  EditorWindow* editor = program.open_editor();
  // -1 means the question has not yet been answered; from 0 it counts the rests after Yes.
  int rests_after_yes = -1;
  int rests_while_compiling = 0;
  clock.during_rest = [&] {
    QWidget* save = shown(kSaveWindow);
    if (rests_after_yes < 0) {
      if (save) {
        wt::click(save, "Command1");
        rests_after_yes = 0;
      }
      return;
    }
    // The first rest after Yes must no longer find the question shown.
    if (++rests_after_yes == 1) {
      EXPECT_FALSE(save) << "the question still waits after its answer";
    }
    // Rests after the report are not counted; every rest before it must show the notice and a
    // disabled editor.
    if (shown(kReportWindow)) return;
    ++rests_while_compiling;
    EXPECT_TRUE(shown(kNoticeWindow));
    EXPECT_FALSE(wt::find<QWidget>(editor, "Text1")->isEnabled());
    EXPECT_FALSE(wt::find<QWidget>(editor, "Command1")->isEnabled());
  };
  wt::click(editor, "Command4");
  EXPECT_GT(rests_while_compiling, 0);
  EXPECT_TRUE(shown(kReportWindow));
  EXPECT_FALSE(shown(kNoticeWindow));
  EXPECT_TRUE(wt::find<QWidget>(editor, "Text1")->isEnabled());
}

// A close request of the editor during the road waits for the report: the
// editor comes back with the author's text, which the next "完  成" saves.
TEST_F(PagesTest, ClosingTheEditorDuringTheRoadKeepsTheAuthorsText) {
  // The author's text goes through the road even though a close request comes during it.
  QWidget* step1 = to_scene_page();
  dialogs.choose_file(dir / "1-1.txt");
  wt::click(step1, "Command1");
  wt::click(step1, "cmdnext");
  wt::click(page(kEventWindow), "cmdnext");
  wt::click(page(kLeadWindow), "Command1");
  EditorWindow* editor = program.editor();
  wt::type_text(editor, "Text1", "@ the author's line\n");
  const std::string edited = editor_text();

  // (While the save question is open the editor is the author's to close,
  // the question with it: the close orders test shows that.)
  int closes = 0;
  bool answered = false;
  clock.during_rest = [&] {
    if (QWidget* save = shown(kSaveWindow)) {
      answered = true;
      wt::click(save, "Command1");
    } else if (answered && closes == 0 && !shown(kReportWindow)) {
      // close_by_user returns false: while the tools run, the close is refused and the editor
      // remains.
      EXPECT_FALSE(wt::close_by_user(editor));  // while the programs run
      ++closes;
    }
  };
  wt::click(editor, "Command4");
  EXPECT_EQ(closes, 1);
  ASSERT_EQ(program.editor(), editor);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(shown(kReportWindow));
  // The file holds the author's text plus a CR LF, while the editor keeps the text itself.
  EXPECT_EQ(read_file(dir / "1-1.txt"), edited + "\r\n");

  wt::click(page(kReportWindow), "cmdback");
  EXPECT_EQ(shown(kEditorWindow), editor);
  EXPECT_EQ(editor_text(), edited);
  answer_with(kSaveWindow, "Command1");
  wt::click(editor, "Command4");
  EXPECT_EQ(read_file(dir / "1-1.txt"), edited + "\r\n");

  // An editor gone by the time the author goes back opens on the saved file,
  // never on the wizard's older text.
  program.windows().discard(kEditorWindow);
  wt::click(page(kReportWindow), "cmdback");
  EXPECT_EQ(editor_text(), edited + "\r\n");
}

// Notes typed in the pad are written once, whichever way the program ends;
// notes left as they were are not written at all.
TEST_F(PagesTest, TypedNotesAreWrittenWhicheverWayTheProgramEnds) {
  using platform::window::Answer;
  // Each way leaves the program by a different route; save_answer, when set, first answers the
  // save question with that button.
  struct Way {
    const char* name;
    const char* save_answer;  // the button that answers "保存完成，要编译吗?"; nullptr: "完  成" is not clicked
    std::function<void(Talewright&)> out;
  };
  auto click_in = [](Talewright& run, std::string_view window, const char* button) {
    QWidget* shown = run.windows().find(window);
    ASSERT_TRUE(shown && shown->isVisible()) << window;
    wt::click(shown, button);
  };
  const std::vector<Way> ways = {
      {"the report page's 退出", "Command1", [&](Talewright& run) { click_in(run, kReportWindow, "Command2"); }},
      {"the report page's 下一步, then 完成", "Command1",
       [&](Talewright& run) {
         click_in(run, kReportWindow, "Command1");
         click_in(run, kFinishWindow, "Command1");
       }},
      {"完成 on the finish page after 否", "Command2",
       [&](Talewright& run) { click_in(run, kFinishWindow, "Command1"); }},
      {"the start page's corner after 否 and 上一步", "Command2",
       [&](Talewright& run) {
         click_in(run, kFinishWindow, "cmdback");
         click_in(run, kChooseWindow, "Command3");
       }},
      {"the welcome page's 退出 after 否, 上一步 and 新建", "Command2",
       [&](Talewright& run) {
         click_in(run, kFinishWindow, "cmdback");
         click_in(run, kChooseWindow, "Command1");
         click_in(run, kWelcomeWindow, "cmdquit");
       }},
      {"the editor's 退出", nullptr,
       [&](Talewright& run) {
         clock.during_rest = [&] {
           if (QWidget* quit = run.windows().find(kQuitWindow)) wt::click(quit, "Command1");
         };
         wt::click(run.editor(), "Command1");
       }},
      {"the editor's close box", nullptr,
       [&](Talewright& run) {
         dialogs.answer(Answer::kYes);
         wt::close_by_user(run.editor());
       }},
      {"the editor's close box after the report's 上一步", "Command1",
       [&](Talewright& run) {
         click_in(run, kReportWindow, "cmdback");
         wt::close_by_user(run.editor());
       }},
  };
  for (bool typed : {true, false}) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(way.name) + (typed ? ", notes typed" : ", notes untouched"));
      // Untouched notes are written without a line end; a write would add one, so the check would
      // catch it.
      const std::string old_notes = typed ? "old\r\n" : "old";  // read and written back, it would gain a CR LF
      write_file(dir / "data" / "note.dat", old_notes);
      write_file(dir / "1-1.txt", "CALLBACK");
      Talewright run(dialogs, program.session().places());
      bool run_ended = false;
      run.windows().set_exit_handler([&](int) { run_ended = true; });
      run.start(dir / "1-1.txt");
      // Typing "new " in front of "old\r\n" gives "new old\r\n"; the saved file also ends with one
      // more CR LF.
      if (typed) wt::type_text(run.editor(), "Text2", u("new "));
      if (way.save_answer) {
        clock.during_rest = [&] {
          if (QWidget* save = run.windows().find(kSaveWindow)) wt::click(save, way.save_answer);
        };
        wt::click(run.editor(), "Command4");
      }
      // The program must have ended after every way out, and the notes are written only if they
      // were typed.
      way.out(run);
      flush();
      QCoreApplication::processEvents();
      EXPECT_TRUE(run_ended);
      EXPECT_EQ(read_file(dir / "data" / "note.dat"), typed ? "new old\r\n\r\n" : old_notes);
      clock.during_rest = nullptr;
    }
  }
}

// Notes that cannot be saved, in an editor that the road hid: the author is
// asked before the program ends, and 否 brings the editor back with the focus
// in the notes.
TEST_F(PagesTest, NotesThatCannotBeSavedBringTheHiddenEditorBack) {
  // The notes file holds a UTF-8 euro sign. Once the notes are edited they cannot be saved, so
  // each way out asks first.
  const std::string utf8_notes = "\xE2\x82\xAC\r\n";  // € in UTF-8
  write_file(dir / "data" / "note.dat", utf8_notes);
  write_file(dir / "1-1.txt", "CALLBACK");
  program.start(dir / "1-1.txt");
  EditorWindow* editor = program.editor();
  wt::type_text(editor, "Text2", "x");
  answer_with(kSaveWindow, "Command2");
  wt::click(editor, "Command4");
  ASSERT_FALSE(editor->isVisible());
  dialogs.clear_shown();

  // No on that question cancels the end: the finish page goes, and the hidden editor returns with
  // the focus in the notes.
  dialogs.answer(platform::window::Answer::kNo);
  wt::click(page(kFinishWindow), "Command1");
  flush();
  EXPECT_FALSE(ended);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].buttons, platform::window::Buttons::kYesNo);
  EXPECT_EQ(shown(kEditorWindow), editor);
  EXPECT_FALSE(program.windows().find(kFinishWindow));
  EXPECT_TRUE(wt::focus_is_on(editor, "Text2"));

  // Asked again at the next way out; 是 ends the program, the file as it was.
  dialogs.answer(platform::window::Answer::kYes);
  answer_with(kQuitWindow, "Command1");
  wt::click(editor, "Command1");
  EXPECT_TRUE(ended);
  EXPECT_EQ(read_file(dir / "data" / "note.dat"), utf8_notes);
}

// One question at a time: while one is open, a button or a close request that
// would ask another brings the open one forward instead.
TEST_F(PagesTest, WhileAQuestionIsOpenNoOtherIsStackedOnIt) {
  // Each case opens one question from the editor and, on the first rest, makes a request that
  // would ask again.
  enum class Then { kQuit, kFinish, kCloseBox };
  struct Case {
    const char* name;
    const char* first_button;  // on the editor: Command4 asks "保存完成，要编译吗?", Command1 "真的要不保存就退出吗?"
    std::string_view first;
    Then then;
  } cases[] = {
      {"退出 while the save question is open", "Command4", kSaveWindow, Then::kQuit},
      {"完成 while the quit question is open", "Command1", kQuitWindow, Then::kFinish},
      {"退出 while the quit question is open", "Command1", kQuitWindow, Then::kQuit},
      {"the close box while the quit question is open", "Command1", kQuitWindow, Then::kCloseBox},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    program.windows().discard(kEditorWindow);
    write_file(dir / "1-1.txt", "CALLBACK");
    program.session().open_script(dir / "1-1.txt");
    EditorWindow* editor = program.open_editor();
    wt::type_text(editor, "Text1", "@ typed\n");
    const std::string file_before = read_file(dir / "1-1.txt");
    dialogs.clear_shown();
    int rests = 0;
    clock.during_rest = [&] {
      QWidget* first = shown(c.first);
      if (!first) return;
      if (rests++ == 0) {
        editor->activateWindow();  // a click into the editor
        switch (c.then) {
          case Then::kQuit:
            wt::click(editor, "Command1");
            break;
          case Then::kFinish:
            wt::click(editor, "Command4");
            break;
          case Then::kCloseBox:
            EXPECT_FALSE(wt::close_by_user(editor));
            break;
        }
        // Only one question is shown, no message dialog was added, and the first question is
        // active.
        EXPECT_EQ(wt::shown_windows("save") + wt::shown_windows("quit"), 1);
        EXPECT_TRUE(dialogs.shown().empty());
        EXPECT_EQ(QApplication::activeWindow(), first);
        // A finish during the quit question must not save the script.
        if (c.then == Then::kFinish) {
          EXPECT_EQ(read_file(dir / "1-1.txt"), file_before);
        }
        return;
      }
      // 否 on every question that is open, so that a stacked one ends too.
      for (std::string_view question : {kSaveWindow, kQuitWindow}) {
        if (QWidget* open = shown(question)) wt::click(open, "Command2");
      }
    };
    wt::click(editor, c.first_button);
    EXPECT_GE(rests, 2);
    EXPECT_FALSE(ended);
    EXPECT_EQ(wt::shown_windows("save") + wt::shown_windows("quit"), 0);
    clock.during_rest = nullptr;
  }
}

// Keys as the keyboard sends them: to the window that has the focus.
void type_keys(std::string_view keys) {
  for (char key : keys) QTest::keyClick(QApplication::focusWindow(), key);
}

// A click into the path box gives it the focus, so that a path typed then does
// not land in the scene name; the box takes no typing (the path comes from the
// save dialog).
TEST_F(PagesTest, AClickIntoThePathBoxTakesTheFocusFromTheSceneName) {
  // Activating the scene page puts the focus in the scene name, where the first keys go.
  QWidget* step1 = to_scene_page();
  step1->activateWindow();
  ASSERT_TRUE(wt::focus_is_on(step1, "txtscenename"));
  type_keys("ab");
  auto* path_box = wt::find<QLineEdit>(step1, "txtfilename");
  QTest::mouseClick(path_box, Qt::LeftButton, {}, path_box->rect().center());
  EXPECT_TRUE(wt::focus_is_on(step1, "txtfilename"));
  // The path box takes the focus but no typing; the scene name keeps "ab", and no script path is
  // set.
  type_keys("/tmp/x");
  EXPECT_EQ(wt::text_of(step1, "txtscenename"), u("ab"));
  EXPECT_EQ(wt::text_of(step1, "txtfilename"), u(""));
  EXPECT_TRUE(program.session().script_path().empty());
}

// Each page and dialog is shown once and captured; the lead page's Command2 ends the program.
TEST_F(PagesTest, PicturesOfEveryPage) {
  QWidget* choose = program.windows().show(kChooseWindow);
  wt::grab_window(choose, "talewright_choose");
  wt::click(choose, "Command1");
  QWidget* welcome = page(kWelcomeWindow);
  wt::grab_window(welcome, "talewright_welcome");
  wt::click(welcome, "Command1");
  QWidget* about = page(kAboutWindow);
  EXPECT_EQ(wt::text_of(about, "Label1"), u("Talewright Ver: 1. 2"));
  wt::grab_window(about, "talewright_about");
  // A second click on the about button brings the open about window forward instead of making a
  // second one.
  wt::click(welcome, "Command1");  // brought forward, not a second copy
  EXPECT_EQ(wt::shown_windows("about"), 1);
  wt::click(welcome, "cmdnext");
  QWidget* step1 = page(kSceneWindow);
  wt::grab_window(step1, "talewright_step1");
  dialogs.choose_file(dir / "1-1.txt");
  wt::click(step1, "Command1");
  wt::click(step1, "cmdnext");
  QWidget* step2 = page(kEventWindow);
  for (auto [button, dialog] : {std::pair{"cmdaddnpc", kNpcDialog}, {"cmdaddbox", kBoxDialog}, {"cmdaddlink", kLinkDialog}}) {
    wt::click(step2, button);
    wt::grab_window(page(dialog), "talewright_" + std::string(dialog));
    wt::click(page(dialog), "Command2");
  }
  wt::click(step2, "cmdnext");
  wt::grab_window(page(kLeadWindow), "talewright_step3");
  wt::click(page(kLeadWindow), "Command2");
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace zadkit::talewright

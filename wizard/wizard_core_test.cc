// The wizard's rules as plain data: the scene settings, the dialogs' lines,
// the assembled script and the pages' fixed texts.
#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "wizard/event_dialogs.h"
#include "wizard/page_texts.h"
#include "wizard/scene_settings.h"
#include "wizard/script_buffers.h"
#include "wizard/wizard_assembly.h"

namespace zadkit::wizard {
namespace {

using zadkit::testing::hex;

const std::string kVillage = hex("B4 E5 D7 AF");     // 村庄
const std::string kBao = hex("B1 A6");               // 宝
const std::string kOpened = hex("D2 D1 BF AA");      // 已开
const std::string kLink = hex("BD D3 BF DA");        // 接口
const std::string kZhang = hex("D5 C5 C8 FD");       // 张三
const std::string kHello = hex("C4 E3 BA C3");       // 你好

// Builds multi-byte test names, such as ten or eleven copies of kBao, without spelling out every
// byte.
std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The cases show the limit counts a two-byte character as one: twenty bytes of kBao (ten
// characters) pass, eleven ASCII bytes fail, and nine ASCII letters plus kBao (eleven bytes, ten
// characters) pass.
TEST(SceneSettingsTest, EachChangeOfTheNameFieldSetsStateAndControls) {
  struct Case {
    std::string field;
    bool next_enabled, option_enabled, has_name;
    std::string name;
  };
  // Each case starts from a page that already holds the name "old".
  const std::vector<Case> cases = {
      {"", true, false, false, ""},
      {"a", true, true, true, "a"},
      {repeat(kBao, 10), true, true, true, repeat(kBao, 10)},  // ten characters, twenty bytes
      {repeat(kBao, 11), false, false, true, "old"},           // eleven: the state stays
      {"abcdefghijk", false, false, true, "old"},
      {"abcdefghi" + kBao, true, true, true, "abcdefghi" + kBao},
  };
  for (const auto& c : cases) {
    // A fresh page per case, so an over-long name can be seen to leave "old" in place while an
    // empty field clears it and disables the option but keeps Next enabled.
    SceneSettings settings{true, false, "old"};
    SceneFieldControls controls = scene_name_changed(c.field, settings);
    EXPECT_EQ(c.next_enabled, controls.next_enabled) << c.field;
    EXPECT_EQ(c.option_enabled, controls.option_enabled) << c.field;
    EXPECT_EQ(c.has_name, settings.has_scene_name) << c.field;
    EXPECT_EQ(c.name, settings.scene_name) << c.field;
  }
}

TEST(SceneSettingsTest, ScenePartFollowsNameAndOption) {
  struct Case {
    bool has_scene_name, show_scene_name;
    std::string scene_name;
    std::string part;
  };
  // Without a name only CALLBACK is written even when the show option is set, and the name goes
  // between quotes with no escaping, so an inner quote stays as typed.
  const Case cases[] = {
      {false, false, "", "CALLBACK\r\n"},
      {false, true, "", "CALLBACK\r\n"},  // checked, then the name cleared
      {true, false, kVillage, "SETSCENENAME \"" + kVillage + "\"\r\nCALLBACK\r\n"},
      {true, true, kVillage, "SETSCENENAME \"" + kVillage + "\"\r\nSHOWSCENENAME\r\nCALLBACK\r\n"},
      {true, false, "a\"b", "SETSCENENAME \"a\"b\"\r\nCALLBACK\r\n"},  // written as typed
  };
  for (const auto& c : cases) {
    SceneSettings settings;
    settings.has_scene_name = c.has_scene_name;
    settings.show_scene_name = c.show_scene_name;
    settings.scene_name = c.scene_name;
    EXPECT_BYTES_EQ(c.part, scene_part(settings));
  }

  // The option counts only while it is checked and enabled.
  SceneSettings settings{true, false, kVillage};
  // Checked but not enabled leaves show_scene_name off, so a stale tick on a disabled option
  // cannot add SHOWSCENENAME.
  show_option_clicked(true, false, settings);
  EXPECT_FALSE(settings.show_scene_name);
  show_option_clicked(true, true, settings);
  EXPECT_TRUE(settings.show_scene_name);
  // Compared byte for byte, since the notice is fixed GBK text.
  EXPECT_BYTES_EQ(hex("B1 A3 B4 E6 C2 B7 BE B6 CE AA BF D5"), empty_save_path_notice());  // 保存路径为空
}

TEST(EventDialogsTest, EachDialogAppendsItsLines) {
  EventBoxes boxes;
  // With every optional field empty, the dialog writes only the CREATENPC line (operation id, NPC
  // number, position) and a block holding just CALLBACK.
  ASSERT_EQ(DialogOutcome::kAdded, add_npc({"guard", "3", "12", "5 6", "", "", "", "", ""}, boxes));
  // Filled optional fields add NPCMOVEMOD and NPCSTEP after CREATENPC, keyed by operation id 4;
  // the block gains SAY with name and text joined by a colon, then SETEVENT 10 and CLREVENT 11
  // before CALLBACK.
  ASSERT_EQ(DialogOutcome::kAdded, add_npc({kZhang, "4", "7", "1 2", "1", "2 3", kHello, "10", "11"}, boxes));
  EXPECT_BYTES_EQ("CREATENPC 3 12 5 6\r\n"
                  "CREATENPC 4 7 1 2\r\nNPCMOVEMOD 4 1\r\nNPCSTEP 4 2 3\r\n",
                  boxes.create_npc);
  EXPECT_BYTES_EQ("guard:\r\nCALLBACK\r\n\r\n" + kZhang + ":\r\nSAY 0 \"" + kZhang + ":" + kHello +
                      "\"\r\nSETEVENT 10\r\nCLREVENT 11\r\nCALLBACK\r\n\r\n",
                  boxes.npc_blocks);

  // Each box gets two blocks: kBao plus its operation id, which jumps on flag 30 to the kOpened
  // block, and that kOpened block with only CALLBACK.
  ASSERT_EQ(DialogOutcome::kAdded, add_box({"20", "1", "8 9", "30", "", "", ""}, boxes));
  // The set, clear and goods fields add SETEVENT 32, CLREVENT 33 and GAINGOODS 1 5 between the IF
  // line and CALLBACK.
  ASSERT_EQ(DialogOutcome::kAdded, add_box({"21", "2", "3 4", "31", "32", "33", "1 5"}, boxes));
  EXPECT_BYTES_EQ("CREATEBOX 20 1 8 9\r\nCREATEBOX 21 2 3 4\r\n", boxes.create_box);
  EXPECT_BYTES_EQ(kBao + "20:\r\nIF 30 " + kOpened + "20\r\nCALLBACK\r\n\r\n" + kOpened + "20:\r\nCALLBACK\r\n\r\n" +
                      kBao + "21:\r\nIF 31 " + kOpened + "21\r\nSETEVENT 32\r\nCLREVENT 33\r\nGAINGOODS 1 5\r\n" +
                      "CALLBACK\r\n\r\n" + kOpened + "21:\r\nCALLBACK\r\n\r\n",
                  boxes.box_blocks);

  ASSERT_EQ(DialogOutcome::kAdded, add_link({"41", "1 2 3 4", "2 1", false, false}, boxes));
  // The two flags each add their own line, FIGHTENABLE and FIGHTDISENABLE, ahead of LOADMAP.
  ASSERT_EQ(DialogOutcome::kAdded, add_link({"42", "5", "3 1", true, true}, boxes));
  EXPECT_BYTES_EQ(kLink + "41:\r\nLOADMAP 1 2 3 4\r\nSTARTCHAPTER 2 1\r\nCALLBACK\r\n\r\n" + kLink +
                      "42:\r\nFIGHTENABLE\r\nFIGHTDISENABLE\r\nLOADMAP 5\r\nSTARTCHAPTER 3 1\r\nCALLBACK\r\n\r\n",
                  boxes.link_blocks);

  // Every added event yields one GUTEVENT line of operation id and block label, in the order the
  // dialogs were used, across all three kinds.
  EXPECT_BYTES_EQ("GUTEVENT 3 guard\r\nGUTEVENT 4 " + kZhang + "\r\nGUTEVENT 20 " + kBao + "20\r\nGUTEVENT 21 " +
                      kBao + "21\r\nGUTEVENT 41 " + kLink + "41\r\nGUTEVENT 42 " + kLink + "42\r\n",
                  boxes.gut_events);
}

TEST(EventDialogsTest, AnEmptyRequiredFieldWritesNothing) {
  const NpcEntries npc{"a", "1", "2", "3 4", "1", "1 1", "x", "5", "6"};
  const BoxEntries box{"1", "2", "3 4", "5", "6", "7", "1 1"};
  const LinkEntries link{"41", "1 2 3 4", "2 1", true, false};
  // Nonempty starting text so that a rejected dialog can be proven to append nothing to any
  // buffer.
  EventBoxes boxes{"n", "nb", "b", "bb", "lb", "g"};
  const EventBoxes before = boxes;
  auto unchanged = [&] {
    return boxes.create_npc == before.create_npc && boxes.npc_blocks == before.npc_blocks &&
           boxes.create_box == before.create_box && boxes.box_blocks == before.box_blocks &&
           boxes.link_blocks == before.link_blocks && boxes.gut_events == before.gut_events;
  };
  // Blanks one required field at a time through a member pointer while the rest stay filled, so
  // each field alone must trigger kMissingField.
  for (std::string NpcEntries::*field : {&NpcEntries::name, &NpcEntries::operation_id, &NpcEntries::npc_number,
                                         &NpcEntries::position}) {
    NpcEntries entries = npc;
    entries.*field = "";
    EXPECT_EQ(DialogOutcome::kMissingField, add_npc(entries, boxes));
  }
  for (std::string BoxEntries::*field :
       {&BoxEntries::operation_id, &BoxEntries::box_number, &BoxEntries::position, &BoxEntries::opened_flag}) {
    BoxEntries entries = box;
    entries.*field = "";
    EXPECT_EQ(DialogOutcome::kMissingField, add_box(entries, boxes));
  }
  for (std::string LinkEntries::*field :
       {&LinkEntries::map_event, &LinkEntries::map_parameters, &LinkEntries::script_parameters}) {
    LinkEntries entries = link;
    entries.*field = "";
    EXPECT_EQ(DialogOutcome::kMissingField, add_link(entries, boxes));
  }
  // Checked once after all eleven rejections: a single stray write by any of them would show here.
  EXPECT_TRUE(unchanged());
  // 错误：名字 操作号 配角号码 初始坐标 为空。
  EXPECT_BYTES_EQ(hex("B4 ED CE F3 A3 BA C3 FB D7 D6 20 B2 D9 D7 F7 BA C5 20 C5 E4 BD C7 BA C5 C2 EB 20 B3 F5 CA BC D7"
                      "F8 B1 EA 20 CE AA BF D5 A1 A3"),
                  npc_missing_message());
}

// With empty boxes and default settings the header is just "@", the credit line, CALLBACK and the
// empty line, and content and bottom stay empty.
TEST(WizardAssemblyTest, NothingAddedAndNoSceneName) {
  ScriptBuffers buffers;
  // The scene part must be in the buffers before assembly, because assemble_script reads it from
  // there.
  buffers.scene_part = scene_part({});
  assemble_script({}, "", "2026/12/17", buffers);
  EXPECT_BYTES_EQ("@\r\n@Create by Talewright,2026/12/17\r\nCALLBACK\r\n\r\n", editor_text(buffers));
  EXPECT_EQ("", buffers.content);
  EXPECT_EQ("", buffers.bottom);
}

TEST(WizardAssemblyTest, BlocksStandByKindWhileGutEventsKeepTheOrderAdded) {
  EventBoxes boxes;
  // Added as link, NPC, box, yet the script lists NPC, box, then link blocks; only the GUTEVENT
  // lines keep this order.
  add_link({"41", "1 2 3 4", "2 1", false, false}, boxes);
  add_npc({"guard", "3", "12", "5 6", "", "", "", "", ""}, boxes);
  add_box({"20", "1", "8 9", "30", "", "", ""}, boxes);
  // Text typed into a block buffer is copied as it stands, so it lands after the box blocks and
  // before the link blocks.
  boxes.box_blocks += "@typed\r\n";  // the author's own line stays at its box's place
  ScriptBuffers buffers;
  buffers.scene_part = scene_part({true, true, kVillage});
  assemble_script(boxes, kVillage, "2026/12/17", buffers);
  EXPECT_BYTES_EQ("@" + kVillage + "\r\n@Create by Talewright,2026/12/17\r\n"
                  "CREATENPC 3 12 5 6\r\nCREATEBOX 20 1 8 9\r\n"
                  "SETSCENENAME \"" + kVillage + "\"\r\nSHOWSCENENAME\r\nCALLBACK\r\n\r\n"
                  "guard:\r\nCALLBACK\r\n\r\n" +
                      kBao + "20:\r\nIF 30 " + kOpened + "20\r\nCALLBACK\r\n\r\n" + kOpened +
                      "20:\r\nCALLBACK\r\n\r\n@typed\r\n" + kLink +
                      "41:\r\nLOADMAP 1 2 3 4\r\nSTARTCHAPTER 2 1\r\nCALLBACK\r\n\r\n"
                      "GUTEVENT 41 " + kLink + "41\r\nGUTEVENT 3 guard\r\nGUTEVENT 20 " + kBao + "20\r\n",
                  editor_text(buffers));
}

TEST(PageTextsTest, VersionAndNotes) {
  // Exact text, including the space after the dot.
  EXPECT_EQ("Talewright Ver: 1. 2", version_text());
  // 本向导可以帮您建立用于zad电子词典RPG开发工具的脚本文件。 / eleven lines of one blank / 要开始，请单击“下一步”。
  EXPECT_BYTES_EQ(hex("B1 BE CF F2 B5 BC BF C9 D2 D4 B0 EF C4 FA BD A8 C1 A2 D3 C3 D3 DA 7A 61 64 B5 E7 D7 D3 B4 CA B5"
                      "E4 52 50 47 BF AA B7 A2 B9 A4 BE DF B5 C4 BD C5 B1 BE CE C4 BC FE A1 A3") +
                      repeat("\r\n ", 11) + "\r\n" +
                      hex("D2 AA BF AA CA BC A3 AC C7 EB B5 A5 BB F7 A1 B0 CF C2 D2 BB B2 BD A1 B1 A1 A3"),
                  welcome_note());
}

}  // namespace
}  // namespace zadkit::wizard

/*
 * Checks the catalogue against an independent UTF-8 copy of all 69 rows, converting each expected
 * text with gbk at compare time, so both the data and its conversion are covered. It also checks
 * it against the compiler's side: every keyword must name an opcode, and every syntax line, cut by
 * the real tokenizer, must pass as many parameters as the command table requires. The nine table
 * commands the catalogue leaves out are listed explicitly. The last tests pin the caption-only
 * lookup and the exact bytes of a three-line template prompt.
 */
#include "wizard/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/codec.h"
#include "platform/testing/testing.h"
#include "script/command_table.h"
#include "script/tokenizer.h"
#include "wizard/editor_text.h"

namespace zadkit::wizard {
namespace {
using platform::gbk;
using zadkit::testing::hex;

// Mirrors the six text columns of the catalogue's rows; the action is not stored but recomputed
// from the keyword in the test.
struct ExpectedEntry {
  const char* caption;  // UTF-8 here; the catalogue holds GBK
  const char* key;
  const char* category;
  const char* keyword;
  const char* syntax;
  const char* help;
};

// Every entry in the order the tree shows it.
const ExpectedEntry kExpected[] = {
    {"播放音乐", "music", "mtbf", "MUSIC", "",
     ""},
    {"播放动画", "movie", "mtbf", "MOVIE", "MOVIE type team x y ctl",
     "播放动画，type和team为参数,(x,y)动画的相对屏幕左上角坐标的偏移,ctl为1时按键动画结束,ctl为2时背景不变,ctl为3时按键动画结束及背景不变"},
    {"载入地图", "loadmap", "yxcj", "LOADMAP", "LOADMAP m n x y",
     "载入号码n,类型m的地图，初始位置（x，y）"},
    {"显示场景名称", "showscenename", "yxcj", "SHOWSCENENAME", "SHOWSCENENAME",
     ""},
    {"定位屏幕", "screens", "yxcj", "SCREENS", "SCREENS x y",
     "屏幕左上角定位到地图的（x，y）处"},
    {"刷新屏幕", "showscreen", "yxcj", "SHOWSCREEN", "SHOWSCREEN",
     ""},
    {"创建主角", "", "yxjs", "CREATEACTOR", "CREATEACTOR actor x y",
     "创建主角号码actor，位置为（x，y）"},
    {"转移控制", "", "yxjs", "SETCONTROLID", "SETCONTROLID actor",
     "设置角色号actor为当前控制(默认的被控制角色——游戏的主人翁的id=1"},
    {"主角离队", "", "yxjs", "DELETEACTOR", "DELETEACTOR actor",
     "主角角色离队，从角色队列中删除指定主角号码actor的角色"},
    {"创建配角", "", "yxjs", "CREATENPC", "CREATENPC id npc x y",
     "创建配角号码npc，位置为（x，y），id为操作号"},
    {"删除配角", "", "yxjs", "DELETENPC", "DELETENPC id",
     "删除操作号为id的配角"},
    {"删除所有配角", "", "yxjs", "DELALLNPC", "DELALLNPC",
     "删除当前场景所有NPC"},
    {"改变配角面向", "", "yxjs", "NPCSTEP", "NPCSTEP id faceto step",
     "id角色，0为主角,faceto 面向，step 脚步"},
    {"移动配角", "", "yxjs", "MOVE", "MOVE id x y",
     "将操作号为id的NPC角色移动到（x，y）处——主角不可以移动"},
    {"设置配角运动模式", "", "yxjs", "NPCMOVEMOD", "NPCMOVEMOD id mode",
     "配角的运动模式，id为操作号，mode为 1 时随机运动，为 0 时原地不动,为 4 激活状态——只换图片，不改变位置（适合动态的物品对象）"},
    {"面对面", "", "yxjs", "FACETOFACE", "FACETOFACE n m",
     "角色n与角色m面相对，0为主角"},
    {"创建宝箱", "", "yxjs", "CREATEBOX", "CREATEBOX id boxindex x y",
     "创建一个宝箱，宝箱号码boxindex，位置为（x，y），id为操作号"},
    {"打开宝箱", "", "yxjs", "BOXOPEN", "BOXOPEN id",
     "使宝箱为打开状态（显示第二张图片）"},
    {"删除宝箱", "", "yxjs", "DELETEBOX", "DELETEBOX id",
     "删除操作号为id的宝箱"},
    {"载入脚本(START)", "STARTCHAPTER", "jbdy", "STARTCHAPTER", "STARTCHAPTER m n",
     "载入号为n，类型为m的脚本，当前脚本结束"},
    {"退出脚本(CALLBACK)", "CALLBACK", "jbdy", "CALLBACK", "CALLBACK",
     ""},
    {"调用脚本(CALL)", "CALLCHAPTER", "jbdy", "CALLCHAPTER", "CALLCHAPTER m n",
     "调用号为n，类型为m的脚本，当前脚本执行位置被保存，所有资源不初始化；当被调用脚本CALLBACK时，返回调用位置继续执行。（注意：调用前后资源都不进行初始化，被调用脚本也会影响调用后的资源状况）"},
    {"返回脚本(RETURN)", "RETURN", "jbdy", "RETURN", "RETURN",
     "返回到调用位置的下一句(和CALLBACKDE的区别除了返回区别外，还有一个重要的是本语句会恢复原脚本的事件跳转表等脚本信息)"},
    {"直接跳转", "GOTO", "tzzl", "GOTO", "GOTO label",
     "跳转到脚本地址标号为label处运行"},
    {"如果跳转", "IF", "tzzl", "IF", "IF n label",
     "如果事件标志为1，跳转到脚本地址标号为label处运行"},
    {"触发跳转", "GUTEVENT", "tzzl", "GUTEVENT", "GUTEVENT n label",
     "当角色触发到地图事件n时，跳转到label下执行"},
    {"相等跳转", "IFCMP", "tzzl", "IFCMP", "IFCMP n m label",
     "脚标号为n变量与数m相等就跳转到脚本地址标号为label处运行"},
    {"大小跳转", "DISCMP", "tzzl", "DISCMP", "DISCMP n m lowaddr higaddr",
     "脚标号为n变量与数m，小于数m跳到lowaddr执行脚本，大于数m跳到higaddr执行脚本，等于不跳转"},
    {"游戏结束", "GAMEOVER", "yqgn", "GAMEOVER", "GAMEOVER",
     ""},
    {"设置金钱", "SETMONEY", "yqgn", "SETMONEY", "SETMONEY money",
     "设置现钱数目为money"},
    {"得到金钱", "GAINMONEY", "yqgn", "GAINMONEY", "GAINMONEY money",
     "得到数目为money的钱"},
    {"失去金钱", "USEMONEY", "yqgn", "USEMONEY", "USEMONEY money",
     "用去（丢失）数目为money的钱"},
    {"买入物品", "BUY", "yqgn", "BUY", "BUY ",
     "买卖，t0 ... tsum为物品类型，每种以空格分开，在\"中(最多20种)"},
    {"卖出物品", "SALE", "yqgn", "SALE", "SALE",
     ""},
    {"初始化随机战斗", "INITFIGHT", "yqgn", "INITFIGHT", "INITFIGHT f0 f1 f2 f3 f4 f5 f6 f7 scrb scrl scrr",
     "初始化随即战斗参数并开启随机战斗，f0-f7为可能出现的敌人的种类，scrb为大战斗背景，scrl为左下角图，scrr为右上角图"},
    {"开启随机战斗", "FIGHTENABLE", "yqgn", "FIGHTENABLE", "FIGHTENABLE",
     ""},
    {"关闭随机战斗", "FIGHTDISENABLE", "yqgn", "FIGHTDISENABLE", "FIGHTDISENABLE",
     ""},
    {"进入战斗", "ENTERFIGHT", "yqgn", "ENTERFIGHT", "ENTERFIGHT roundmax f0 f1 f2 scrb scrl scrr evtrnd0 evtrnd1 evtrnd2 evt0 evt1 evt2 lossto winto",
     "进入战斗，roundmax为限定最多回合数（0为无限），f0-f2为敌人，evtrnd0-evtrnd2为战斗触发事件回合，evt0-evt2为相应的事件号,lossto为战斗失败时跳转到的地址标号,winto为战斗胜利时跳转到的地址标号,scrb为大战斗背景，scrl为左下角图，scrr为右上角图"},
    {"学习法术", "LEARNMAGIC", "yqgn", "LEARNMAGIC", "LEARNMAGIC actor type index",
     "号码actor的主角学会法术类型为type，序号为index的法术"},
    {"删除物品", "DELETEGOODS", "yqgn", "DELETEGOODS", "DELETEGOODS type index erradr",
     "删除物品链中的物品（type，index），如果物品链中无此物品即跳到erradr处执行"},
    {"角色升级", "ACTORLAYERUP", "yqgn", "ACTORLAYERUP", "ACTORLAYERUP id level",
     "角色id升到第level级,如果现级别大于或等于level则不升级"},
    {"禁止存档", "DISABLESAVE", "yqgn", "DISABLESAVE", "DISABLESAVE",
     ""},
    {"允许存档", "ENABLESAVE", "yqgn", "ENABLESAVE", "ENABLESAVE",
     ""},
    {"调用存档", "GAMESAVE", "yqgn", "GAMESAVE", "GAMESAVE",
     ""},
    {"定时触发事件", "SETEVENTTIMER", "yqgn", "SETEVENTTIMER", "SETEVENTTIMER event timer",
     "定时触发事件event，定时时间为timer*0.5秒"},
    {"开启坐标显示", "ENABLESHOWPOS", "yqgn", "ENABLESHOWPOS", "ENABLESHOWPOS",
     ""},
    {"关闭坐标显示", "DISABLESHOWPOS", "yqgn", "DISABLESHOWPOS", "DISABLESHOWPOS",
     ""},
    {"获得物品", "GAINGOODS", "wpcz", "GAINGOODS", "GAINGOODS type index",
     "获得物品，类型为type，号码为index"},
    {"使用物品", "USEGOODS", "wpcz", "USEGOODS", "USEGOODS type index erradr",
     "使用物品链中的一个物品（type，index），如果物品链中无此物品即跳到erradr处执行"},
    {"使用N个物品", "USEGOODSNUM", "wpcz", "USEGOODSNUM", "USEGOODSNUM type index num erradr",
     "使用物品链中的num个物品（type，index），如果物品链中无此物品或该物品个数小于num，即跳到erradr处执行且物品链中物品不变"},
    {"检测物品", "TESTGOODSNUM", "wpcz", "TESTGOODSNUM", "TESTGOODSNUM type index num adrequ adrmore",
     "检测物品链中的物品（type，index）的个数，如果物品链中无此物品或该物品个数小于num，即不跳转；如果个数等于num，跳到adrequ处执行；如果个数大于num，跳到adrmore处执行"},
    {"设置事件", "SETEVENT", "jshblcz", "SETEVENT", "SETEVENT n",
     "将事件n标志设置为1"},
    {"清除事件", "CLREVENT", "jshblcz", "CLREVENT", "CLREVENT n",
     "将事件n标志设置为0"},
    {"变量赋值", "SET", "jshblcz", "SET", "SET n m",
     "脚标号为n的变量内容为m"},
    {"变量相加", "ADD", "jshblcz", "ADD", "ADD n m",
     "脚标号为n的变量与数m相加，结果存到脚标号为n的变量中"},
    {"变量相减", "SUB", "jshblcz", "SUB", "SUB n m",
     "脚标号为n的变量减去数m，结果存到脚标号为n的变量中"},
    {"两变量相等", "SETTO", "jshblcz", "SETTO", "SETTO n1 n2",
     "将变量n1的值赋给变量n2"},
    {"双选菜单", "CHOICE", "xzcd", "CHOICE", "CHOICE \"\" \"\" adress",
     "选择框，选择第一个不跳转，选择第二个脚本跳转到地址adress处(\"中的字符数为9个汉字或19个ASCII字符）"},
    {"多选菜单", "MENU", "xzcd", "MENU", "MENU choice \"\"",
     "多项选择菜单，“......”为菜单项字符，项与项间以空格分开（如 “离开 继续前进 瞬移” ），项数不限；选择结果存放在脚标号为choice的变量中，0为跳出没选择，其他值为选中项序号"},
    {"检测属性", "ATTRIBTEST", "jssxjsjxg", "ATTRIBTEST", "ATTRIBTEST actor type attrval lowaddr higaddr",
     "检测号码actor的主角的type（0-级别，1-攻击力，2-防御力，3-身法，4-生命，5-真气当前值，6-当前经验值，7-灵力，8-幸运，9-攻击的异常回合数，10-对特殊状态的免疫，11-普通攻击可能产生异常状态，12-合体法术，13-每回合变化生命，14-每回合变化真气，15-头戴，16-身穿，17-肩披，18-护腕，19-手持，20-脚蹬，21-佩戴1，22-佩戴2，23-生命上限，24-真气上限）属性，属性值小于attrval跳到lowaddr执行脚本，属性值大于attrval跳到higaddr执行脚本，等于不跳转"},
    {"设置属性", "ATTRIBSET", "jssxjsjxg", "ATTRIBSET", "ATTRIBSET actor type attrval",
     "设置号码actor的主角的type（0-级别，1-攻击力，2-防御力，3-身法，4-生命，5-真气当前值，6-当前经验值，7-灵力，8-幸运，9-攻击的异常回合数，10-对特殊状态的免疫，11-普通攻击可能产生异常状态，12-合体法术，13-每回合变化生命，14-每回合变化真气，15-生命上限，16-真气上限）属性，属性值等于attrval"},
    {"增加属性", "ATTRIBADD", "jssxjsjxg", "ATTRIBADD", "ATTRIBADD actor type attrval",
     "号码actor的主角的type（0-级别，1-攻击力，2-防御力，3-身法，4-生命，5-真气当前值，6-当前经验值，7-灵力，8-幸运，9-攻击的异常回合数，10-生命上限，11-真气上限）属性值加上attrval"},
    {"恢复生命", "RESUMEACTORHP", "jssxjsjxg", "RESUMEACTORHP", "RESUMEACTORHP id rade",
     "恢复角色id生命rade%(一般用于剧情战斗失败,而游戏继续)"},
    {"检测金钱", "TESTMONEY", "jssxjsjxg", "TESTMONEY", "TESTMONEY money lessadr",
     "检测玩家金钱，如果金钱少于money，即跳到lessadr处执行"},
    {"显示字幕", "SHOWGUT", "xsxx", "SHOWGUT", "",
     ""},
    {"显示消息", "MESSAGE", "xsxx", "MESSAGE", "MESSAGE \"\"",
     "用消息框显示 “...”中信息（每行最多显示8个汉字，最多可显示5行），等待按键才返回"},
    {"限时消息", "TIMEMSG", "xsxx", "TIMEMSG", "TIMEMSG time \"\"",
     "用消息框显示“...”中信息（每行最多显示8个汉字，最多可显示5行），延时time*10毫秒，如果time为0则要按键才显示结束。"},
    {"人物说话", "SAY", "xsxx", "SAY", "SAY pos \"\"",
     "将“”中的内容打印到屏幕上，pos为说话的附带贴图号，0为没有贴图"},
    {"随机几率", "RANDRADE", "", "RANDRADE", "RANDRADE rade trueadr",
     "产生1000份之rade的随机机率，如果命中，即跳到erradr处执行"},
};

// Compares the categories by index, so it fails on a reordering as well as on a wrong caption or
// key.
TEST(Catalogue, CategoriesInTreeOrder) {
  const std::pair<const char*, const char*> expected[] = {
      {"媒体播放", "mtbf"}, {"游戏场景", "yxcj"}, {"游戏角色", "yxjs"}, {"脚本调用", "jbdy"},
      {"跳转指令", "tzzl"}, {"引擎功能", "yqgn"}, {"物品操作", "wpcz"}, {"事件和变量操作", "jshblcz"},
      {"选择菜单", "xzcd"}, {"角色属性检测及修改", "jssxjsjxg"}, {"显示信息", "xsxx"}};
  const auto& categories = catalogue_categories();
  // Asserted first so the loop below cannot index past the end of `expected` when the catalogue
  // has more categories.
  ASSERT_EQ(categories.size(), std::size(expected));
  for (size_t i = 0; i < categories.size(); ++i) {
    // Streaming the index adds it to the failure message, naming which category differs.
    EXPECT_EQ(categories[i].caption, gbk(expected[i].first)) << i;
    EXPECT_EQ(categories[i].key, expected[i].second) << i;
  }
}

// Checks every column of every entry in order, plus a few raw byte forms.
TEST(Catalogue, EntriesInTreeOrderWithTheirTexts) {
  const auto& entries = catalogue_entries();
  // Stops this test if the count differs from the 69 expected rows, so entries[i] and kExpected[i]
  // are always in range below.
  ASSERT_EQ(entries.size(), std::size(kExpected));
  for (size_t i = 0; i < entries.size(); ++i) {
    const ExpectedEntry& expected = kExpected[i];
    // Numbers failures from 1, matching the row numbers commented in the catalogue; for example
    // entries[32] reports as "entry 33 BUY".
    SCOPED_TRACE(::testing::Message() << "entry " << i + 1 << " " << expected.keyword);
    EXPECT_EQ(entries[i].caption, gbk(expected.caption));
    EXPECT_EQ(entries[i].key, expected.key);
    EXPECT_EQ(entries[i].category, expected.category);
    EXPECT_EQ(entries[i].keyword, expected.keyword);
    EXPECT_EQ(entries[i].syntax, gbk(expected.syntax));
    EXPECT_EQ(entries[i].help, gbk(expected.help));
    // Every row except SHOWGUT must carry kTemplate, including MUSIC with its empty syntax.
    EXPECT_EQ(entries[i].action, std::string_view(expected.keyword) == "SHOWGUT" ? EntryAction::kCaptionDialog
                                                                                 : EntryAction::kTemplate);
  }
  // The GBK form itself, and a double quote that belongs to a text.
  EXPECT_EQ(entries[32].caption, hex("C2 F2 C8 EB CE EF C6 B7"));  // 买入物品
  // The trailing blank is kept; it is ASCII, so gbk leaves it unchanged and a plain literal
  // compares equal.
  EXPECT_EQ(entries[32].syntax, "BUY ");
  // An explicit byte string rather than gbk(...), so the expected bytes do not depend on the
  // converter under test; the ASCII run and the quote stay single bytes among the two-byte
  // characters.
  EXPECT_EQ(entries[32].help, hex("C2 F2 C2 F4 A3 AC 74 30 20 2E 2E 2E 20 74 73 75 6D CE AA CE EF C6 B7 C0 E0 D0 CD"
                                  "A3 AC C3 BF D6 D6 D2 D4 BF D5 B8 F1 B7 D6 BF AA A3 AC D4 DA 22 D6 D0 28 D7 EE"
                                  "B6 E0 32 30 D6 D6 29"));  // 买卖，t0 ... tsum为物品类型，每种以空格分开，在"中(最多20种)
  // entries[57] is row 58 (CHOICE); its two pairs of empty quotes are kept literally for the
  // author to fill.
  EXPECT_EQ(entries[57].syntax, "CHOICE \"\" \"\" adress");
}

// The number of parameters a line passes, as the compiler cuts it.
int parameters_of(std::string_view line) {
  // ScriptSource is built from an owned std::string copy of the view, so the line's bytes stay
  // alive while the tokens are read.
  std::string bytes(line);
  script::ScriptSource source(bytes);
  script::LineTokens tokens;
  // Reads only the first line of the source, which is the whole line here.
  script::read_line_tokens(tokens, source);
  // The count includes the keyword, so "SET n m" yields 2 and a bare "GAMEOVER" yields 0.
  return tokens.count - 1;
}

// Ties each catalogue entry to its opcode and checks both directions: every entry names a command,
// and only the nine listed commands lack an entry.
TEST(Catalogue, AgreesWithTheCommandTable) {
  std::set<std::string> offered;
  for (const CatalogueEntry& entry : catalogue_entries()) {
    SCOPED_TRACE(entry.keyword);
    // An unknown keyword ends this test here, before the table is indexed with an empty opcode.
    auto opcode = script::find_opcode(entry.keyword);
    ASSERT_TRUE(opcode);
    offered.insert(entry.keyword);
    // The opcode's numeric value indexes kCommandTable, so the table's order must follow the
    // opcode values.
    const int count = script::kCommandTable[static_cast<size_t>(*opcode)].parameter_count;
    if (entry.action == EntryAction::kCaptionDialog) {
      // SHOWGUT has no syntax line; the line that showgut_line builds with an empty text stands in
      // for it and must pass the table's count.
      EXPECT_EQ(parameters_of(showgut_line(kShowgutCommand, "")), count);
    } else if (entry.keyword == "MUSIC") {
      // MUSIC is the only entry excused from the count check; the test pins only that its template
      // stays empty.
      EXPECT_EQ(entry.syntax, "");  // the one entry without a template
    } else if (entry.keyword == "BUY") {
      // BUY's syntax "BUY " alone lacks the goods, so a quoted list is appended, giving "BUY
      // \"1001 2002\"" for the tokenizer.
      EXPECT_EQ(parameters_of(entry.syntax + "\"1001 2002\""), count);  // the author adds the goods list
    } else {
      // With no blank, find returns npos and substr keeps the whole syntax, so a bare "GAMEOVER"
      // still equals its keyword.
      EXPECT_EQ(entry.syntax.substr(0, entry.syntax.find(' ')), entry.keyword);
      EXPECT_EQ(parameters_of(entry.syntax), count) << entry.syntax;
    }
  }
  // 69 distinct keywords prove no two entries name the same command.
  EXPECT_EQ(offered.size(), size_t{kEntryCount});
  // Collects the table's keywords that no entry offers; adding a command to the table means
  // cataloguing it or naming it in the set below.
  std::set<std::string> left;
  for (const auto& command : script::kCommandTable) {
    if (!offered.count(std::string(command.keyword))) left.insert(std::string(command.keyword));
  }
  EXPECT_EQ(left, (std::set<std::string>{"MAPEVENT", "ACTOREVENT", "ACTORMOVE", "ACTORSPEED", "SCREENR", "SCREENA",
                                         "EVENT", "MONEY", "SETSCENENAME"}));
}

// Lookup is by GBK caption alone, never by category caption or keyword.
TEST(Catalogue, FindsEntriesByCaptionOnly) {
  EXPECT_EQ(find_entry(gbk("游戏角色")), nullptr);  // a category
  // A raw ASCII keyword finds nothing, because every caption is GBK and none is spelled like a
  // keyword.
  EXPECT_EQ(find_entry("RANDRADE"), nullptr);       // a keyword is no caption
  ASSERT_NE(find_entry(gbk("随机几率")), nullptr);
  // RANDRADE is the only entry with an empty category, which puts it at the tree's root.
  EXPECT_EQ(find_entry(gbk("随机几率"))->category, "");
  EXPECT_EQ(find_entry(gbk("显示字幕"))->action, EntryAction::kCaptionDialog);
}

// Pins the exact bytes of three prompts, including one whose help is empty and one whose syntax
// and help are both empty.
TEST(Catalogue, TemplatePromptHasThreeLines) {
  // The GBK bytes of kParameterHint, leading blanks included, written out so the expected prompt
  // does not reuse the catalogue's own conversion.
  const std::string hint = hex("20 20 20 28 D4 DA B2 CE CA FD C9 CF CB AB BB F7 CA F3 B1 EA D7 F3 BC FC BF C9 D1 A1"
                               "B6 A8 B2 CE CA FD 29");  //    (在参数上双击鼠标左键可选定参数)
  // Each case pairs a UTF-8 caption with the exact GBK prompt expected for it.
  struct Case {
    const char* caption;
    std::string expected;
  } cases[] = {
      {"载入地图", hex("D4 D8 C8 EB B5 D8 CD BC") + hint + "\r\nLOADMAP m n x y\r\n" +
                       hex("D4 D8 C8 EB BA C5 C2 EB 6E 2C C0 E0 D0 CD 6D B5 C4 B5 D8 CD BC A3 AC B3 F5 CA BC CE BB"
                           "D6 C3 A3 A8 78 A3 AC 79 A3 A9")},  // 载入地图; 载入号码n,类型m的地图，初始位置（x，y）
      {"游戏结束", hex("D3 CE CF B7 BD E1 CA F8") + hint + "\r\nGAMEOVER\r\n"},  // 游戏结束
      {"播放音乐", gbk("播放音乐") + hint + "\r\n\r\n"},
  };
  // Each caption is looked up through find_entry, so a failed lookup stops that case before the
  // pointer is used.
  for (const auto& c : cases) {
    const CatalogueEntry* entry = find_entry(gbk(c.caption));
    ASSERT_NE(entry, nullptr) << c.caption;
    EXPECT_EQ(template_prompt(*entry), c.expected) << c.caption;
  }
  // The longest help text stands unchanged as the third line.
  const CatalogueEntry* attributes = find_entry(gbk("检测属性"));
  // Converts back to UTF-8 so that characters can be counted independently of GBK's mix of one-
  // and two-byte codes.
  std::string utf8 = platform::gbk_to_utf8(attributes->help).value();
  // Counts every byte that is not a continuation byte (10xxxxxx), which is one per character: a
  // three-byte Chinese character and a one-byte digit each add 1, giving 266.
  EXPECT_EQ(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }), 266);
}

}  // namespace
}  // namespace zadkit::wizard

/*
 * Builds the editor's command catalogue from two constexpr tables written in UTF-8. Captions,
 * syntax lines and help texts are converted to GBK the first time a caller asks for the lists,
 * while keys, category keys and keywords are copied as they are. Each list is built once into a
 * function-local static, so every caller shares the same vectors and the pointers that find_entry
 * returns into them. template_prompt then joins one entry's texts into the prompt of the input
 * box, and the keyword alone decides whether an entry uses that template or the caption dialog.
 */
#include "wizard/catalogue.h"

#include <array>

#include "platform/codec.h"

namespace zadkit::wizard {
namespace {
using platform::gbk;

// One row of kEntries, with the same six texts as a CatalogueEntry but without the action, which
// build_entries derives from the keyword.
struct EntryRow {
  std::string_view caption;  // UTF-8 here, GBK once converted
  // Empty for the thirteen entries under "游戏角色" (rows 7 to 19); copied unconverted, so it must
  // stay ASCII.
  std::string_view key;
  // Must equal the key of a kCategories row or be empty; only row 69 (RANDRADE) is empty and so
  // sits at the tree's root.
  std::string_view category;
  // Compared byte for byte with kShowgutKeyword to pick the action; not converted, so it stays
  // ASCII.
  std::string_view keyword;
  // Empty for MUSIC and SHOWGUT; otherwise it starts with the keyword, and BUY's ends in a blank
  // for the author's goods list.
  std::string_view syntax;
  std::string_view help;
};

// One category node; its caption becomes GBK in build_categories and its key is copied as is.
struct CategoryRow {
  std::string_view caption;  // UTF-8 here
  std::string_view key;
};

// The brace list gives exactly kCategoryCount rows, in the order the tree adds them; a row beyond
// that count would not compile.
constexpr std::array<CategoryRow, kCategoryCount> kCategories{{
    {"媒体播放", "mtbf"},
    {"游戏场景", "yxcj"},
    {"游戏角色", "yxjs"},
    {"脚本调用", "jbdy"},
    {"跳转指令", "tzzl"},
    {"引擎功能", "yqgn"},
    {"物品操作", "wpcz"},
    {"事件和变量操作", "jshblcz"},
    {"选择菜单", "xzcd"},
    {"角色属性检测及修改", "jssxjsjxg"},
    {"显示信息", "xsxx"},
}};

// Caption, node key, category key, keyword, syntax line, help text. The
// caption dialog of SHOWGUT has neither syntax line nor help text here; it
// shows its own explanation.
constexpr std::array<EntryRow, kEntryCount> kEntries{{
    {"播放音乐", "music", "mtbf", "MUSIC", "",
     ""},  // 1
    {"播放动画", "movie", "mtbf", "MOVIE", "MOVIE type team x y ctl",
     "播放动画，type和team为参数,(x,y)动画的相对屏幕左上角坐标的偏移,ctl为1时按键动画结束,ctl为2时背景不变,ctl为3时按键动画结束及背景不变"},  // 2
    {"载入地图", "loadmap", "yxcj", "LOADMAP", "LOADMAP m n x y",
     "载入号码n,类型m的地图，初始位置（x，y）"},  // 3
    {"显示场景名称", "showscenename", "yxcj", "SHOWSCENENAME", "SHOWSCENENAME",
     ""},  // 4
    {"定位屏幕", "screens", "yxcj", "SCREENS", "SCREENS x y",
     "屏幕左上角定位到地图的（x，y）处"},  // 5
    {"刷新屏幕", "showscreen", "yxcj", "SHOWSCREEN", "SHOWSCREEN",
     ""},  // 6
    {"创建主角", "", "yxjs", "CREATEACTOR", "CREATEACTOR actor x y",
     "创建主角号码actor，位置为（x，y）"},  // 7
    {"转移控制", "", "yxjs", "SETCONTROLID", "SETCONTROLID actor",
     "设置角色号actor为当前控制(默认的被控制角色——游戏的主人翁的id=1"},  // 8
    {"主角离队", "", "yxjs", "DELETEACTOR", "DELETEACTOR actor",
     "主角角色离队，从角色队列中删除指定主角号码actor的角色"},  // 9
    {"创建配角", "", "yxjs", "CREATENPC", "CREATENPC id npc x y",
     "创建配角号码npc，位置为（x，y），id为操作号"},  // 10
    {"删除配角", "", "yxjs", "DELETENPC", "DELETENPC id",
     "删除操作号为id的配角"},  // 11
    {"删除所有配角", "", "yxjs", "DELALLNPC", "DELALLNPC",
     "删除当前场景所有NPC"},  // 12
    {"改变配角面向", "", "yxjs", "NPCSTEP", "NPCSTEP id faceto step",
     "id角色，0为主角,faceto 面向，step 脚步"},  // 13
    {"移动配角", "", "yxjs", "MOVE", "MOVE id x y",
     "将操作号为id的NPC角色移动到（x，y）处——主角不可以移动"},  // 14
    {"设置配角运动模式", "", "yxjs", "NPCMOVEMOD", "NPCMOVEMOD id mode",
     "配角的运动模式，id为操作号，mode为 1 时随机运动，为 0 时原地不动,为 4 激活状态——只换图片，不改变位置（适合动态的物品对象）"},  // 15
    {"面对面", "", "yxjs", "FACETOFACE", "FACETOFACE n m",
     "角色n与角色m面相对，0为主角"},  // 16
    {"创建宝箱", "", "yxjs", "CREATEBOX", "CREATEBOX id boxindex x y",
     "创建一个宝箱，宝箱号码boxindex，位置为（x，y），id为操作号"},  // 17
    {"打开宝箱", "", "yxjs", "BOXOPEN", "BOXOPEN id",
     "使宝箱为打开状态（显示第二张图片）"},  // 18
    {"删除宝箱", "", "yxjs", "DELETEBOX", "DELETEBOX id",
     "删除操作号为id的宝箱"},  // 19
    {"载入脚本(START)", "STARTCHAPTER", "jbdy", "STARTCHAPTER", "STARTCHAPTER m n",
     "载入号为n，类型为m的脚本，当前脚本结束"},  // 20
    {"退出脚本(CALLBACK)", "CALLBACK", "jbdy", "CALLBACK", "CALLBACK",
     ""},  // 21
    {"调用脚本(CALL)", "CALLCHAPTER", "jbdy", "CALLCHAPTER", "CALLCHAPTER m n",
     "调用号为n，类型为m的脚本，当前脚本执行位置被保存，所有资源不初始化；当被调用脚本CALLBACK时，返回调用位置继续执行。（注意：调用前后资源都不进行初始化，被调用脚本也会影响调用后的资源状况）"},  // 22
    {"返回脚本(RETURN)", "RETURN", "jbdy", "RETURN", "RETURN",
     "返回到调用位置的下一句(和CALLBACKDE的区别除了返回区别外，还有一个重要的是本语句会恢复原脚本的事件跳转表等脚本信息)"},  // 23
    {"直接跳转", "GOTO", "tzzl", "GOTO", "GOTO label",
     "跳转到脚本地址标号为label处运行"},  // 24
    {"如果跳转", "IF", "tzzl", "IF", "IF n label",
     "如果事件标志为1，跳转到脚本地址标号为label处运行"},  // 25
    {"触发跳转", "GUTEVENT", "tzzl", "GUTEVENT", "GUTEVENT n label",
     "当角色触发到地图事件n时，跳转到label下执行"},  // 26
    {"相等跳转", "IFCMP", "tzzl", "IFCMP", "IFCMP n m label",
     "脚标号为n变量与数m相等就跳转到脚本地址标号为label处运行"},  // 27
    {"大小跳转", "DISCMP", "tzzl", "DISCMP", "DISCMP n m lowaddr higaddr",
     "脚标号为n变量与数m，小于数m跳到lowaddr执行脚本，大于数m跳到higaddr执行脚本，等于不跳转"},  // 28
    {"游戏结束", "GAMEOVER", "yqgn", "GAMEOVER", "GAMEOVER",
     ""},  // 29
    {"设置金钱", "SETMONEY", "yqgn", "SETMONEY", "SETMONEY money",
     "设置现钱数目为money"},  // 30
    {"得到金钱", "GAINMONEY", "yqgn", "GAINMONEY", "GAINMONEY money",
     "得到数目为money的钱"},  // 31
    {"失去金钱", "USEMONEY", "yqgn", "USEMONEY", "USEMONEY money",
     "用去（丢失）数目为money的钱"},  // 32
    {"买入物品", "BUY", "yqgn", "BUY", "BUY ",
     "买卖，t0 ... tsum为物品类型，每种以空格分开，在\"中(最多20种)"},  // 33
    {"卖出物品", "SALE", "yqgn", "SALE", "SALE",
     ""},  // 34
    {"初始化随机战斗", "INITFIGHT", "yqgn", "INITFIGHT", "INITFIGHT f0 f1 f2 f3 f4 f5 f6 f7 scrb scrl scrr",
     "初始化随即战斗参数并开启随机战斗，f0-f7为可能出现的敌人的种类，scrb为大战斗背景，scrl为左下角图，scrr为右上角图"},  // 35
    {"开启随机战斗", "FIGHTENABLE", "yqgn", "FIGHTENABLE", "FIGHTENABLE",
     ""},  // 36
    {"关闭随机战斗", "FIGHTDISENABLE", "yqgn", "FIGHTDISENABLE", "FIGHTDISENABLE",
     ""},  // 37
    {"进入战斗", "ENTERFIGHT", "yqgn", "ENTERFIGHT", "ENTERFIGHT roundmax f0 f1 f2 scrb scrl scrr evtrnd0 evtrnd1 evtrnd2 evt0 evt1 evt2 lossto winto",
     "进入战斗，roundmax为限定最多回合数（0为无限），f0-f2为敌人，evtrnd0-evtrnd2为战斗触发事件回合，evt0-evt2为相应的事件号,lossto为战斗失败时跳转到的地址标号,winto为战斗胜利时跳转到的地址标号,scrb为大战斗背景，scrl为左下角图，scrr为右上角图"},  // 38
    {"学习法术", "LEARNMAGIC", "yqgn", "LEARNMAGIC", "LEARNMAGIC actor type index",
     "号码actor的主角学会法术类型为type，序号为index的法术"},  // 39
    {"删除物品", "DELETEGOODS", "yqgn", "DELETEGOODS", "DELETEGOODS type index erradr",
     "删除物品链中的物品（type，index），如果物品链中无此物品即跳到erradr处执行"},  // 40
    {"角色升级", "ACTORLAYERUP", "yqgn", "ACTORLAYERUP", "ACTORLAYERUP id level",
     "角色id升到第level级,如果现级别大于或等于level则不升级"},  // 41
    {"禁止存档", "DISABLESAVE", "yqgn", "DISABLESAVE", "DISABLESAVE",
     ""},  // 42
    {"允许存档", "ENABLESAVE", "yqgn", "ENABLESAVE", "ENABLESAVE",
     ""},  // 43
    {"调用存档", "GAMESAVE", "yqgn", "GAMESAVE", "GAMESAVE",
     ""},  // 44
    {"定时触发事件", "SETEVENTTIMER", "yqgn", "SETEVENTTIMER", "SETEVENTTIMER event timer",
     "定时触发事件event，定时时间为timer*0.5秒"},  // 45
    {"开启坐标显示", "ENABLESHOWPOS", "yqgn", "ENABLESHOWPOS", "ENABLESHOWPOS",
     ""},  // 46
    {"关闭坐标显示", "DISABLESHOWPOS", "yqgn", "DISABLESHOWPOS", "DISABLESHOWPOS",
     ""},  // 47
    {"获得物品", "GAINGOODS", "wpcz", "GAINGOODS", "GAINGOODS type index",
     "获得物品，类型为type，号码为index"},  // 48
    {"使用物品", "USEGOODS", "wpcz", "USEGOODS", "USEGOODS type index erradr",
     "使用物品链中的一个物品（type，index），如果物品链中无此物品即跳到erradr处执行"},  // 49
    {"使用N个物品", "USEGOODSNUM", "wpcz", "USEGOODSNUM", "USEGOODSNUM type index num erradr",
     "使用物品链中的num个物品（type，index），如果物品链中无此物品或该物品个数小于num，即跳到erradr处执行且物品链中物品不变"},  // 50
    {"检测物品", "TESTGOODSNUM", "wpcz", "TESTGOODSNUM", "TESTGOODSNUM type index num adrequ adrmore",
     "检测物品链中的物品（type，index）的个数，如果物品链中无此物品或该物品个数小于num，即不跳转；如果个数等于num，跳到adrequ处执行；如果个数大于num，跳到adrmore处执行"},  // 51
    {"设置事件", "SETEVENT", "jshblcz", "SETEVENT", "SETEVENT n",
     "将事件n标志设置为1"},  // 52
    {"清除事件", "CLREVENT", "jshblcz", "CLREVENT", "CLREVENT n",
     "将事件n标志设置为0"},  // 53
    {"变量赋值", "SET", "jshblcz", "SET", "SET n m",
     "脚标号为n的变量内容为m"},  // 54
    {"变量相加", "ADD", "jshblcz", "ADD", "ADD n m",
     "脚标号为n的变量与数m相加，结果存到脚标号为n的变量中"},  // 55
    {"变量相减", "SUB", "jshblcz", "SUB", "SUB n m",
     "脚标号为n的变量减去数m，结果存到脚标号为n的变量中"},  // 56
    {"两变量相等", "SETTO", "jshblcz", "SETTO", "SETTO n1 n2",
     "将变量n1的值赋给变量n2"},  // 57
    {"双选菜单", "CHOICE", "xzcd", "CHOICE", "CHOICE \"\" \"\" adress",
     "选择框，选择第一个不跳转，选择第二个脚本跳转到地址adress处(\"中的字符数为9个汉字或19个ASCII字符）"},  // 58
    {"多选菜单", "MENU", "xzcd", "MENU", "MENU choice \"\"",
     "多项选择菜单，“......”为菜单项字符，项与项间以空格分开（如 “离开 继续前进 瞬移” ），项数不限；选择结果存放在脚标号为choice的变量中，0为跳出没选择，其他值为选中项序号"},  // 59
    {"检测属性", "ATTRIBTEST", "jssxjsjxg", "ATTRIBTEST", "ATTRIBTEST actor type attrval lowaddr higaddr",
     "检测号码actor的主角的type（0-级别，1-攻击力，2-防御力，3-身法，4-生命，5-真气当前值，6-当前经验值，7-灵力，8-幸运，9-攻击的异常回合数，10-对特殊状态的免疫，11-普通攻击可能产生异常状态，12-合体法术，13-每回合变化生命，14-每回合变化真气，15-头戴，16-身穿，17-肩披，18-护腕，19-手持，20-脚蹬，21-佩戴1，22-佩戴2，23-生命上限，24-真气上限）属性，属性值小于attrval跳到lowaddr执行脚本，属性值大于attrval跳到higaddr执行脚本，等于不跳转"},  // 60
    {"设置属性", "ATTRIBSET", "jssxjsjxg", "ATTRIBSET", "ATTRIBSET actor type attrval",
     "设置号码actor的主角的type（0-级别，1-攻击力，2-防御力，3-身法，4-生命，5-真气当前值，6-当前经验值，7-灵力，8-幸运，9-攻击的异常回合数，10-对特殊状态的免疫，11-普通攻击可能产生异常状态，12-合体法术，13-每回合变化生命，14-每回合变化真气，15-生命上限，16-真气上限）属性，属性值等于attrval"},  // 61
    {"增加属性", "ATTRIBADD", "jssxjsjxg", "ATTRIBADD", "ATTRIBADD actor type attrval",
     "号码actor的主角的type（0-级别，1-攻击力，2-防御力，3-身法，4-生命，5-真气当前值，6-当前经验值，7-灵力，8-幸运，9-攻击的异常回合数，10-生命上限，11-真气上限）属性值加上attrval"},  // 62
    {"恢复生命", "RESUMEACTORHP", "jssxjsjxg", "RESUMEACTORHP", "RESUMEACTORHP id rade",
     "恢复角色id生命rade%(一般用于剧情战斗失败,而游戏继续)"},  // 63
    {"检测金钱", "TESTMONEY", "jssxjsjxg", "TESTMONEY", "TESTMONEY money lessadr",
     "检测玩家金钱，如果金钱少于money，即跳到lessadr处执行"},  // 64
    {"显示字幕", "SHOWGUT", "xsxx", "SHOWGUT", "",
     ""},  // 65
    {"显示消息", "MESSAGE", "xsxx", "MESSAGE", "MESSAGE \"\"",
     "用消息框显示 “...”中信息（每行最多显示8个汉字，最多可显示5行），等待按键才返回"},  // 66
    {"限时消息", "TIMEMSG", "xsxx", "TIMEMSG", "TIMEMSG time \"\"",
     "用消息框显示“...”中信息（每行最多显示8个汉字，最多可显示5行），延时time*10毫秒，如果time为0则要按键才显示结束。"},  // 67
    {"人物说话", "SAY", "xsxx", "SAY", "SAY pos \"\"",
     "将“”中的内容打印到屏幕上，pos为说话的附带贴图号，0为没有贴图"},  // 68
    {"随机几率", "RANDRADE", "", "RANDRADE", "RANDRADE rade trueadr",
     "产生1000份之rade的随机机率，如果命中，即跳到erradr处执行"},  // 69
}};

// Only row 65 carries this keyword, so it is the only entry that gets EntryAction::kCaptionDialog.
constexpr std::string_view kShowgutKeyword = "SHOWGUT";
// Starts with three blanks so that, after the caption, the hint stands apart on the same first
// line of the prompt.
constexpr std::string_view kParameterHint = "   (在参数上双击鼠标左键可选定参数)";

// Keeps the table order, which is the tree order; only the caption passes through gbk, the key is
// copied unchanged.
std::vector<CatalogueCategory> build_categories() {
  std::vector<CatalogueCategory> categories;
  for (const CategoryRow& row : kCategories) categories.push_back({gbk(row.caption), std::string(row.key)});
  return categories;
}

// Produces the rows in kEntries order, so entries[i] is the row commented i + 1 in the table
// above.
std::vector<CatalogueEntry> build_entries() {
  std::vector<CatalogueEntry> entries;
  for (const EntryRow& row : kEntries) {
    // Row 65 gives kCaptionDialog and every other row gives kTemplate, whatever its syntax; for
    // example row 1 (MUSIC) keeps kTemplate with an empty syntax line.
    EntryAction action = row.keyword == kShowgutKeyword ? EntryAction::kCaptionDialog : EntryAction::kTemplate;
    // The braces follow CatalogueEntry's member order: caption, key, category, keyword, syntax,
    // help, action. Swapping two string fields would still compile.
    entries.push_back({gbk(row.caption), std::string(row.key), std::string(row.category), std::string(row.keyword),
                       gbk(row.syntax), gbk(row.help), action});
  }
  return entries;
}

}  // namespace

// Built on the first call, thread-safely as the language guarantees for a function-local static,
// and kept for the rest of the program; the reference returned is never invalidated.
const std::vector<CatalogueCategory>& catalogue_categories() {
  static const std::vector<CatalogueCategory> categories = build_categories();
  return categories;
}

// Same one-time build as the categories; find_entry and every caller read this one vector.
const std::vector<CatalogueEntry>& catalogue_entries() {
  static const std::vector<CatalogueEntry> entries = build_entries();
  return entries;
}

// A linear scan of the 69 entries only, never of the categories, so a category caption, a keyword
// or an empty view finds nothing. The pointer returned points into the static vector and stays
// valid; since captions are unique, the first match is the only one.
const CatalogueEntry* find_entry(std::string_view gbk_caption) {
  for (const CatalogueEntry& entry : catalogue_entries()) {
    if (entry.caption == gbk_caption) return &entry;
  }
  return nullptr;
}

// Does not look at entry.action, so the caller decides which entries get a template. An empty
// syntax or help leaves an empty line but keeps both CR LF pairs. For LOADMAP the result is GBK
// caption, hint, CR LF, "LOADMAP m n x y", CR LF, GBK help.
std::string template_prompt(const CatalogueEntry& entry) {
  // Converted once on the first call and reused afterwards; the caption, syntax and help are
  // already GBK, so the joined bytes are all GBK.
  static const std::string hint = gbk(kParameterHint);
  return entry.caption + hint + "\r\n" + entry.syntax + "\r\n" + entry.help;
}

}  // namespace zadkit::wizard

/*
 * Checks the message text for each kind of generation outcome against full expected strings. Each
 * case starts from stopped, which sets only the outcome and the path. It then fills the fields
 * that outcome's message reads: the checked name, the blank runs, the system's reason, the found
 * file's size and time, or the offending character. The older-copy case fixes the time zone so
 * that the printed local time is predictable.
 */
#include "batch/batchsmith/messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "batch/script_name.h"
#include "platform/testing/testing.h"

namespace zadkit::batchsmith {
namespace {

using Outcome = batch::GenerateOutcome::Outcome;

// Other fields keep their defaults; each test sets only what its message reads.
batch::GenerateOutcome stopped(Outcome outcome, const std::string& path) {
  batch::GenerateOutcome result;
  result.outcome = outcome;
  result.path = path;
  return result;
}

TEST(MessagesTest, NameFaults) {
  const std::string no_separator =
      "你的脚本名有问题，脚本名要有“-”、“_”、空格这三个字符中的一个作为分隔符来对类型号（type）和索引号（index）"
      "进行分隔，比如“1-1.txt”、“1_1.txt”、“1 1.txt”。";
  const std::string not_digits = "你的脚本的类型号（type）不是纯数字！请仔细检查一下！";
  // Only the no-separator case with a comment mark shows this path, appended after the sentence.
  const std::string path = "/s/15@a.txt";
  const std::pair<std::string, std::string> cases[] = {
      {"15", no_separator},
      {"15@a", no_separator + path},
      {"-5", "你的脚本名有问题，缺少类型号（type）！"},
      {"5-", "你的脚本名有问题，缺少索引号（index）！"},
      {"1@x-2", not_digits},
      {"1-2-3", not_digits},
  };
  for (const auto& [base, message] : cases) {
    SCOPED_TRACE(base);
    batch::GenerateOutcome outcome = stopped(Outcome::kBadName, path);
    // The name comes from the real checker, so each base yields the fault that the checker finds.
    outcome.name = batch::check_script_name(base);
    EXPECT_EQ(message, generate_message(outcome));
  }
  // A default outcome produces no message.
  EXPECT_EQ("", generate_message(batch::GenerateOutcome{}));
  EXPECT_EQ("脚本的文件名太长，test 无法编译它：/s/1-1@很长.txt\n"
            "文件名最多 49 个字节，去掉扩展名后最多 45 个字节（一个汉字占两个字节）。",
            generate_message(stopped(Outcome::kNameTooLong, "/s/1-1@很长.txt")));
}

TEST(MessagesTest, ChecksOfTheListAndTheOutputFolder) {
  const std::pair<Outcome, std::string> cases[] = {
      {Outcome::kNoFiles, "你没有选择文件！"},
      {Outcome::kNoOutputFolder, "脚本文件的保存路径为空，请重新设置！"},
      {Outcome::kSameFolder, "编译文件的保存路径不能与原始文件的路径相同，请重新设置！"},
  };
  // The path is passed, but none of these three messages names it.
  for (const auto& [outcome, message] : cases) EXPECT_EQ(message, generate_message(stopped(outcome, "/s/out/")));

  // The system's reason, not a guess at it.
  batch::GenerateOutcome not_made = stopped(Outcome::kFolderNotCreated, "/s/游戏脚本/");
  // An ASCII reason comes through the GBK conversion unchanged.
  not_made.reason = "Permission denied";
  EXPECT_EQ("无法创建保存游戏脚本的文件夹：/s/游戏脚本/\nPermission denied", generate_message(not_made));
}

TEST(MessagesTest, AProgramThatIsNotTheToolkitsIsNamed) {
  EXPECT_EQ("这里有一个名为 test 的文件，但它不是本工具包的程序。批处理文件会在这里运行它（最后还可能删除它），"
            "所以没有产生批处理文件。请先把它移走或改名：/s/脚本/test",
            generate_message(stopped(Outcome::kForeignProgram, "/s/脚本/test")));
}

// The blanks at the ends of the output folder, each kind counted and named,
// the folder in quotes so that they show.
TEST(MessagesTest, BlanksAroundTheOutputFolderAreNamed) {
  // said is the part between the fixed prefix and the quoted path; in the fourth case the no-break
  // space is counted before the space because it appears first.
  const struct {
    std::u32string leading, trailing;
    std::string said;
  } cases[] = {
      {U"", U" ", "末尾有 1 个空格，请删掉后再试（否则文件夹的名字会带上它）"},
      {U" ", U"", "开头有 1 个空格，请删掉后再试（否则文件夹的名字会带上它）"},
      {U"\t", U"  \u3000", "开头有 1 个制表符（Tab），末尾有 2 个空格、1 个全角空格，请删掉后再试（否则文件夹的名字会带上它们）"},
      {U"", U"\u00A0 \u00A0", "末尾有 2 个不换行空格（U+00A0）、1 个空格，请删掉后再试（否则文件夹的名字会带上它们）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    // The trailing space in the path stays inside the quotes, where the user can see it.
    batch::GenerateOutcome outcome = stopped(Outcome::kOutputFolderBlanks, "/s/out ");
    outcome.leading_blanks = c.leading;
    outcome.trailing_blanks = c.trailing;
    EXPECT_EQ("脚本文件的保存路径" + c.said + "：“/s/out ”",
              generate_message(outcome));
  }
}

TEST(MessagesTest, TheToolkitFolderAndOlderCopies) {
  EXPECT_EQ("脚本所在的文件夹是本工具包的文件夹（test 和 stamphead 就在这里）：/opt/zadkit\n"
            "批处理文件会在脚本所在的文件夹里删除文件（勾选后连 test 和 stamphead 也会删除），所以不能在这里编译。"
            "请把脚本复制到别的文件夹后再选择。",
            generate_message(stopped(Outcome::kScriptsInToolkit, "/opt/zadkit")));
  EXPECT_EQ("游戏脚本不能保存在本工具包的文件夹里（test 和 stamphead 就在这里）：/opt/zadkit/\n请选择别的文件夹。",
            generate_message(stopped(Outcome::kOutputInToolkit, "/opt/zadkit/")));

  // The file's time in local time.
  batch::GenerateOutcome older = stopped(Outcome::kOlderCopy, "/s/脚本/stamphead");
  older.found.size = 1234567;
  // 2024-05-01 04:34:56 UTC, which is 12:34:56 in Shanghai at UTC+8.
  older.found.modified = std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) + std::chrono::hours(4) +
                         std::chrono::minutes(34) + std::chrono::seconds(56);
  const std::string question =
      "批处理文件要运行的 stamphead 和本工具包现在的 stamphead 不一样，也许是本工具包旧版本留下的副本：\n"
      "/s/脚本/stamphead\n大小 1234567 字节，修改时间 2024-05-01 12:34:56\n\n"
      "要用本工具包现在的 stamphead 替换它吗？原来的文件不会保留。选“否”则不产生批处理文件。";
  {
    // tzset makes localtime_r read the TZ just set.
    zadkit::testing::ScopedEnv zone("TZ", "Asia/Shanghai");
    tzset();
    EXPECT_EQ(question, older_copy_question(older));
    EXPECT_EQ(question, generate_message(older));
  }
  // Runs after ScopedEnv has restored TZ, so later code uses the original zone again.
  tzset();
}

// Names show as the file system spells them, not through GBK: an emoji as
// itself, a name in GBK bytes with its bytes as they are.
TEST(MessagesTest, RefusedNamesShowAsTheyAreOnDisk) {
  batch::GenerateOutcome emoji = stopped(Outcome::kOutsideGbk, "/s/5-1@😀.txt");
  emoji.character = U'\U0001F600';
  // U+1F600 names the character field, while the emoji in the path is copied as its UTF-8 bytes.
  EXPECT_EQ("名字中有 GBK 编码无法表示的字符 U+1F600，不能写进批处理文件：/s/5-1@😀.txt", generate_message(emoji));
  EXPECT_EQ("名字不是 UTF-8 文字（也许是用别的编码写的），不能写进批处理文件：/s/\xD3\xCE-1.txt",
            generate_message(stopped(Outcome::kNotUtf8, "/s/\xD3\xCE-1.txt")));  // 游 in GBK

  // Control characters are named, never shown raw.
  batch::GenerateOutcome control = stopped(Outcome::kControlCharacter, "/s/5-1@\x1B]2;x\x07\xC2\x9B\t.txt");
  // The sentence names this field, while every control character in the path is named separately
  // by escaping.
  control.character = 0x1B;
  EXPECT_EQ("名字中有控制字符 U+001B，不能写进批处理文件：/s/5-1@<U+001B>]2;x<U+0007><U+009B>\t.txt",
            generate_message(control));
}

}  // namespace
}  // namespace zadkit::batchsmith

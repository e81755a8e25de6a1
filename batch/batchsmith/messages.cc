/*
 * Turns a generation outcome into the UTF-8 text of a message box. generate_message escapes the
 * path once, converts the system's reason from GBK, and dispatches on the outcome. It hands name
 * faults, blanks around the output folder, toolkit folders and older copies to helpers in this
 * file. Every shown name goes through escaped, so control characters in it appear as their code
 * point names rather than acting on the text. Other bytes, including ones that are not UTF-8, are
 * kept as they are.
 */
#include "batch/batchsmith/messages.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

#include "platform/codec.h"
#include "platform/terminal_text.h"
#include "script/test_program.h"

namespace zadkit::batchsmith {
namespace {

using Outcome = batch::GenerateOutcome::Outcome;
using batch::NameFault;

// Empty for kNone. The separator sentence carries the item, here the escaped path, only when the
// name has a comment mark: the base "15@a" gets the path appended after the sentence, while "15"
// does not.
std::string name_fault_message(const batch::ScriptName& name, const std::string& item) {
  switch (name.fault) {
    case NameFault::kNone:
      return {};
    case NameFault::kNoSeparator: {
      std::string text =
          "你的脚本名有问题，脚本名要有“-”、“_”、空格这三个字符中的一个作为分隔符来对类型号（type）和索引号（index）"
          "进行分隔，比如“1-1.txt”、“1_1.txt”、“1 1.txt”。";
      if (name.has_comment_mark) text += item;
      return text;
    }
    case NameFault::kNoType:
      return "你的脚本名有问题，缺少类型号（type）！";
    case NameFault::kNoIndex:
      return "你的脚本名有问题，缺少索引号（index）！";
    case NameFault::kTypeNotDigits:
    // Both digit faults share the one sentence about the type, so "1@x-2" and "1-2-3" read the
    // same.
    case NameFault::kIndexNotDigits:
      return "你的脚本的类型号（type）不是纯数字！请仔细检查一下！";
  }
  // Reached only for a value outside the enumerators; it gives no message.
  return {};
}

// A name with its control characters named ("<U+001B>") instead of acting
// on the message or hiding in it.
std::string escaped(const std::string& name) {
  std::string text;
  for (size_t i = 0; i < name.size();) {
    // Zero means the byte at i does not start a control character, so it is copied raw; as the
    // test shows, a tab passes through this way.
    const size_t length = platform::control_character_length(name, i);
    if (length == 0) {
      text += name[i++];
      continue;
    }
    // The last byte of the sequence is taken as the code point: a lone \x1B shows as <U+001B>, and
    // the two bytes \xC2\x9B show as <U+009B>.
    text += "<" + platform::code_point_name(static_cast<unsigned char>(name[i + length - 1])) + ">";
    i += length;
  }
  return text;
}

// The blanks of a run, each kind with its count, in the order they first
// stand: "2 个空格、1 个制表符（Tab）".
std::string blank_names(const std::u32string& blanks) {
  std::vector<std::pair<char32_t, int>> counts;
  for (char32_t blank : blanks) {
    auto it = std::find_if(counts.begin(), counts.end(), [blank](const auto& c) { return c.first == blank; });
    if (it == counts.end()) {
      counts.emplace_back(blank, 1);
    } else {
      ++it->second;
    }
  }
  std::string text;
  for (const auto& [blank, count] : counts) {
    if (!text.empty()) text += "、";
    text += std::to_string(count) + " 个";
    switch (blank) {
      case U' ':
        text += "空格";
        break;
      case U'\t':
        text += "制表符（Tab）";
        break;
      case U'\u3000':
        text += "全角空格";
        break;
      // Any other blank is named by its code point, such as U+00A0.
      default:
        text += "不换行空格（" + platform::code_point_name(blank) + "）";
    }
  }
  return text;
}

std::string blanks_message(const batch::GenerateOutcome& outcome, const std::string& path) {
  std::string where;
  if (!outcome.leading_blanks.empty()) where += "开头有 " + blank_names(outcome.leading_blanks);
  // The comma joins the two parts only when a leading part is already there.
  if (!outcome.trailing_blanks.empty()) {
    where += (where.empty() ? "末尾有 " : "，末尾有 ") + blank_names(outcome.trailing_blanks);
  }
  // The singular pronoun is used only when exactly one blank character stands in all; a tab at the
  // start plus three blanks at the end make four and take the plural.
  const bool one = outcome.leading_blanks.size() + outcome.trailing_blanks.size() == 1;
  return "脚本文件的保存路径" + where + "，请删掉后再试（否则文件夹的名字会带上" + (one ? "它" : "它们") + "）：“" +
         path + "”";
}

// A file time as the desktop shows it, in local time.
std::string local_time_text(std::chrono::system_clock::time_point time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm local{};
  // localtime_r follows the process's time zone, so the same time point prints differently under
  // another TZ.
  localtime_r(&seconds, &local);
  // The format yields 19 characters, which fit in 32 with the terminator.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

}  // namespace

// Escapes the folder itself, so callers pass the raw path, both on a pick and from
// generate_message.
std::string scripts_in_toolkit_message(const std::filesystem::path& folder) {
  return "脚本所在的文件夹是本工具包的文件夹（test 和 stamphead 就在这里）：" + escaped(folder.string()) +
         "\n批处理文件会在脚本所在的文件夹里删除文件（勾选后连 test 和 stamphead 也会删除），所以不能在这里编译。"
         "请把脚本复制到别的文件夹后再选择。";
}

std::string output_in_toolkit_message(const std::filesystem::path& folder) {
  return "游戏脚本不能保存在本工具包的文件夹里（test 和 stamphead 就在这里）：" + escaped(folder.string()) +
         "\n请选择别的文件夹。";
}

// The program name, such as stamphead, is the file name of outcome.path and appears three times in
// the question.
std::string older_copy_question(const batch::GenerateOutcome& outcome) {
  const std::string program = outcome.path.filename().string();
  return "批处理文件要运行的 " + program + " 和本工具包现在的 " + program +
         " 不一样，也许是本工具包旧版本留下的副本：\n" + escaped(outcome.path.string()) + "\n大小 " +
         std::to_string(outcome.found.size) + " 字节，修改时间 " + local_time_text(outcome.found.modified) +
         "\n\n要用本工具包现在的 " + program + " 替换它吗？原来的文件不会保留。选“否”则不产生批处理文件。";
}

std::string generate_message(const batch::GenerateOutcome& outcome) {
  // The name as the file system spells it; the reason as the system gives it.
  const std::string path = escaped(outcome.path.string());
  // ASCII such as "Permission denied" comes through this lossy conversion unchanged.
  const std::string reason = platform::gbk_to_utf8_lossy(outcome.reason);
  switch (outcome.outcome) {
    case Outcome::kWritten:
      // An empty string means there is nothing to show.
      return {};
    case Outcome::kNoFiles:
      return "你没有选择文件！";
    case Outcome::kNoOutputFolder:
      return "脚本文件的保存路径为空，请重新设置！";
    case Outcome::kOutputFolderBlanks:
      return blanks_message(outcome, path);
    case Outcome::kScriptsInToolkit:
      // These helpers escape the path themselves, so they get the raw outcome.path rather than
      // path.
      return scripts_in_toolkit_message(outcome.path);
    case Outcome::kOutputInToolkit:
      return output_in_toolkit_message(outcome.path);
    case Outcome::kSameFolder:
      return "编译文件的保存路径不能与原始文件的路径相同，请重新设置！";
    case Outcome::kBadName:
      // The escaped path is the item that a no-separator fault appends when the name has a comment
      // mark.
      return name_fault_message(outcome.name, path);
    // The limits come from the script constants, which the test expects to print as 49 bytes for
    // the whole name and 45 without the extension.
    case Outcome::kNameTooLong:
      return "脚本的文件名太长，test 无法编译它：" + path + "\n文件名最多 " + std::to_string(script::kMaxScriptNameBytes) +
             " 个字节，去掉扩展名后最多 " + std::to_string(script::kMaxBaseNameBytes) + " 个字节（一个汉字占两个字节）。";
    case Outcome::kControlCharacter:
      return "名字中有控制字符 " + platform::code_point_name(outcome.character) + "，不能写进批处理文件：" + path;
    case Outcome::kDoubleQuote:
      return "名字中有双引号，不能写进批处理文件：" + path;
    case Outcome::kOutsideGbk:
      return "名字中有 GBK 编码无法表示的字符 " + platform::code_point_name(outcome.character) +
             "，不能写进批处理文件：" + path;
    case Outcome::kNotUtf8:
      return "名字不是 UTF-8 文字（也许是用别的编码写的），不能写进批处理文件：" + path;
    case Outcome::kFolderNotCreated:
      return "无法创建保存游戏脚本的文件夹：" + path + "\n" + reason;
    case Outcome::kProgramMissing:
      return "找不到程序" + path + "，无法把它复制到脚本所在的文件夹。";
    case Outcome::kForeignProgram:
      return "这里有一个名为 " + outcome.path.filename().string() +
             " 的文件，但它不是本工具包的程序。批处理文件会在这里运行它（最后还可能删除它），"
             "所以没有产生批处理文件。请先把它移走或改名：" + path;
    case Outcome::kOlderCopy:
      return older_copy_question(outcome);
    case Outcome::kProgramNotCopied:
      return "无法把程序复制到脚本所在的文件夹。\n" + path + ": " + reason;
    case Outcome::kBatchFileNotWritten:
      return "无法写入批处理文件。\n" + path + ": " + reason;
  }
  // Reached only for a value outside the enumerators.
  return {};
}

}  // namespace zadkit::batchsmith

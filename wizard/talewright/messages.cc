/*
 * Builds the GBK-encoded sentences that Talewright's windows show for session outcomes: scripts or
 * notes that cannot be read or saved, text GBK cannot hold, and compile paths the road refused.
 * Chinese text goes through gbk(), numbers through std::to_string, and every path through
 * path_text, so a character GBK lacks shows as its code point in angle brackets. Parts that belong
 * on their own line are joined with "\r\n". The public functions do not depend on one another;
 * they share the helpers in the anonymous namespace.
 */
#include "wizard/talewright/messages.h"

#include "platform/codec.h"
#include "platform/paths.h"
#include "script/test_program.h"

namespace zadkit::talewright {
namespace {
using platform::gbk;
using wizard::RoadPlanning;
using wizard::RoadStart;
using wizard::TextRead;

// A path in a message, a character GBK cannot hold by its code ("<U+D55C>").
std::string path_text(const std::filesystem::path& path) { return platform::path_for_message(path, "<", ">"); }

// The file, then the system's reason in brackets on a line of its own.
std::string file_and_reason(const std::filesystem::path& file, std::string_view reason) {
  std::string text = path_text(file);
  // With an empty reason the bracket line is dropped, so "/rpg/1-1.txt" with "权限不够" gives
  // "/rpg/1-1.txt\r\n(权限不够)", but with "" it gives the path alone.
  if (!reason.empty()) text += "\r\n(" + std::string(reason) + ")";
  return text;
}

std::string refused_path_message(const RoadPlanning& planning) {
  // A name that is too long is checked before `refused` is looked at, so this sentence always
  // speaks of the script file name. It gives both limits, which the tests expect as 49 and 45.
  if (planning.outcome == RoadPlanning::Outcome::kNameTooLong) {
    return gbk("脚本文件名太长，无法编译：文件名最多 ") + std::to_string(script::kMaxScriptNameBytes) +
           gbk(" 字节，去掉扩展名后最多 ") + std::to_string(script::kMaxBaseNameBytes) +
           gbk(" 字节（一个汉字占 2 字节）：") + path_text(planning.refused_path);
  }
  std::string what;
  switch (planning.refused) {
    case RoadPlanning::Refused::kScript:
      what = gbk("脚本文件名");
      break;
    case RoadPlanning::Refused::kProgramFolder:
      what = gbk("程序文件夹的路径");
      break;
    case RoadPlanning::Refused::kLogFolder:
      what = gbk("日志文件夹的路径");
      break;
  }
  // Any outcome other than kBreaksLine, kNotGbk included, gets the GBK sentence. For example,
  // kLogFolder with kNotGbk and "/run/zk" gives the log-folder words, then the GBK words, then
  // "/run/zk".
  const std::string why = planning.outcome == RoadPlanning::Outcome::kBreaksLine
                              ? gbk("中含有双引号、“>”或换行符，无法编译：")
                              : gbk("中含有GBK编码无法表示的字符，无法编译：");
  return what + why + path_text(planning.refused_path);
}

// "第 N 行有GBK编码无法表示的字符 U+XXXX" after what holds it.
std::string line_and_character(const platform::window::NotGbk& where) {
  // The line number is set off by a space on each side, as in "第 3 行".
  return gbk("第") + " " + std::to_string(where.line) + gbk(" 行有GBK编码无法表示的字符 ") +
         platform::code_point_name(where.character);
}

}  // namespace

// Only the first offending line is named, however many follow it.
std::string not_all_gbk_message(std::size_t line) {
  return gbk("此脚本文件中有不是GBK编码的内容，第一处在第") + " " + std::to_string(line) +
         gbk(" 行。改正之前无法保存。");
}

// The notes file's path follows on a line of its own, so the author can tell which note.dat is
// meant.
std::string notes_not_all_gbk_message(std::size_t line, const std::filesystem::path& notes_file) {
  return gbk("笔记文件中有不是GBK编码的内容，第一处在第") + " " + std::to_string(line) +
         gbk(" 行。改正之前无法保存。") + "\r\n" + path_text(notes_file);
}

std::string script_not_gbk_message(const platform::window::NotGbk& where) {
  return gbk("脚本") + line_and_character(where) + gbk("，无法保存。");
}

std::string notes_not_gbk_message(const platform::window::NotGbk& where) {
  return gbk("笔记") + line_and_character(where) + gbk("，无法保存。");
}

// kTooLarge never shows a reason, even if read.reason is set. Every other outcome passes its
// reason on, and that bracket line is dropped when the reason is empty.
std::string notes_not_read_whole_message(const std::filesystem::path& notes_file, const TextRead& read) {
  if (read.outcome == TextRead::Outcome::kTooLarge) {
    return gbk("笔记文件太大，只读入了开头部分，不会用它覆盖笔记文件: ") + file_and_reason(notes_file, {});
  }
  return gbk("笔记文件没有完整读入，不会用它覆盖笔记文件: ") + file_and_reason(notes_file, read.reason);
}

std::string quit_without_notes_question(std::string_view why) {
  // The reason comes first, and the yes/no question goes on the next line.
  return std::string(why) + "\r\n" + gbk("要不保存笔记就退出吗?");
}

std::string field_not_gbk_message(const platform::window::NotGbk& where, bool with_line) {
  // with_line is false for a one-line field, where a line number tells nothing.
  if (with_line) return gbk("输入的文字") + line_and_character(where) + gbk("，请改正。");
  return gbk("输入的文字中有GBK编码无法表示的字符 ") + platform::code_point_name(where.character) + gbk("，请改正。");
}

std::string script_read_message(const std::filesystem::path& script, const TextRead& read) {
  // This works the same way as notes_not_read_whole_message: too large means no reason, and
  // otherwise the reason is bracketed if present.
  if (read.outcome == TextRead::Outcome::kTooLarge)
    return gbk("脚本文件太大，无法打开: ") + file_and_reason(script, {});
  return gbk("无法读取脚本文件: ") + file_and_reason(script, read.reason);
}

std::string road_start_message(const std::filesystem::path& script, const RoadStart& start) {
  // kAsk and kUnderWay fall through to an empty string, because neither is a refusal that needs
  // telling.
  switch (start.outcome) {
    case RoadStart::Outcome::kNotLoaded:
      return gbk("此脚本文件没有读入编辑器，不会覆盖它：") + path_text(script);
    case RoadStart::Outcome::kSaveFailed: {
      std::string message = gbk("无法保存脚本文件：") + path_text(script);
      // The save failure's reason follows ": " on the same line, unlike the bracketed line that
      // file_and_reason builds.
      if (!start.reason.empty()) message += ": " + start.reason;
      return message;
    }
    case RoadStart::Outcome::kNoLogFolder:
      // Only the reason is given here; no folder path is named.
      return gbk("无法创建存放编译日志的文件夹：") + start.reason;
    case RoadStart::Outcome::kPlanRefused:
      return refused_path_message(start.planning);
    case RoadStart::Outcome::kAsk:
    case RoadStart::Outcome::kUnderWay:
      break;
  }
  return {};
}

std::string notes_message(const std::optional<std::filesystem::path>& notes_file, std::string_view reason,
                          std::string_view notes) {
  std::string message = gbk("笔记文件无法保存: ");
  // Without a notes file the reason is dropped as well, and a fixed sentence says there is no user
  // data folder.
  message += notes_file ? file_and_reason(*notes_file, reason) : gbk("没有用户数据文件夹");
  // The notes are appended byte for byte after a blank line, so text that could not be written is
  // still shown to the author.
  return message + "\r\n\r\n" + gbk("笔记内容:") + "\r\n" + std::string(notes);
}

}  // namespace zadkit::talewright

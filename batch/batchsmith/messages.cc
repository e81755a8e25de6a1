#include "batch/batchsmith/messages.h"

#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::batchsmith {
namespace {

using platform::gbk;
using Outcome = batch::GenerateOutcome::Outcome;
using batch::NameFault;

std::string name_fault_message(const batch::ScriptName& name, const std::filesystem::path& item) {
  switch (name.fault) {
    case NameFault::kNone:
      return {};
    case NameFault::kNoSeparator: {
      std::string text = gbk(
          "你的脚本名有问题，脚本名要有“-”、“_”、空格这三个字符中的一个作为分隔符来对类型号（type）和索引号（index）"
          "进行分隔，比如“1-1.txt”、“1_1.txt”、“1 1.txt”。");
      if (name.has_comment_mark) text += platform::path_for_message(item);
      return text;
    }
    case NameFault::kNoType:
      return gbk("你的脚本名有问题，缺少类型号（type）！");
    case NameFault::kNoIndex:
      return gbk("你的脚本名有问题，缺少索引号（index）！");
    case NameFault::kTypeNotDigits:
    case NameFault::kIndexNotDigits:
      return gbk("你的脚本的类型号（type）不是纯数字！请仔细检查一下！");
  }
  return {};
}

}  // namespace

std::string generate_message(const batch::GenerateOutcome& outcome) {
  const std::string path = platform::path_for_message(outcome.path);
  switch (outcome.outcome) {
    case Outcome::kWritten:
      return {};
    case Outcome::kNoFiles:
      return gbk("你没有选择文件！");
    case Outcome::kNoOutputFolder:
      return gbk("脚本文件的保存路径为空，请重新设置！");
    case Outcome::kSameFolder:
      return gbk("编译文件的保存路径不能与原始文件的路径相同，请重新设置！");
    case Outcome::kBadName:
      return name_fault_message(outcome.name, outcome.path);
    case Outcome::kQuoteOrLineEnd:
      return gbk("名字中有双引号或换行符，不能写进批处理文件：") + path;
    case Outcome::kOutsideGbk:
      return gbk("名字中有GBK编码无法表示的字符，不能写进批处理文件：") + path;
    case Outcome::kFolderNotCreated:
      return gbk("无法创建保存游戏脚本的文件夹（它的上一级文件夹必须已经存在）：") + path;
    case Outcome::kProgramMissing:
      return gbk("找不到程序") + path + gbk("，无法把它复制到脚本所在的文件夹。");
    case Outcome::kProgramNotCopied:
      return gbk("无法把程序复制到脚本所在的文件夹。") + "\n" + path + ": " + outcome.reason;
    case Outcome::kBatchFileNotWritten:
      return gbk("无法写入批处理文件。") + "\n" + path + ": " + outcome.reason;
  }
  return {};
}

}  // namespace zadkit::batchsmith

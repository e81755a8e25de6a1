/*
 * Turns the results of the image library core into the GBK texts Pixelkiln shows, one per message
 * box. Each text is written here in UTF-8 and converted by gbk(); numbered() puts a single number
 * into such a text. The public functions choose a text by the result's outcome and return an empty
 * string when no box is needed. convert_messages walks a conversion's per-entry problems, lists at
 * most ten skipped entries and counts the rest. It ends with either the outcome text or a summary
 * of how many entries are missing.
 */
#include "imagelib/pixelkiln/messages.h"

#include <cstdio>

#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::pixelkiln {
namespace {

using platform::gbk;
using LibraryOutcome = imagelib::LibraryResult::Outcome;
using ConvertOutcome = imagelib::ConvertResult::Outcome;
using Problem = imagelib::EntryProblem::Kind;

// The format is converted to GBK before formatting, so %lld must be its only conversion. snprintf
// cuts any text longer than 159 bytes.
std::string numbered(const char* utf8_format, long long number) {
  const std::string format = gbk(utf8_format);
  char text[160];
  std::snprintf(text, sizeof text, format.c_str(), number);
  return text;
}

// The entries left out of a conversion that one message box names; the rest
// are counted, so that the box fits on the screen.
constexpr size_t kMaxListedEntries = 10;

std::string no_space() { return gbk("空间不足!"); }

// A text followed on its own line by what the system said (naming the file).
std::string with_reason(std::string text, const std::string& error) {
  // An empty error adds no line, so the text then has no trailing line break.
  return error.empty() ? text : text + "\n" + error;
}

// entry is 0-based and shown 1-based, so entry 1 appears as the second entry. kCountMismatch and
// kRead share the length-mismatch text.
std::string damage_message(imagelib::RlbDirectory::Outcome damage, size_t entry) {
  switch (damage) {
    case imagelib::RlbDirectory::Outcome::kTooManyEntries:
      return numbered("资源库文件的条目超过%lld个，无法打开!", imagelib::kMaxEntries);
    case imagelib::RlbDirectory::Outcome::kBlockPastEnd:
      return numbered("资源库文件已损坏：第%lld项的数据超出文件末尾!", static_cast<long long>(entry + 1));
    case imagelib::RlbDirectory::Outcome::kCountMismatch:
    case imagelib::RlbDirectory::Outcome::kRead:
      break;
  }
  return gbk("资源库文件已损坏：条目数与文件长度不符!");
}

// Why an entry was left out of a device library; empty for the problems that
// end the conversion, which get a message box of their own.
std::string left_out_because(Problem problem) {
  switch (problem) {
    case Problem::kNegativeTileSize:
      return gbk("分割尺寸为负数");
    case Problem::kTooLargeFor16Bits:
      return gbk("分割块的宽、高或块数超过65535");
    case Problem::kTooLargeForBuffer:
      return gbk("图像记录超过1MB的工作缓冲区");
    case Problem::kPast4GB:
      return gbk("目标库超过4GB");
    case Problem::kNoPicture:
    case Problem::kNoMemory:
    case Problem::kCannotRead:
      break;
  }
  // The problems that stop a conversion get an empty string here; convert_messages tests for that
  // to tell a stop from a skip.
  return {};
}

// Only reached for problems whose left_out_because text is empty; any other kind falls to default
// and gives an empty string.
std::string stop_message(Problem problem) {
  switch (problem) {
    case Problem::kNoPicture:
      return gbk("创建HBITMAP对象失败!");
    case Problem::kNoMemory:
      return gbk("内存不足！");
    case Problem::kCannotRead:
      return gbk("读取PC资源库文件失败！");
    default:
      return {};
  }
}

// Gives the last message of a conversion unless a finished conversion left entries out. The cases
// that carry the system's reason add result.error on its own line.
std::string outcome_message(const imagelib::ConvertResult& result) {
  switch (result.outcome) {
    case ConvertOutcome::kDone:
      return gbk("转换成功！");
    case ConvertOutcome::kOutputIsLibrary:
      return gbk("目标机型库文件不能是PC资源库文件本身！");
    case ConvertOutcome::kCannotCreateOutput:
      return with_reason(gbk("打开目标机型库文件失败！"), result.error);
    case ConvertOutcome::kCannotWriteOutput:
      return with_reason(gbk("写入目标机型库文件失败！"), result.error);
    case ConvertOutcome::kCannotOpenLibrary:
      return gbk("打开PC资源库文件失败！");
    case ConvertOutcome::kLibraryDamaged:
      return damage_message(result.damage, result.damaged_entry);
    case ConvertOutcome::kNoMemory:
      return gbk("内存不足！");
    case ConvertOutcome::kTempFolderUnusable:
      return with_reason(gbk("无法使用临时文件夹！"), result.error);
    case ConvertOutcome::kCannotOpenIntermediate:
      return gbk("打开中间文件tmp.lib失败！");
    case ConvertOutcome::kIntermediateDamaged:
      return gbk("中间文件tmp.lib已损坏！");
  }
  return {};
}

}  // namespace

// kCannotRead passes the core's error text through as it is. Outcomes not named here, such as a
// file that cannot be opened, give an empty string and so no box.
std::string picture_file_message(const imagelib::LibraryResult& result) {
  switch (result.outcome) {
    case LibraryOutcome::kFileTooLarge:
      return gbk("文件超过4GB，无法放入资源库!");
    case LibraryOutcome::kCannotRead:
      return result.error;
    case LibraryOutcome::kNoMemory:
      return no_space();
    case LibraryOutcome::kNameOutsideGbk:
      // The tests show that path_for_message writes characters that GBK lacks as [U+XXXX] and
      // converts the rest.
      return gbk("文件名含有GBK无法表示的字符!\n") + platform::path_for_message(result.path);
    case LibraryOutcome::kLibraryFull:
      return numbered("资源库最多容纳%lld个条目，无法再添加!", imagelib::kMaxEntries);
    default:
      return {};
  }
}

std::string open_message(const imagelib::LibraryResult& result) {
  switch (result.outcome) {
    case LibraryOutcome::kDamaged:
      return damage_message(result.damage, result.entry);
    case LibraryOutcome::kNoMemory:
    // A library loaded only in part is reported with the same text as a lack of memory.
    case LibraryOutcome::kLoadedInPart:
      return no_space();
    case LibraryOutcome::kCannotRead:
      return gbk("读取资源库文件失败!");
    default:
      return {};
  }
}

std::string save_message(const imagelib::LibraryResult& result) {
  switch (result.outcome) {
    case LibraryOutcome::kNoMemory:
      return no_space();
    case LibraryOutcome::kTooLargeToSave:
      return gbk("资源库超过4GB，无法保存!");
    case LibraryOutcome::kCannotWrite:
      return with_reason(gbk("保存资源库文件失败!"), result.error);
    default:
      return {};
  }
}

std::string export_message(const imagelib::LibraryResult& result, std::string_view entry_name) {
  // The file is named on both success and failure; its path comes from the result, not from
  // entry_name.
  const std::string file = gbk("文件 ") + platform::path_for_message(result.path);
  if (result.ok()) return file + gbk("\n导出成功!");
  const std::string failed = file + gbk("\n创建失败!");
  if (result.outcome == LibraryOutcome::kUnsafeName) {
    // entry_name is already GBK, so it goes between the converted quote marks without conversion.
    return failed + gbk("\n条目名“") + std::string(entry_name) + gbk("”含有路径分隔符、以“.”开头或为空，不能用作文件名。");
  }
  return with_reason(failed, result.error);
}

Messages convert_messages(const imagelib::ConvertResult& result) {
  Messages messages;
  std::string left_out;
  // listed counts every skipped entry, including those past the ten shown. not_converted also
  // counts the entries a stop left behind.
  size_t listed = 0;
  size_t not_converted = 0;
  for (const imagelib::EntryProblem& problem : result.problems) {
    const std::string entry = numbered("第%lld项(", static_cast<long long>(problem.entry + 1)) + problem.name + ")";
    const std::string why = left_out_because(problem.kind);
    if (why.empty()) {  // the conversion stopped here
      messages.push_back(stop_message(problem.kind) + "\n" + entry);
      // A stop at 0-based entry k leaves out k and every entry after it. With 3 entries and a stop
      // at 1, this adds 2.
      not_converted += result.entries - problem.entry;
      continue;
    }
    ++not_converted;
    // Entries past the tenth still count toward not_converted, but they only appear in the
    // overflow line below; for 12 skipped entries that line says 2.
    if (++listed > kMaxListedEntries) continue;
    left_out += entry + gbk("：") + why + gbk("，未转换!\n");
  }
  if (listed > kMaxListedEntries) {
    left_out += numbered("……另有%lld项未转换!", static_cast<long long>(listed - kMaxListedEntries));
  } else if (!left_out.empty()) {
    // Drops the line break after the last listed entry; after the overflow line there is none to
    // drop.
    left_out.pop_back();  // the last line end
  }
  // The list of skipped entries comes before any stop message.
  if (!left_out.empty()) messages.insert(messages.begin(), left_out);
  if (result.done() && not_converted > 0) {
    // A library that lacks entries is written, but it is no success.
    messages.push_back(numbered("转换未完成！%lld", static_cast<long long>(result.entries)) +
                       numbered("项中有%lld项没有转换。", static_cast<long long>(not_converted)));
  } else {
    messages.push_back(outcome_message(result));
  }
  return messages;
}

Question close_question() {
  return {gbk("资源库已修改，尚未保存。退出前要保存吗？"), {gbk("保存"), gbk("不保存"), gbk("取消")}};
}

Question open_question() {
  return {gbk("资源库已修改，尚未保存。打开资源库前要保存吗？"), {gbk("保存"), gbk("不保存"), gbk("取消")}};
}

// Three choices here, while the never-saved case below has only two, since without a file there is
// nothing saved to convert.
Question convert_modified_question() {
  return {gbk("转换读取的是保存的资源库文件，列表中尚未保存的修改不会被转换。\n要先保存再转换吗？"),
          {gbk("保存并转换"), gbk("转换已保存的文件"), gbk("取消")}};
}

Question convert_never_saved_question() {
  return {gbk("资源库还没有保存。转换读取的是保存的资源库文件，必须先保存才能转换。\n要保存并转换吗？"),
          {gbk("保存并转换"), gbk("取消")}};
}

}  // namespace zadkit::pixelkiln

// stamphead: puts the 24-byte script header in front of a compiled script.
// Usage: stamphead input output type index description
#include <string>
#include <string_view>
#include <vector>

#include "platform/codec.h"
#include "platform/command_line_names.h"
#include "platform/console.h"
#include "script/stamp.h"

namespace {

using zadkit::platform::gbk;
using Outcome = zadkit::script::StampOutcome::Outcome;

std::string usage_text() {
  return gbk(" 参数数目不对!\n") +
         gbk("格式：\n程序 参数1(输入文件*.gut) 参数2(输出文件*.gut) 参数3(type) 参数4(index) 参数5(说明)\n") +
         gbk("例：stamphead demo.gut ..\\gut\\demo.gut 1 1 游戏开始\n");
}

// A message that names a file: the text, the file name as given (in GBK, like
// the text around it; its control characters escaped on a terminal), the
// text after it.
std::string naming(std::string_view before, std::string_view file_name, std::string_view after = "") {
  return gbk(before) + zadkit::platform::console_name(stdout, file_name) + gbk(after) + "\n";
}

// The same for the output's failures, with the writer's reason after the
// name, on the same line: the road's report shows the log's last line.
std::string naming_with_reason(std::string_view before, std::string_view file_name, std::string_view gbk_reason) {
  std::string text = gbk(before) + zadkit::platform::console_name(stdout, file_name);
  if (!gbk_reason.empty()) text += ": " + std::string(gbk_reason);
  return text + "\n";
}

std::string message(const zadkit::script::StampOutcome& outcome, const std::vector<std::string>& arguments) {
  switch (outcome.outcome) {
    case Outcome::kStamped:
      return gbk("完成设置！\n");
    case Outcome::kWrongArgumentCount:
      return usage_text();
    case Outcome::kDescriptionOutsideGbk:
      return gbk("说明中的字符 ") + zadkit::platform::code_point_name(outcome.character) + gbk(" 无法用GBK表示\n");
    case Outcome::kCannotOpenInput:
      return naming("不能打开输入文件", arguments[0]);
    case Outcome::kOutputIsInput:
      return naming("输出文件", arguments[1], "就是输入文件，不能写入");
    case Outcome::kInputTooLong:
      return naming("输入文件", arguments[0], "超过65559字节，不是编译后的脚本");
    case Outcome::kCannotReadInput:
      return naming("不能读输入文件", arguments[0]);
    case Outcome::kCannotOpenOutput:
      return naming_with_reason("不能打开输出文件", arguments[1], outcome.reason);
    case Outcome::kCannotWriteOutput:
      return naming_with_reason("不能写输出文件", arguments[1], outcome.reason);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // Run by hand, the output is a name the user gave; named in a toolkit
  // batch file (the road's gut/<stem>.gut, Batchsmith's <output>/<stem>.gut),
  // it is a derived one.
  const zadkit::script::StampOutcome outcome =
      zadkit::script::stamp_header(arguments, zadkit::platform::command_line_names());
  zadkit::platform::write_stdout(message(outcome, arguments));
  return outcome.outcome == Outcome::kStamped ? 0 : 1;
}

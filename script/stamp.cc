#include "script/stamp.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zadkit::script {
namespace {

using platform::File;

std::string usage_text() {
  return platform::gbk(" 参数数目不对!\n") +
         platform::gbk("格式：\n程序 参数1(输入文件*.gut) 参数2(输出文件*.gut) 参数3(type) 参数4(index) 参数5(说明)\n") +
         platform::gbk("例：stamphead demo.gut ..\\gut\\demo.gut 1 1 游戏开始\n");
}

// A failure message: the text, the file name as given (in GBK, like the text
// around it), the text after it.
StampOutcome failure(std::string_view before, std::string_view file_name, std::string_view after = "") {
  return {1, platform::gbk(before) + platform::arg_to_gbk(file_name) + platform::gbk(after) + "\n"};
}

}  // namespace

std::string script_header(uint8_t type, uint8_t index, std::string_view gbk_description) {
  std::string header(kScriptHeaderBytes, '\0');
  header[0] = static_cast<char>(type);
  header[1] = static_cast<char>(index);
  std::string_view text = gbk_description.substr(0, kDescriptionMaxBytes);
  // A 0 byte ends the text, as in any C string argument.
  text = text.substr(0, text.find('\0'));
  header.replace(2, text.size(), text);
  return header;
}

std::string stamp_script(uint8_t type, uint8_t index, std::string_view gbk_description, std::string_view image) {
  std::string stamped = script_header(type, index, gbk_description);
  stamped.append(image);
  return stamped;
}

uint8_t header_number(std::string_view argument) {
  size_t pos = 0;
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (pos < argument.size() && is_space(argument[pos])) ++pos;
  bool negative = false;
  if (pos < argument.size() && (argument[pos] == '-' || argument[pos] == '+')) {
    negative = argument[pos] == '-';
    ++pos;
  }
  int64_t value = 0;
  while (pos < argument.size() && argument[pos] >= '0' && argument[pos] <= '9') {
    value = std::min<int64_t>(value * 10 + (argument[pos] - '0'), int64_t{1} << 32);
    ++pos;
  }
  if (negative) value = -value;
  value = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
  return static_cast<uint8_t>(static_cast<uint64_t>(value) & 0xFF);
}

StampOutcome stamp_header(const std::vector<std::string>& arguments) {
  if (arguments.size() != 5) return {1, usage_text()};
  const std::string& input_name = arguments[0];
  const std::string& output_name = arguments[1];
  const std::string& description = arguments[4];
  // A UTF-8 description goes into the GBK field only when GBK holds every
  // character of it; bytes that are no UTF-8 are GBK as they stand.
  if (platform::is_valid_utf8(description)) {
    if (auto outside = platform::first_character_outside_gbk(description)) {
      return {1, platform::gbk("说明中的字符 ") + platform::code_point_name(*outside) + platform::gbk(" 无法用GBK表示\n")};
    }
  }

  File input = platform::open_regular_for_reading(input_name);
  if (!input) return failure("不能打开输入文件", input_name);
  // Writing the output would replace the input before it is read.
  if (platform::same_file(input_name, output_name)) {
    return failure("输出文件", output_name, "就是输入文件，不能写入");
  }
  // A longer (or endless) input is seen without being read on.
  std::string image;
  if (!platform::read_to_end(input.get(), &image, kMaxStampedScriptBytes)) {
    if (errno == EFBIG) return failure("输入文件", input_name, "超过65559字节，不是编译后的脚本");
    return failure("不能读输入文件", input_name);
  }

  platform::AtomicFile output;
  if (!output.open(output_name, platform::TargetName::kNamedByUser)) return failure("不能打开输出文件", output_name);
  std::string stamped = stamp_script(header_number(arguments[2]), header_number(arguments[3]),
                                     platform::arg_to_gbk(description), image);
  output.stream().write(stamped.data(), static_cast<std::streamsize>(stamped.size()));
  if (!output.commit()) return failure("不能写输出文件", output_name);
  return {0, platform::gbk("完成设置！\n")};
}

}  // namespace zadkit::script

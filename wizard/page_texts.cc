#include "wizard/page_texts.h"

#include "platform/codec.h"

namespace zadkit::wizard {
namespace {

// A number as Talewright writes it into labels: a blank where the sign would stand.
std::string signed_number(int value) { return (value < 0 ? "" : " ") + std::to_string(value); }

}  // namespace

std::string version_text() {
  return "Talewright Ver:" + signed_number(kVersionMajor) + "." + signed_number(kVersionMinor);
}

std::string welcome_note() {
  std::string note = platform::gbk("本向导可以帮您建立用于zad电子词典RPG开发工具的脚本文件。");
  for (int i = 0; i < 11; ++i) note += "\r\n ";
  return note + "\r\n" + platform::gbk("要开始，请单击“下一步”。");
}

std::string editor_lead_note() { return platform::gbk("请单击“下一步”开始详细编辑..."); }

std::string finish_note() {
  return platform::gbk("要继续编辑另一个脚本，请单击“上一步”") + "\r\n" + platform::gbk("要退出，请单击“完成”。");
}

}  // namespace zadkit::wizard

/*
 * Builds the text of the batch file from a BatchPlan in one pass. A Lines buffer collects GBK
 * lines, each ended by CR LF. batch_file_text appends, in a fixed order, the header, the compile
 * lines, the deletion of listings, the stamp lines and the final cleanup, with add_stage_end
 * putting a wait for a key between the stages. Texts written here in UTF-8 go through gbk() first,
 * while the plan's fields are GBK already and are appended as they stand.
 */
#include "batch/batch_file.h"

#include "platform/codec.h"
#include "platform/interpreter/command_line.h"
#include "platform/paths.h"

namespace zadkit::batch {
namespace {

using platform::gbk;

// Collects the whole file as one string; take() moves it out, so one Lines serves one file.
class Lines {
 public:
  void add(std::string_view gbk_line) {
    text_ += gbk_line;
    text_ += "\r\n";
  }
  void add_utf8(std::string_view utf8_line) { add(gbk(utf8_line)); }
  // Each "@echo." prints an empty line; a count of zero or less adds nothing.
  void blank_lines(int count) {
    for (int i = 0; i < count; ++i) add("@echo.");
  }
  std::string take() { return std::move(text_); }

 private:
  std::string text_;
};

// The names in a plan were checked when it was made (generate.cc), so no
// quoting is refused here.
std::string in_quotes(std::string_view text) { return platform::quote_word(text, platform::Quoting::kAlways).value(); }

// The closing banner: stars first, then the name, the reverse of the header's order.
void add_banner(Lines& lines) {
  lines.add("@echo " + std::string(46, '*'));
  lines.add_utf8("@echo      Batchsmith--Ormsway软件");
}

// Each script is compiled in its own folder: "@cd" wherever the folder
// changes, and back into the scripts' folder at the end.
void add_compile_lines(Lines& lines, const BatchPlan& plan) {
  // current starts empty because the header has already changed into the scripts' folder, so a
  // first item of that folder gets no "@cd" line of its own.
  std::string_view current;  // empty: the scripts' folder
  auto change_into = [&](std::string_view folder) {
    if (folder == current) return;
    lines.add("@cd " + in_quotes(folder.empty() ? std::string_view(plan.script_folder) : folder));
    current = folder;
  };
  for (const auto& item : plan.items) {
    change_into(item.folder);
    lines.add("test " + in_quotes(item.script));
  }
  // Goes back only when the last item was elsewhere. For items in "" then "/s/old" this writes
  // "@cd /s/old" before the second test line and "@cd <scripts' folder>" after it.
  change_into({});
}

void add_stamp_lines(Lines& lines, const BatchPlan& plan) {
  for (const auto& item : plan.items) {
    // Only the comment goes through comment_argument; the type and index are appended unquoted, as
    // they stand.
    lines.add("stamphead " + in_quotes(item.image) + " " + in_quotes(item.output) + " " + item.name.type + " " +
              item.name.index + " " + comment_argument(item.name.comment));
  }
}

// "@echo off", three empty lines, the message and a wait for a key.
void add_stage_end(Lines& lines, std::string_view utf8_message) {
  lines.add("@echo off");
  lines.blank_lines(3);
  lines.add_utf8(std::string("@echo ") + std::string(utf8_message));
  lines.add("@pause >nul");
}

}  // namespace

std::string comment_argument(std::string_view comment) {
  return platform::quote_word(comment, platform::Quoting::kWhenSplit).value();
}

std::string batch_file_text(const BatchPlan& plan) {
  Lines lines;
  lines.add("@echo off");
  lines.add("@color 17");
  lines.add_utf8("@title Batchsmith--Ormsway软件");
  lines.add_utf8("@echo      Batchsmith--Ormsway软件");
  lines.add("@echo " + std::string(46, '*'));
  lines.add("@echo.");
  lines.add("@cd " + in_quotes(plan.script_folder));
  lines.add("@echo on");
  add_compile_lines(lines, plan);
  add_stage_end(lines, "游戏脚本已经编译完成，按任意键后删除垃圾文件(建议等待几秒钟后再按)……");
  lines.add("@echo on");
  lines.add("del *.lst");
  lines.add("del *.hex");
  lines.add("del *.bin");
  add_stage_end(lines, "垃圾文件已经全部删除，按任意键后开始给游戏脚本编号(建议等待几秒钟后再按)……");
  lines.add("@echo on");
  add_stamp_lines(lines, plan);
  add_stage_end(lines, "脚本编号完成，按任意键删除垃圾文件(建议等待几秒钟后再按)……");
  lines.blank_lines(3);
  lines.add("@echo on");
  lines.add("del *.gut");
  // Only these two lines depend on delete_programs; the rest of the file is the same either way.
  if (plan.delete_programs) {
    lines.add("del " + platform::executable_name("test"));
    lines.add("del " + platform::executable_name("stamphead"));
  }
  lines.add("@echo off");
  lines.blank_lines(3);
  lines.add_utf8("@echo 垃圾文件删除已经全部删除，脚本编译全过程已经完成了！！！");
  lines.add_utf8("@echo 祝你的游戏早日完成，到时可别忘了也给我发一份哦！");
  lines.add_utf8("@echo 按任意键退出……");
  lines.blank_lines(2);
  add_banner(lines);
  lines.add("@pause >nul");
  // The last line deletes the batch file itself, after the final key press.
  lines.add("@del " + gbk(kBatchFileNameUtf8));
  return lines.take();
}

}  // namespace zadkit::batch

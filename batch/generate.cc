#include "batch/generate.h"

#include <system_error>

#include "batch/batch_file.h"
#include "batch/script_name.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

namespace zadkit::batch {
namespace {

namespace fs = std::filesystem;
using platform::gbk;

using Outcome = GenerateOutcome::Outcome;

GenerateOutcome failure(Outcome outcome, std::string gbk_message) {
  GenerateOutcome result;
  result.outcome = outcome;
  result.message = std::move(gbk_message);
  return result;
}

std::string with_separator(std::string folder) {
  if (folder.empty() || !platform::is_path_separator(folder.back())) folder += platform::kPathSeparator;
  return folder;
}

std::string without_separator(std::string folder) {
  while (folder.size() > 1 && platform::is_path_separator(folder.back())) folder.pop_back();
  return folder;
}

// The output folder names the scripts' folder: the same text, or (when both
// exist) the same folder under another spelling. The batch file deletes every
// compiled image of the scripts' folder at its end, stamped ones included.
bool names_script_folder(const std::string& output_folder, const std::string& script_folder) {
  if (output_folder == with_separator(script_folder)) return true;
  return platform::same_file(output_folder, script_folder);
}

// A path as GBK text for a batch line: nullopt with the reason in `message`
// when the text holds a double quote or a line end (either breaks the line)
// or a character GBK cannot hold.
std::optional<std::string> batch_text(const std::string& path, std::string* message) {
  if (path.find_first_of("\"\r\n") != std::string::npos) {
    *message = gbk("名字中有双引号或换行符，不能写进批处理文件：") + platform::path_for_message(path);
    return std::nullopt;
  }
  auto text = platform::path_to_gbk(path);
  if (!text) *message = gbk("名字中有GBK编码无法表示的字符，不能写进批处理文件：") + platform::path_for_message(path);
  return text;
}

struct Planned {
  BatchPlan plan;
  GenerateOutcome outcome;  // ok, or the first fault
};

// One item's batch texts and checked name into `plan`; false with the
// outcome filled on the first fault.
bool plan_item(const fs::path& item, const std::string& script_folder, const std::string& gbk_output, BatchPlan& plan,
               GenerateOutcome& outcome) {
  std::string message;
  auto full_path = batch_text(item.string(), &message);
  if (!full_path) {
    outcome = failure(Outcome::kUnwritableName, message);
    return false;
  }
  const auto parts = platform::split_path(item.string());
  const bool elsewhere = without_separator(parts.folder) != without_separator(script_folder);
  const std::string base = *platform::path_to_gbk(item.stem());

  ScriptName name = check_script_name(base);
  if (name.fault != NameFault::kNone) {
    outcome = failure(Outcome::kBadName, name_fault_message(name, *full_path));
    return false;
  }
  BatchItem planned;
  planned.script = elsewhere ? *full_path : *platform::path_to_gbk(parts.name);
  planned.image = (elsewhere ? *platform::path_to_gbk(parts.folder) : std::string()) + base + ".gut";
  planned.output = gbk_output + base + ".gut";
  planned.name = std::move(name);
  plan.items.push_back(std::move(planned));
  return true;
}

Planned plan_batch(const GenerateRequest& request, const std::string& output_folder) {
  Planned planned;
  planned.plan.delete_programs = request.delete_programs;
  std::string message;
  auto folder = batch_text(request.script_folder, &message);
  auto output = batch_text(output_folder, &message);
  if (!folder || !output) {
    planned.outcome = failure(Outcome::kUnwritableName, message);
    return planned;
  }
  planned.plan.script_folder = *folder;
  for (size_t i = 0; i < request.items.size(); ++i) {
    if (!plan_item(request.items[i], request.script_folder, *output, planned.plan, planned.outcome)) {
      planned.outcome.selected_item = i;
      return planned;
    }
  }
  return planned;
}

// One level, as chosen; the per-user data folder above it is made when first needed.
bool make_output_folder(const std::string& output_folder, const fs::path& data_folder) {
  const fs::path folder = fs::path(output_folder).parent_path();  // the text ends with a separator
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (!data_folder.empty() && folder.parent_path() == data_folder) fs::create_directories(data_folder, ec);
  fs::create_directory(folder, ec);
  return !ec && fs::is_directory(folder, ec);
}

// Copies a program through the atomic writer, then gives the copy the
// original's permissions (the execute bits above all). `error` names the
// file and the reason.
bool copy_program(const fs::path& from, const fs::path& to, std::string* error) {
  std::string bytes;
  if (!platform::read_whole_file(from, &bytes, error) || !platform::write_file_atomically(to, bytes, platform::TargetName::kDerived, error)) {
    return false;
  }
  std::error_code ec;
  fs::permissions(to, fs::status(from, ec).permissions(), ec);
  if (!ec) return true;
  *error = gbk("无法设置文件权限: ") + platform::path_for_message(to);
  fs::remove(to, ec);
  return false;
}

std::optional<GenerateOutcome> place_programs(const GenerateRequest& request) {
  for (const char* program : {"test", "stamphead"}) {
    const std::string name = platform::executable_name(program);
    const fs::path target = fs::path(request.script_folder) / name;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    const fs::path source = request.program_folder / name;
    if (!fs::is_regular_file(source, ec)) {
      return failure(Outcome::kProgramMissing, gbk("找不到程序") + platform::path_for_message(source) +
                                                   gbk("，无法把它复制到脚本所在的文件夹。"));
    }
    std::string error;
    if (!copy_program(source, target, &error)) {
      return failure(Outcome::kProgramNotCopied, gbk("无法把程序复制到脚本所在的文件夹。") + "\n" + error);
    }
  }
  return std::nullopt;
}

}  // namespace

fs::path batch_file_path(const std::string& script_folder) {
  return fs::path(script_folder) / fs::path(std::string(kBatchFileNameUtf8));
}

GenerateOutcome generate_batch_file(const GenerateRequest& request) {
  if (request.items.empty()) return failure(Outcome::kNoFiles, gbk("你没有选择文件！"));
  if (request.output_folder.empty()) {
    return failure(Outcome::kNoOutputFolder, gbk("脚本文件的保存路径为空，请重新设置！"));
  }
  const std::string output_folder = with_separator(request.output_folder);
  auto with_output = [&output_folder](GenerateOutcome outcome) {
    outcome.output_folder = output_folder;
    return outcome;
  };
  if (names_script_folder(output_folder, request.script_folder)) {
    return with_output(failure(Outcome::kSameFolder, gbk("编译文件的保存路径不能与原始文件的路径相同，请重新设置！")));
  }
  Planned planned = plan_batch(request, output_folder);
  if (!planned.outcome.ok()) return with_output(std::move(planned.outcome));

  if (!make_output_folder(output_folder, request.data_folder)) {
    return with_output(
        failure(Outcome::kFolderNotCreated, gbk("无法创建保存游戏脚本的文件夹（它的上一级文件夹必须已经存在）：") +
                                                platform::path_for_message(output_folder)));
  }
  if (auto failed = place_programs(request)) return with_output(std::move(*failed));

  const fs::path batch_file = batch_file_path(request.script_folder);
  std::string error;
  if (!platform::write_file_atomically(batch_file, batch_file_text(planned.plan), platform::TargetName::kDerived, &error)) {
    return with_output(failure(Outcome::kBatchFileNotWritten, gbk("无法写入批处理文件。") + "\n" + error));
  }
  GenerateOutcome outcome;
  outcome.output_folder = output_folder;
  outcome.selected_item = request.items.size() - 1;
  outcome.batch_file = batch_file;
  return outcome;
}

}  // namespace zadkit::batch

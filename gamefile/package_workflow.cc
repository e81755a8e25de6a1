#include "gamefile/package_workflow.h"

#include <optional>
#include <system_error>
#include <thread>

#include "gamefile/device_package.h"
#include "gamefile/file_messages.h"
#include "gamefile/game_library.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/run_folder.h"
#include "platform/whole_file.h"

namespace zadkit::gamefile {
namespace {

PackageResult ended(PackageOutcome outcome) {
  PackageResult result;
  result.outcome = outcome;
  return result;
}
namespace fs = std::filesystem;

// The converter's standard output and error, read when it fails.
constexpr const char* kConverterOutput = "converter.out";

bool is_file(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

void remove_quietly(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
}

// Copies `from` into the run folder under `name`, through the writer. A
// program keeps its owner's right to run it. On failure `problem` names the
// file and the reason (a full temporary folder).
bool copy_into(const fs::path& from, const platform::RunFolder& run, const std::string& name, bool program,
               std::string* problem) {
  std::string bytes, error;
  if (!platform::read_whole_file(from, &bytes, &error)) {
    *problem = file_and_reason(from, platform::read_failure_reason());
    return false;
  }
  platform::AtomicFile copy;
  if (!copy.open(run / name, platform::TargetName::kDerived) || !copy.write(bytes) || !copy.commit()) {
    *problem = file_and_reason(run / name, copy.reason());
    return false;
  }
  std::error_code ec;
  if (program) fs::permissions(run / name, fs::perms::owner_exec, fs::perm_options::add, ec);
  if (ec) *problem = file_and_reason(run / name, platform::system_reason(ec.value()));
  return !ec;
}

// Puts the run's own copies into its folder: our own converter, always, so
// that only the program we ship is ever run; the model's template from the
// temporary folder when one is there (used as it is), else from the data
// folder.
bool place_copies(const fs::path& data, const fs::path& temp, const platform::RunFolder& run,
                  const std::string& template_name, std::string* problem) {
  const fs::path template_source = is_file(temp / template_name) ? temp / template_name : data / template_name;
  return copy_into(data / kConverterName, run, kConverterName, true, problem) &&
         copy_into(template_source, run, template_name, false, problem);
}

std::optional<fs::path> temporary_folder(const PackageRequest& request, std::string* problem) {
  if (!request.temp_folder.empty()) return request.temp_folder;
  return platform::temp_folder(problem);
}

// Starts the converter hidden in the run's folder, its output going to a file
// there, and tests every `poll` whether it still runs. It is the run's own:
// it ends with Nubbin, however Nubbin ends.
PackageResult run_converter(const fs::path& exchange, std::chrono::milliseconds poll) {
  const fs::path output = exchange / kConverterOutput;
  auto options = platform::StartOptions::hidden(exchange);
  options.end_with_parent = true;
  options.output = platform::Redirect::append_to(output);
  options.error = platform::Redirect::append_to(output);
  std::string error;
  auto child = platform::start_process({(exchange / kConverterName).string()}, options, &error);
  if (!child) return ended(PackageOutcome::kConverterNotStarted);
  while (child->running()) std::this_thread::sleep_for(poll);
  PackageResult result;
  result.exit_code = child->exit_code().value_or(255);
  if (result.exit_code != 0) {
    result.outcome = PackageOutcome::kConverterFailed;
    // One byte more than is kept tells converter_report that the text goes on;
    // an output that cannot be read adds nothing.
    std::string head, read_error;
    platform::read_file_start(output, kConverterReportLimit + 1, &head, &read_error);
    result.converter_report = converter_report(head);
  }
  return result;
}

// Cuts the library part into "a.tmp", runs the converter and removes "a.tmp".
PackageResult convert_library(const fs::path& game_file, const fs::path& exchange, std::chrono::milliseconds poll) {
  using Cut = CutResult::Outcome;
  auto cut = extract_library_part(game_file, exchange / "a.tmp");
  if (!cut.ok()) {
    PackageResult failed = ended(PackageOutcome::kCannotWriteExchange);
    switch (cut.outcome) {
      case Cut::kCannotOpenGameFile:
        failed.outcome = PackageOutcome::kCannotOpenGameFile;
        break;
      case Cut::kGameFileTooShort:
        return ended(PackageOutcome::kGameFileTooShort);
      case Cut::kGameFileTooLarge:
        return ended(PackageOutcome::kGameFileTooLarge);
      case Cut::kDone:
      case Cut::kCannotWriteTarget:
        break;
    }
    failed.error = std::move(cut.error);
    return failed;
  }
  auto run = run_converter(exchange, poll);
  remove_quietly(exchange / "a.tmp");
  return run;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string converter_report(std::string_view output) {
  output = trim_blanks(output);
  if (output.size() <= kConverterReportLimit) return std::string(output);
  const std::size_t end = platform::gbk_prefix_length(output, kConverterReportLimit);
  return std::string(trim_blanks(output.substr(0, end))) + "...";
}

PackageResult build_package_file(const PackageRequest& request, const std::function<bool()>& replace_existing) {
  const fs::path data = request.data_folder.empty() ? platform::program_folder() / "Data" : request.data_folder;
  const std::string template_name(kDeviceModels.at(request.model).template_file);
  if (!is_file(data / kConverterName) || !is_file(data / template_name)) {
    return ended(PackageOutcome::kMissingFromDataFolder);
  }
  // Everything of this run lies in a folder of its own inside the temporary
  // folder, removed at the end: two runs at once never share a file.
  PackageResult refused = ended(PackageOutcome::kExchangeFolderUnusable);
  auto temp = temporary_folder(request, &refused.folder_problem);
  if (!temp) return refused;
  auto run_folder = platform::RunFolder::create(*temp, &refused.folder_problem);
  if (!run_folder || !place_copies(data, *temp, *run_folder, template_name, &refused.folder_problem)) return refused;
  const fs::path exchange = run_folder->path();
  if (!is_file(request.game_file)) return ended(PackageOutcome::kCannotOpenGameFile);
  if (request.package.empty()) return ended(PackageOutcome::kNoPackageChosen);
  if (platform::same_file(request.game_file, request.package)) return ended(PackageOutcome::kPackageIsGameFile);
  std::error_code error;
  // An existing package is replaced only by a complete new one (below).
  if (fs::exists(request.package, error) && !replace_existing()) return ended(PackageOutcome::kDeclined);

  std::string template_bytes, converted, read_error;
  if (!platform::read_whole_file(exchange / template_name, &template_bytes, &read_error) ||
      template_bytes.empty()) {
    return ended(PackageOutcome::kTemplateUnusable);
  }
  auto run = convert_library(request.game_file, exchange, request.poll);
  if (!run.ok()) return run;
  if (!platform::read_whole_file(exchange / "b.tmp", &converted, &read_error) || converted.empty()) {
    return ended(PackageOutcome::kNoConvertedLibrary);
  }
  if (check_package_parts(template_bytes, converted) != PackagePartsProblem::kNone) {
    return ended(PackageOutcome::kCannotWritePackage);
  }
  platform::AtomicFile package;
  if (!package.open(request.package, platform::TargetName::kNamedByUser) ||
      !package.write(build_device_package(template_bytes, converted)) || !package.commit()) {
    PackageResult failed = ended(PackageOutcome::kCannotWritePackage);
    failed.error = file_and_reason(request.package, package.reason());
    return failed;
  }
  return {};
}

}  // namespace zadkit::gamefile

#include "gamefile/package_workflow.h"

#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#include "gamefile/device_package.h"
#include "gamefile/game_library.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/whole_file.h"

namespace zadkit::gamefile {
namespace {

PackageResult ended(PackageOutcome outcome) {
  PackageResult result;
  result.outcome = outcome;
  return result;
}
namespace fs = std::filesystem;

// The converter's standard output and error, kept only until they are read.
constexpr const char* kConverterOutput = "converter.out";

bool is_file(const fs::path& path) {
  std::error_code error;
  return !path.empty() && fs::is_regular_file(path, error);
}

void remove_quietly(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
}

// Copies `name` from the data folder into the exchange folder unless a copy
// is there already (that copy is used as it is).
bool copy_when_missing(const fs::path& data, const fs::path& exchange, const std::string& name) {
  if (is_file(exchange / name)) return true;
  std::error_code error;
  return fs::copy_file(data / name, exchange / name, error);
}

// Puts our own converter into the exchange folder, replacing whatever has
// its name there: the program that is run is always the one we ship.
bool place_converter(const fs::path& data, const fs::path& exchange) {
  std::error_code error;
  fs::remove(exchange / kConverterName, error);
  return fs::copy_file(data / kConverterName, exchange / kConverterName, error) &&
         fs::is_regular_file(exchange / kConverterName, error);
}

std::optional<fs::path> exchange_folder(const PackageRequest& request, std::string* problem) {
  if (!request.exchange_folder.empty()) return request.exchange_folder;
  return platform::temp_folder(problem);
}

// Starts the converter hidden in the exchange folder, its output going to a
// file there, and tests every `poll` whether it still runs.
PackageResult run_converter(const fs::path& exchange, std::chrono::milliseconds poll) {
  const fs::path output = exchange / kConverterOutput;
  remove_quietly(output);
  auto options = platform::StartOptions::hidden(exchange);
  options.output = platform::Redirect::append_to(output);
  options.error = platform::Redirect::append_to(output);
  std::string error;
  auto child = platform::start_process({(exchange / kConverterName).string()}, options, &error);
  if (!child) {
    remove_quietly(output);
    return ended(PackageOutcome::kConverterNotStarted);
  }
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
  remove_quietly(output);
  return result;
}

// Cuts the library part into "a.tmp", runs the converter and removes "a.tmp".
PackageResult convert_library(const fs::path& game_file, const fs::path& exchange, std::chrono::milliseconds poll) {
  remove_quietly(exchange / "a.tmp");
  remove_quietly(exchange / "b.tmp");
  using Cut = CutResult::Outcome;
  auto cut = extract_library_part(game_file, exchange / "a.tmp");
  if (!cut.ok()) {
    remove_quietly(exchange / "a.tmp");
    switch (cut.outcome) {
      case Cut::kCannotOpenGameFile:
        return ended(PackageOutcome::kCannotOpenGameFile);
      case Cut::kGameFileTooShort:
        return ended(PackageOutcome::kGameFileTooShort);
      case Cut::kGameFileTooLarge:
        return ended(PackageOutcome::kGameFileTooLarge);
      case Cut::kDone:
      case Cut::kCannotWriteTarget:
        break;
    }
    return ended(PackageOutcome::kCannotWriteExchange);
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
  PackageResult refused = ended(PackageOutcome::kExchangeFolderUnusable);
  auto exchange = exchange_folder(request, &refused.folder_problem);
  if (!exchange || !place_converter(data, *exchange) ||
      !copy_when_missing(data, *exchange, template_name)) {
    return refused;
  }
  if (!is_file(request.game_file)) return ended(PackageOutcome::kCannotOpenGameFile);
  if (request.package.empty()) return ended(PackageOutcome::kNoPackageChosen);
  if (platform::same_file(request.game_file, request.package)) return ended(PackageOutcome::kPackageIsGameFile);
  std::error_code error;
  // An existing package is replaced only by a complete new one (below).
  if (fs::exists(request.package, error) && !replace_existing()) return ended(PackageOutcome::kDeclined);

  std::string template_bytes, converted, read_error;
  if (!platform::read_whole_file(*exchange / template_name, &template_bytes, &read_error) ||
      template_bytes.empty()) {
    return ended(PackageOutcome::kTemplateUnusable);
  }
  auto run = convert_library(request.game_file, *exchange, request.poll);
  if (!run.ok()) return run;
  if (!platform::read_whole_file(*exchange / "b.tmp", &converted, &read_error) || converted.empty()) {
    return ended(PackageOutcome::kNoConvertedLibrary);
  }
  if (check_package_parts(template_bytes, converted) != PackagePartsProblem::kNone ||
      !platform::write_file_atomically(request.package, build_device_package(template_bytes, converted),
                                       platform::TargetName::kNamedByUser,
                                       &read_error)) {
    return ended(PackageOutcome::kCannotWritePackage);
  }
  return {};
}

}  // namespace zadkit::gamefile

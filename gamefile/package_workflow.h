#pragma once
// Building a device package from a game file with the outside converter: the
// whole run behind Nubbin's "开始", free of windows. Each run works in a
// folder of its own inside the temporary folder (two runs at once never share
// a file), removed when the run ends. The converter (always our own, from the
// data folder) and the model's template (the one in the temporary folder when
// one is there, else the data folder's) are copied into it; the library part
// of the game file goes to the converter as "a.tmp" there, the converter is
// started hidden in that folder and awaited, and its "b.tmp" is wrapped into
// the package (template, converted library, trailer; see device_package.h).
//
// Every failure ends the run with an outcome and leaves any existing package
// as it was: the package is written whole beside its target and renamed into
// place. Nothing of the run stays in the temporary folder.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace zadkit::gamefile {

inline constexpr const char* kConverterName = "Quillo.dll";
// The most of the converter's own output that a failed run keeps (GBK bytes).
inline constexpr std::size_t kConverterReportLimit = 600;

struct PackageRequest {
  std::filesystem::path data_folder;      // the converter and the templates; empty: <program folder>/Data
  std::filesystem::path temp_folder;      // the temporary folder; empty: platform::temp_folder()
  std::size_t model = 0;                  // a position in kDeviceModels
  std::filesystem::path game_file;        // empty: none chosen
  std::filesystem::path package;          // empty: none chosen
  std::chrono::milliseconds poll{200};    // how often the converter's end is tested
};

enum class PackageOutcome {
  kDone,
  kMissingFromDataFolder,   // the converter or the model's template
  kExchangeFolderUnusable,  // the run's folder cannot be made there, or the copies cannot be placed in it
  kCannotOpenGameFile,      // none chosen, or not an existing file
  kNoPackageChosen,
  kPackageIsGameFile,       // both paths lead to one file (also through links): nothing asked or written
  kDeclined,                // the package exists and the caller said not to replace it
  kTemplateUnusable,        // empty or unreadable
  kGameFileTooLarge,        // longer than the bound of whole-file reads (64 MiB): not read
  kGameFileTooShort,        // no library part
  kCannotWriteExchange,     // "a.tmp" cannot be written
  kConverterNotStarted,
  kConverterFailed,         // exit_code and converter_report tell why
  kNoConvertedLibrary,      // the converter wrote no "b.tmp", or an empty one
  kCannotWritePackage,
};

struct PackageResult {
  PackageOutcome outcome = PackageOutcome::kDone;
  int exit_code = 0;             // kConverterFailed: the converter's exit code
  std::string converter_report;  // kConverterFailed: what it wrote on its output, GBK, bounded
  std::string folder_problem;    // kExchangeFolderUnusable: why the temporary folder is refused, GBK
  // GBK, the file that failed and why ("<file>: <reason>", file_messages.h):
  // kCannotWriteExchange, kCannotWritePackage, and kCannotOpenGameFile when
  // the game file could not be read.
  std::string error;
  bool ok() const { return outcome == PackageOutcome::kDone; }
};

// Runs the whole build. `replace_existing` is asked once, when the package
// names an existing file, before anything is read or converted; false ends
// the run with kDeclined.
PackageResult build_package_file(const PackageRequest& request, const std::function<bool()>& replace_existing);

// The head of a converter's output that a message can show: at most
// kConverterReportLimit bytes ending on a whole GBK character ("..." added
// when cut), without blank space at either end.
std::string converter_report(std::string_view output);

}  // namespace zadkit::gamefile

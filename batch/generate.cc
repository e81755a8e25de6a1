#include "batch/generate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <set>
#include <system_error>

#include "batch/batch_file.h"
#include "batch/script_name.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/interpreter/command_line.h"
#include "platform/terminal_text.h"
#include "platform/paths.h"
#include "platform/whole_file.h"
#include "script/test_program.h"

namespace zadkit::batch {
namespace {

namespace fs = std::filesystem;

using Outcome = GenerateOutcome::Outcome;

GenerateOutcome failure(Outcome outcome, fs::path path = {}, std::string gbk_reason = {}) {
  GenerateOutcome result;
  result.outcome = outcome;
  result.path = std::move(path);
  result.reason = std::move(gbk_reason);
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

// The blanks a typed or pasted path may carry at its ends unseen: the
// folder's name would carry them too, and the user would look for it
// without them.
constexpr std::string_view kBlanks[] = {" ", "\t", "\xC2\xA0" /* U+00A0 */, "\xE3\x80\x80" /* U+3000 */};
constexpr char32_t kBlankCharacters[] = {U' ', U'\t', U'\u00A0', U'\u3000'};

// The blank that `text` begins with (at_end: ends with), if any: its index in kBlanks.
std::optional<size_t> blank_at(std::string_view text, bool at_end) {
  for (size_t i = 0; i < std::size(kBlanks); ++i) {
    if (at_end ? text.ends_with(kBlanks[i]) : text.starts_with(kBlanks[i])) return i;
  }
  return std::nullopt;
}

// A text without the blanks at its ends, and those blanks in the order they
// stand.
struct Trimmed {
  std::string_view text;
  std::u32string leading, trailing;
};

Trimmed trim_blanks(std::string_view text) {
  Trimmed trimmed{text, {}, {}};
  while (auto blank = blank_at(trimmed.text, false)) {
    trimmed.leading += kBlankCharacters[*blank];
    trimmed.text.remove_prefix(kBlanks[*blank].size());
  }
  while (auto blank = blank_at(trimmed.text, true)) {
    trimmed.trailing.insert(trimmed.trailing.begin(), kBlankCharacters[*blank]);
    trimmed.text.remove_suffix(kBlanks[*blank].size());
  }
  return trimmed;
}

// The output folder as an absolute path ending in a separator. A relative
// one is taken from the working folder once, here, so that the folder made
// is the one the batch file names wherever it runs.
std::string absolute_output_folder(const GenerateRequest& request) {
  fs::path folder(request.output_folder);
  if (folder.is_relative()) {
    std::error_code ec;
    const fs::path working = request.working_folder.empty() ? fs::current_path(ec) : request.working_folder;
    folder = (working / folder).lexically_normal();
  }
  return with_separator(folder.string());
}

// The folders the batch file works in: the scripts' folder first, then the
// folder of every listed script elsewhere, each once, without a separator at
// the end.
std::vector<std::string> working_folders(const GenerateRequest& request) {
  std::vector<std::string> folders{without_separator(request.script_folder)};
  std::set<std::string> seen(folders.begin(), folders.end());
  for (const fs::path& item : request.items) {
    std::string folder = without_separator(platform::split_path(item.string()).folder);
    if (!folder.empty() && seen.insert(folder).second) folders.push_back(std::move(folder));
  }
  return folders;
}

// The output folder is one the batch file works in: the same text, or (when
// both exist) the same folder under another spelling. The batch file deletes
// every compiled image of the scripts' folder at its end, stamped ones
// included, and a script of another folder leaves its compiled image under
// the stamped name there.
bool names_a_working_folder(const std::string& output_folder, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders) {
    if (output_folder == with_separator(folder) || platform::same_file(output_folder, folder)) return true;
  }
  return false;
}

// The toolkit folder holds test and stamphead themselves. A batch file
// working there would leave test's outputs in it and delete them there (and
// on request the programs, which every later compile then misses); stamped
// scripts have no place there either.
std::optional<GenerateOutcome> check_toolkit_folder(const std::vector<std::string>& folders,
                                                    const std::string& output_folder, const fs::path& toolkit) {
  for (const std::string& folder : folders) {
    if (platform::same_file(folder, toolkit)) return failure(Outcome::kScriptsInToolkit, folder);
  }
  if (platform::same_file(output_folder, toolkit)) return failure(Outcome::kOutputInToolkit, output_folder);
  return std::nullopt;
}

// The first control character of a name, 0 when there is none.
char32_t first_control_character(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const size_t length = platform::control_character_length(name, i);
    if (length != 0) return static_cast<unsigned char>(name[i + length - 1]);  // C2 xx is U+00xx
  }
  return 0;
}

// A path as GBK text for a batch line; nullopt with the outcome filled when
// the text is no UTF-8, holds a control character (which would act on the
// terminal), cannot be quoted as one batch word (once control characters are
// refused, only a double quote does that), or holds a character GBK cannot
// hold. batch_file.cc quotes the texts that pass here without a check.
std::optional<std::string> batch_text(const std::string& path, GenerateOutcome& outcome) {
  if (!platform::is_valid_utf8(path)) {
    outcome = failure(Outcome::kNotUtf8, path);
    return std::nullopt;
  }
  if (char32_t control = first_control_character(path); control != 0) {
    outcome = failure(Outcome::kControlCharacter, path);
    outcome.character = control;
    return std::nullopt;
  }
  if (!platform::quote_word(path, platform::Quoting::kAlways)) {
    outcome = failure(Outcome::kDoubleQuote, path);
    return std::nullopt;
  }
  auto text = platform::path_to_gbk(path);
  if (!text) {
    outcome = failure(Outcome::kOutsideGbk, path);
    outcome.character = platform::first_character_outside_gbk(path).value_or(0);
  }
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
  if (!batch_text(item.string(), outcome)) return false;
  const auto parts = platform::split_path(item.string());
  const bool elsewhere = without_separator(parts.folder) != without_separator(script_folder);
  const std::string base = *platform::path_to_gbk(item.stem());

  ScriptName name = check_script_name(base);
  if (name.fault != NameFault::kNone) {
    outcome = failure(Outcome::kBadName, item);
    outcome.name = std::move(name);
    return false;
  }
  // test is given the bare file name, in the script's own folder.
  const std::string file_name = *platform::path_to_gbk(parts.name);
  if (file_name.size() > script::kMaxScriptNameBytes || script::base_name(file_name).size() > script::kMaxBaseNameBytes) {
    outcome = failure(Outcome::kNameTooLong, item);
    return false;
  }
  BatchItem planned;
  if (elsewhere) planned.folder = *platform::path_to_gbk(without_separator(parts.folder));
  planned.script = file_name;
  planned.image = (elsewhere ? *platform::path_to_gbk(parts.folder) : std::string()) + base + ".gut";
  planned.output = gbk_output + base + ".gut";
  planned.name = std::move(name);
  plan.items.push_back(std::move(planned));
  return true;
}

Planned plan_batch(const GenerateRequest& request, const std::string& output_folder) {
  Planned planned;
  planned.plan.delete_programs = request.delete_programs;
  auto folder = batch_text(request.script_folder, planned.outcome);
  if (!folder) return planned;
  auto output = batch_text(output_folder, planned.outcome);
  if (!output) return planned;
  planned.plan.script_folder = *folder;
  for (size_t i = 0; i < request.items.size(); ++i) {
    if (!plan_item(request.items[i], request.script_folder, *output, planned.plan, planned.outcome)) {
      planned.outcome.selected_item = i;
      return planned;
    }
  }
  return planned;
}

// One level, as chosen; the per-user data folder above it is made when first
// needed. `reason` gives the system's reason when it cannot be made (GBK);
// when the data folder is what failed, it names that folder.
bool make_output_folder(const std::string& output_folder, const fs::path& data_folder, std::string* reason) {
  const fs::path folder = fs::path(output_folder).parent_path();  // the text ends with a separator
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  if (!data_folder.empty() && folder.parent_path() == data_folder) {
    if (fs::create_directories(data_folder, ec); ec) {
      *reason = platform::path_for_message(data_folder) + ": " + platform::system_reason(ec.value());
      return false;
    }
  }
  if (fs::create_directory(folder, ec) && !ec) return true;
  // Not made and no error: something that is no folder has the name.
  *reason = platform::system_reason(ec ? ec.value() : EEXIST);
  return false;
}

// Writes a program's bytes through the atomic writer, then gives the copy the
// original's permissions (the execute bits above all). `reason` says why it
// failed (GBK).
bool copy_program(const fs::path& from, const std::string& bytes, const fs::path& to, std::string* reason) {
  platform::AtomicFile file;
  if (!file.open(to, platform::TargetName::kDerived) || !file.write(bytes) || !file.commit()) {
    *reason = file.reason();
    return false;
  }
  std::error_code ec;
  fs::permissions(to, fs::status(from, ec).permissions(), ec);
  if (!ec) return true;
  *reason = platform::system_reason(ec.value());
  fs::remove(to, ec);
  return false;
}

// The toolkit's test and stamphead, in this order, read from the program's folder.
struct ToolkitProgram {
  std::string name;  // the file name
  std::string bytes;
};

std::optional<GenerateOutcome> read_toolkit_programs(const GenerateRequest& request,
                                                     std::vector<ToolkitProgram>& programs) {
  for (const char* program : {"test", "stamphead"}) {
    ToolkitProgram read{platform::executable_name(program), {}};
    const fs::path source = request.program_folder / read.name;
    std::string error;
    if (!platform::read_whole_file(source, &read.bytes, &error)) return failure(Outcome::kProgramMissing, source);
    programs.push_back(std::move(read));
  }
  return std::nullopt;
}

bool nothing_at(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() == fs::file_type::not_found;
}

// Whatever lies at `path` is the toolkit's program byte for byte (a link is
// followed; only a regular file is read, and no more than the program holds).
bool is_toolkit_program(const fs::path& path, const ToolkitProgram& program) {
  std::string bytes, error;
  return platform::read_whole_file(path, &bytes, &error, program.bytes.size()) && bytes == program.bytes;
}

// A file at a program's name that may be a copy an older toolkit left: a
// regular file, no link, that an execute bit makes a program (the copies
// take the toolkit program's permissions).
bool may_be_program_copy(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  constexpr fs::perms kExecute = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  return !ec && status.type() == fs::file_type::regular && (status.permissions() & kExecute) != fs::perms::none;
}

std::optional<FileFacts> facts_of(const fs::path& path) {
  const std::optional<platform::FileIdentity> identity = platform::file_identity(path);
  std::error_code size_error, time_error;
  const std::uintmax_t size = fs::file_size(path, size_error);
  const fs::file_time_type modified = fs::last_write_time(path, time_error);
  if (!identity || size_error || time_error) return std::nullopt;
  return FileFacts{*identity, size,
                   std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                       std::chrono::file_clock::to_sys(modified))};
}

bool agreed_to_replace(const std::vector<AgreedReplacement>& agreed, const fs::path& path, const FileFacts& facts) {
  return std::any_of(agreed.begin(), agreed.end(),
                     [&](const AgreedReplacement& a) { return a.path == path && a.facts == facts; });
}

// An older copy to replace with the toolkit's program `program` (an index
// into the programs read).
struct Replacement {
  size_t program;
  fs::path path;
};

// The interpreter runs a bare program name from the current folder before the
// toolkit folder: test from the folder of every script, stamphead from the
// scripts' folder. Whatever lies there at their names must be the toolkit's
// own program, or it would run as the user (and be deleted at the end). A
// program file there that differs may be a copy an older toolkit left: it is
// replaced (`replace` gets it) once the user agreed to replace it as it is
// now, and never run before.
std::optional<GenerateOutcome> check_programs_where_run(const std::vector<std::string>& folders,
                                                        const std::vector<ToolkitProgram>& programs,
                                                        const std::vector<AgreedReplacement>& agreed,
                                                        std::vector<Replacement>& replace) {
  for (size_t f = 0; f < folders.size(); ++f) {
    // test (the first) runs in every folder, both in the scripts' folder (the first).
    const size_t run_here = f == 0 ? programs.size() : 1;
    for (size_t i = 0; i < run_here; ++i) {
      const fs::path at = fs::path(folders[f]) / programs[i].name;
      if (nothing_at(at) || is_toolkit_program(at, programs[i])) continue;
      const std::optional<FileFacts> facts = may_be_program_copy(at) ? facts_of(at) : std::nullopt;
      if (!facts) return failure(Outcome::kForeignProgram, at);
      if (!agreed_to_replace(agreed, at, *facts)) {
        GenerateOutcome older = failure(Outcome::kOlderCopy, at);
        older.found = *facts;
        return older;
      }
      replace.push_back({i, at});
    }
  }
  return std::nullopt;
}

// The older copies the user agreed to replace, each by the current program.
std::optional<GenerateOutcome> replace_older_copies(const GenerateRequest& request,
                                                    const std::vector<ToolkitProgram>& programs,
                                                    const std::vector<Replacement>& replace) {
  for (const Replacement& older : replace) {
    const ToolkitProgram& program = programs[older.program];
    std::string reason;
    if (!copy_program(request.program_folder / program.name, program.bytes, older.path, &reason)) {
      return failure(Outcome::kProgramNotCopied, older.path, reason);
    }
  }
  return std::nullopt;
}

// Copies the programs into the scripts' folder where they are missing.
std::optional<GenerateOutcome> place_programs(const GenerateRequest& request,
                                              const std::vector<ToolkitProgram>& programs) {
  for (const ToolkitProgram& program : programs) {
    const fs::path target = fs::path(request.script_folder) / program.name;
    if (!nothing_at(target)) continue;  // the toolkit's own, checked above
    std::string reason;
    if (!copy_program(request.program_folder / program.name, program.bytes, target, &reason)) {
      return failure(Outcome::kProgramNotCopied, target, reason);
    }
  }
  return std::nullopt;
}

}  // namespace

fs::path batch_file_path(const std::string& script_folder) {
  return fs::path(script_folder) / fs::path(std::string(kBatchFileNameUtf8));
}

GenerateOutcome generate_batch_file(const GenerateRequest& request) {
  if (request.items.empty()) return failure(Outcome::kNoFiles);
  const Trimmed trimmed = trim_blanks(request.output_folder);
  if (trimmed.text.empty()) return failure(Outcome::kNoOutputFolder);
  if (!trimmed.leading.empty() || !trimmed.trailing.empty()) {
    GenerateOutcome blanks = failure(Outcome::kOutputFolderBlanks, request.output_folder);
    blanks.leading_blanks = trimmed.leading;
    blanks.trailing_blanks = trimmed.trailing;
    return blanks;
  }
  const std::string output_folder = absolute_output_folder(request);
  auto with_output = [&output_folder](GenerateOutcome outcome) {
    outcome.output_folder = output_folder;
    return outcome;
  };
  const std::vector<std::string> folders = working_folders(request);
  if (auto failed = check_toolkit_folder(folders, output_folder, request.program_folder)) {
    return with_output(std::move(*failed));
  }
  if (names_a_working_folder(output_folder, folders)) return with_output(failure(Outcome::kSameFolder, output_folder));
  Planned planned = plan_batch(request, output_folder);
  if (!planned.outcome.ok()) return with_output(std::move(planned.outcome));
  std::vector<ToolkitProgram> programs;
  if (auto failed = read_toolkit_programs(request, programs)) return with_output(std::move(*failed));
  std::vector<Replacement> replace;
  if (auto failed = check_programs_where_run(folders, programs, request.replacements, replace)) {
    return with_output(std::move(*failed));
  }

  if (std::string reason; !make_output_folder(output_folder, request.data_folder, &reason)) {
    return with_output(failure(Outcome::kFolderNotCreated, output_folder, reason));
  }
  if (auto failed = replace_older_copies(request, programs, replace)) return with_output(std::move(*failed));
  if (auto failed = place_programs(request, programs)) return with_output(std::move(*failed));

  const fs::path batch_file = batch_file_path(request.script_folder);
  platform::AtomicFile file;
  if (!file.open(batch_file, platform::TargetName::kDerived) || !file.write(batch_file_text(planned.plan)) ||
      !file.commit()) {
    return with_output(failure(Outcome::kBatchFileNotWritten, batch_file, file.reason()));
  }
  GenerateOutcome outcome;
  outcome.output_folder = output_folder;
  outcome.selected_item = request.items.size() - 1;
  outcome.batch_file = batch_file;
  return outcome;
}

}  // namespace zadkit::batch

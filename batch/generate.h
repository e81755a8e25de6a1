#pragma once
// What the button "产生批处理文件" does to files: checks the list, the output
// folder (no blanks at its ends; absolute from here on; it may be no folder
// the batch file works in, and neither it nor any of those may be the
// toolkit folder, whose programs the batch file would delete), every script
// name (the naming rule, test's name limit, and what a batch line can hold)
// and whatever lies at the names of test and stamphead where the batch file
// runs them (only the toolkit's own programs may, or an older copy that the
// user agreed to replace); then creates the output folder (one level),
// replaces the agreed older copies with the current programs, copies test
// and stamphead from the toolkit folder into the scripts' folder when they
// are missing there, and writes the batch file into the scripts' folder
// atomically. Every check runs before anything is created, copied or
// written; a failure leaves an older batch file as it was and never a part
// of a new one. The outcome says what stopped it and names the file; the
// window writes the sentence. Starting the batch file is the window's part.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/script_name.h"
#include "platform/paths.h"

namespace zadkit::batch {

// A file as the user was shown it before agreeing to replace it: it is
// replaced only while it is still that file, unchanged.
struct FileFacts {
  platform::FileIdentity identity;
  std::uintmax_t size = 0;
  std::chrono::system_clock::time_point modified;
  friend bool operator==(const FileFacts&, const FileFacts&) = default;
};

// An older copy of test or stamphead that the user agreed to replace.
struct AgreedReplacement {
  std::filesystem::path path;
  FileFacts facts;
};

struct GenerateRequest {
  std::vector<std::filesystem::path> items;  // the scripts, full paths in list order
  std::string script_folder;                 // the folder of the latest pick, as the window keeps it
  std::string output_folder;                 // the output folder's text as typed (a path)
  // The folder a relative output folder lies in: Batchsmith's own working
  // folder, where the user expects it (empty: the current folder).
  std::filesystem::path working_folder;
  bool delete_programs = false;              // the batch file also deletes test and stamphead
  std::filesystem::path program_folder;      // where test and stamphead are taken from
  // The per-user data folder, home of the default output folder: it is made
  // when the output folder lies directly in it (empty: none).
  std::filesystem::path data_folder;
  // Older copies of test or stamphead (kOlderCopy) that the user agreed to replace.
  std::vector<AgreedReplacement> replacements;
};

struct GenerateOutcome {
  enum class Outcome {
    kWritten,
    kNoFiles,              // the list is empty
    kNoOutputFolder,       // the output folder's text is empty
    kOutputFolderBlanks,   // the output folder's text `path` has blanks at its ends: `leading_blanks`, `trailing_blanks`
    kScriptsInToolkit,     // `path`, the scripts' folder or the folder of a listed script, is the toolkit folder
    kOutputInToolkit,      // the output folder `path` is the toolkit folder
    kSameFolder,           // the output folder is the scripts' folder, or the folder of a listed script
    kBadName,              // the script `path` breaks the naming rule: `name` says how
    kNameTooLong,          // the file name of the script `path` is over test's limits
    kControlCharacter,     // the name `path` holds a control character: `character`
    kDoubleQuote,          // the name `path` holds a double quote
    kOutsideGbk,           // the name `path` holds a character GBK cannot hold: `character`
    kNotUtf8,              // the name `path` is no UTF-8 text (written in another encoding)
    kFolderNotCreated,     // the output folder `path` is missing and cannot be made: `reason`
    kProgramMissing,       // the program `path` beside Batchsmith is missing
    kForeignProgram,       // `path`, where the batch file runs test or stamphead, is not the toolkit's program
    // `path`, where the batch file runs test or stamphead, is a program file
    // (regular, no link, executable) other than the toolkit's: perhaps a copy
    // an older toolkit left there. `found` describes it for the question
    // whether to replace it (the request's `replacements`).
    kOlderCopy,
    kProgramNotCopied,     // the copy `path` in the scripts' folder failed: `reason`
    kBatchFileNotWritten,  // the batch file `path` cannot be written: `reason`
  };
  Outcome outcome = Outcome::kWritten;
  std::filesystem::path path;  // the file or folder the outcome is about
  ScriptName name;             // kBadName: the checked name
  char32_t character = 0;      // kControlCharacter, kOutsideGbk: the first such character
  std::string reason;          // GBK: why a file operation failed
  std::u32string leading_blanks, trailing_blanks;  // kOutputFolderBlanks
  FileFacts found;             // kOlderCopy
  // The output folder as the batch file names it, absolute and ending in a
  // separator (empty when the generation stopped before that): the window
  // shows it.
  std::string output_folder;
  // The item the list's selection moves to: the failing one, or the last.
  std::optional<size_t> selected_item;
  std::filesystem::path batch_file;  // set when written
  bool ok() const { return outcome == Outcome::kWritten; }
};

GenerateOutcome generate_batch_file(const GenerateRequest& request);

// The batch file's path in a scripts' folder.
std::filesystem::path batch_file_path(const std::string& script_folder);

}  // namespace zadkit::batch

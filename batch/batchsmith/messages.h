#pragma once
// What Batchsmith says when the batch file was not written: one sentence per
// outcome of the generation, naming the file or folder it is about. The
// sentences are UTF-8, so that a name shows as the file system spells it,
// also one that GBK cannot hold.
#include <filesystem>
#include <string>

#include "batch/generate.h"

namespace zadkit::batchsmith {

// The message box text for an outcome (UTF-8); empty when the batch file was
// written.
std::string generate_message(const batch::GenerateOutcome& outcome);

// Why the toolkit folder cannot be the scripts' folder, or the output
// folder (UTF-8): said on a pick as on a generation.
std::string scripts_in_toolkit_message(const std::filesystem::path& folder);
std::string output_in_toolkit_message(const std::filesystem::path& folder);

// The question whether to replace an older copy of test or stamphead
// (kOlderCopy) with the current program: the file, its size and its
// modification time in local time (UTF-8).
std::string older_copy_question(const batch::GenerateOutcome& outcome);

}  // namespace zadkit::batchsmith

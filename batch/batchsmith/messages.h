#pragma once
// What Batchsmith says when the batch file was not written: one sentence per
// outcome of the generation, naming the file or folder it is about. GBK.
#include <string>

#include "batch/generate.h"

namespace zadkit::batchsmith {

// The message box text for an outcome; empty when the batch file was written.
std::string generate_message(const batch::GenerateOutcome& outcome);

}  // namespace zadkit::batchsmith

#pragma once
// Label resolution and the compiled script image: image length (u16), event
// count (u8), the event table (one label address per event number 1..count,
// 0 when unbound), then the command stream. A label address is the label's
// code offset plus the size of that header.
#include <string>
#include <string_view>

#include "script/line_compiler.h"
#include "script/result_code.h"

namespace zadkit::script {

struct ResolveOutcome {
  ResultCode code = ResultCode::kCompiled;  // kCompiled, kEventLabelUndefined or kLabelUndefined
  std::string label;            // the undefined label's name
};

// Gives every bound event number its label address, then writes each
// referenced label's code offset into its placeholder in `code_file`. Event
// labels are checked first; the first undefined label stops the step (the
// placeholders filled before it stay filled).
ResolveOutcome resolve_labels(CompileState& state, std::string& code_file);

// The compiled script image of a resolved code file.
std::string build_image(const CompileState& state, std::string_view code_file);

}  // namespace zadkit::script

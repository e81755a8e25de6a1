#pragma once
// How a console program came by the file names on its command line: typed by
// a person, or derived by the toolkit and handed on in a batch file. The
// command line looks the same either way (`stamphead 1-1.gut gut/1-1.gut 1 1
// 启动脚本` by hand, or from Talewright's road), but the writer must treat
// the two apart: a link at a name the user gave is followed, a link at a
// derived name is replaced, never written through (atomic_file.h). The road
// and Batchsmith's batch file derive `gut/<stem>.gut` and `<output>/<stem>.gut`
// from the script's name; a link planted there (by another user, in a shared
// folder) must not send the stamped script into a file it leads to.
//
// batchrun runs every batch file the toolkit writes, and the names in them
// are derived: it marks its environment, which every program it starts
// inherits. A program run by hand has no mark. A mark that reaches a program
// some other way only makes its writes more careful: a link at an output's
// name is then replaced instead of followed.
#include "platform/atomic_file.h"

namespace zadkit::platform {

// The environment variable of the mark; its value is "1".
inline constexpr const char* kDerivedNamesVariable = "ZADKIT_DERIVED_NAMES";

// For batchrun: every program started from now on takes the names on its
// command line as derived ones.
void mark_command_line_names_derived();

// kDerived when this program carries the mark, kNamedByUser otherwise.
TargetName command_line_names();

}  // namespace zadkit::platform

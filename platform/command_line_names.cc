/*
 * Sets and reads a mark in the environment saying that command-line names are derived; only the
 * exact value "1" counts as the mark.
 */
#include "platform/command_line_names.h"

#include <cstdlib>
#include <string_view>

namespace zadkit::platform {

void mark_command_line_names_derived() { ::setenv(kDerivedNamesVariable, "1", 1); }

TargetName command_line_names() {
  const char* mark = std::getenv(kDerivedNamesVariable);
  return mark != nullptr && std::string_view(mark) == "1" ? TargetName::kDerived : TargetName::kNamedByUser;
}

}  // namespace zadkit::platform

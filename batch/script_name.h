#pragma once
// The naming rule of Batchsmith's scripts: a base name such as "3_12@boss"
// holds a type, a separator ("-", else "_", else a blank: the first one in
// the whole name), an index and, after a comment mark ("@", else ";", else
// ",", else "'"; tried in this order, not by position), a comment that
// becomes the stamped script's description. Type and index must be decimal
// digits. Base names are GBK bytes; positions count characters, so the
// trail byte of a GBK character is never taken for a separator.
#include <string>
#include <string_view>

namespace zadkit::batch {

// The comment of a base name without a comment mark.
inline constexpr std::string_view kDefaultCommentUtf8 = "我喜欢做游戏";

enum class NameFault {
  kNone,
  kNoSeparator,     // no "-", "_" or blank
  kNoType,          // the separator is the first character
  kNoIndex,         // the separator is the last character, or the comment mark follows it directly
  kTypeNotDigits,   // a character of the type is no "0" to "9"
  kIndexNotDigits,  // a character of the index is no "0" to "9"
};

struct ScriptName {
  NameFault fault = NameFault::kNone;
  bool has_comment_mark = false;
  std::string type;     // GBK, set once the separator is found
  std::string index;    // GBK, set once the type passed
  std::string comment;  // GBK, the default comment when there is no mark
};

// Splits and checks one base name (the file name without folder and last
// extension). Checks stop at the first fault.
ScriptName check_script_name(std::string_view gbk_base_name);

}  // namespace zadkit::batch

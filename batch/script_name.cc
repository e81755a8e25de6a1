#include "batch/script_name.h"

#include <algorithm>
#include <initializer_list>

#include "platform/codec.h"

namespace zadkit::batch {
namespace {

constexpr size_t npos = std::string_view::npos;

// Byte position of the first character `wanted` in GBK text, stepping over
// double-byte characters whole.
size_t find_character(std::string_view gbk, char wanted) {
  for (size_t i = 0; i < gbk.size(); i += platform::gbk_character_length(gbk, i)) {
    if (gbk[i] == wanted) return i;
  }
  return npos;
}

// The first of the marks that the text holds, in the order of the list.
size_t find_first_of_kinds(std::string_view gbk, std::initializer_list<char> marks) {
  for (char mark : marks) {
    if (size_t at = find_character(gbk, mark); at != npos) return at;
  }
  return npos;
}

bool all_digits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

ScriptName check_script_name(std::string_view b) {
  ScriptName name;
  const size_t mark = find_first_of_kinds(b, {'@', ';', ',', '\''});
  name.has_comment_mark = mark != npos;
  name.comment = name.has_comment_mark ? std::string(b.substr(mark + 1)) : platform::gbk(kDefaultCommentUtf8);

  const size_t separator = find_first_of_kinds(b, {'-', '_', ' '});
  if (separator == npos) {
    name.fault = NameFault::kNoSeparator;
    return name;
  }
  if (separator == 0) {
    name.fault = NameFault::kNoType;
    return name;
  }
  // An empty index would leave stamphead one argument short.
  if (separator + 1 == b.size() || separator + 1 == mark) {
    name.fault = NameFault::kNoIndex;
    return name;
  }
  name.type = std::string(b.substr(0, separator));
  if (!all_digits(name.type)) {
    name.fault = NameFault::kTypeNotDigits;
    return name;
  }
  // The comment mark lies after the separator here: one before it sits in the type.
  const size_t index_end = name.has_comment_mark ? mark : b.size();
  name.index = std::string(b.substr(separator + 1, index_end - separator - 1));
  if (!all_digits(name.index)) name.fault = NameFault::kIndexNotDigits;
  return name;
}

}  // namespace zadkit::batch

#pragma once
// How LIB, Gamsplit, Nubbin and Titlesmith name a file in their messages, and
// the file and reason that their cores give for a failure (GBK). A path that
// GBK cannot hold whole keeps the rest readable: each character GBK cannot
// hold is written as its code in brackets ("游戏[U+1F600].gam"), instead of
// the whole path turning into other characters in the window.
#include <filesystem>
#include <string>
#include <string_view>

namespace zadkit::gamefile {

// The path in GBK, each character GBK cannot hold as "[U+...]"; a name that
// is no UTF-8 at all as its bytes stand.
std::string file_for_message(const std::filesystem::path& file);

// "<file>: <reason>", the file as file_for_message() gives it; the file alone
// when there is no reason.
std::string file_and_reason(const std::filesystem::path& file, std::string_view gbk_reason);

}  // namespace zadkit::gamefile

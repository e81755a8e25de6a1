#pragma once
// The file and reason that the cores of LIB, Gamsplit, Nubbin and Titlesmith
// give for a failure (GBK); the file is named as platform::path_for_message
// names it ("游戏[U+1F600].gam" for a character GBK cannot hold).
#include <filesystem>
#include <string>
#include <string_view>

namespace zadkit::gamefile {

// "<file>: <reason>", the file as path_for_message() gives it; the file alone
// when there is no reason.
std::string file_and_reason(const std::filesystem::path& file, std::string_view gbk_reason);

}  // namespace zadkit::gamefile

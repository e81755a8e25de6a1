#include "wizard/compile_report.h"

#include <cstdio>
#include <system_error>

#include "platform/codec.h"
#include "platform/file.h"
#include "wizard/page_texts.h"

namespace zadkit::wizard {
namespace {

constexpr std::string_view kCrLf = "\r\n";

std::string banner(std::string_view title, size_t equals) {
  return std::string(equals, '=') + std::string(title) + std::string(equals, '=');
}

// A log's section: its kept line, or an empty line when it could not be opened.
std::string section(const std::optional<std::string>& log) {
  return log ? kept_line(*log) : std::string(kCrLf);
}

}  // namespace

std::string kept_line(std::string_view log_bytes) {
  if (log_bytes.empty()) return {};
  std::string_view text = log_bytes;
  if (text.back() == '\n') {
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  }
  size_t start = text.rfind('\n');
  std::string_view last = start == std::string_view::npos ? text : text.substr(start + 1);
  return std::string(last) + std::string(kCrLf);
}

std::optional<std::string> read_log(const std::filesystem::path& log) {
  platform::File file = platform::open_for_reading(log);
  if (!file) return std::nullopt;
  std::FILE* in = file.get();
  if (std::fseek(in, 0, SEEK_END) != 0) return std::nullopt;
  long size = std::ftell(in);
  if (size < 0) return std::nullopt;
  long start = size > static_cast<long>(kMaxLogBytes) ? size - static_cast<long>(kMaxLogBytes) : 0;
  if (std::fseek(in, start, SEEK_SET) != 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size - start), '\0');
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  return bytes;
}

std::string report_text(const std::optional<std::string>& test_log, const std::optional<std::string>& stamp_log,
                        std::string_view date, std::string_view time) {
  const std::string crlf(kCrLf);
  std::string report = version_text() + crlf;
  report += std::string(date) + "  " + std::string(time) + crlf;
  report += platform::gbk("脚本文件编译记录:") + crlf + crlf + crlf;
  report += banner("TEST.EXE", 28) + crlf + section(test_log) + crlf + crlf;
  report += banner("STAMPHEAD.EXE", 27) + crlf + section(stamp_log) + crlf + crlf;
  report += banner(platform::gbk("记录结束"), 28) + crlf + crlf;
  report += platform::gbk("Note:如果TEST正常而STAMPHEAD为零值，说明此脚本的文件名可能格式有误。") + crlf;
  report += platform::gbk("     如果TEST为零值而STAMPHEAD正常，说明此脚本的内容有误。") + crlf;
  report += platform::gbk("     编译好的脚本文件放在.\\gut文件夹中。");
  return report;
}

std::string load_report(const std::filesystem::path& drive_root, std::string_view date, std::string_view time) {
  return report_text(read_log(drive_root / kTestLogName), read_log(drive_root / kStampLogName), date, time);
}

void delete_logs(const std::filesystem::path& drive_root) {
  std::error_code ec;
  std::filesystem::remove(drive_root / kTestLogName, ec);
  std::filesystem::remove(drive_root / kStampLogName, ec);
}

}  // namespace zadkit::wizard

#include "wizard/editor_text.h"

#include <cstdio>
#include <system_error>

#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zadkit::wizard {
namespace {
using platform::gbk;

constexpr std::string_view kLineEnd = "\r\n";

// The bytes up to and including the last CR: the complete lines of a file
// whose reading stopped early.
std::string_view complete_lines(std::string_view bytes) {
  size_t last_cr = bytes.rfind('\r');
  return last_cr == std::string_view::npos ? std::string_view{} : bytes.substr(0, last_cr + 1);
}

}  // namespace

std::string text_from_lines(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t cr = bytes.find('\r', start);
    if (cr == std::string_view::npos) cr = bytes.size();
    text.append(bytes.substr(start, cr - start));
    text.append(kLineEnd);
    start = cr + 1;
    if (start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return text;
}

TextRead read_text_file(const std::filesystem::path& path) {
  // Only a regular file: a FIFO would block the window, a device never ends.
  platform::File file = platform::open_regular_for_reading(path);
  if (!file) {
    std::error_code ec;
    // The writer's words for a FIFO, a device or a folder, rather than the system's "Invalid argument".
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
      return {TextRead::Outcome::kCannotOpen, {}, gbk("不是普通文件")};
    }
    return {TextRead::Outcome::kCannotOpen, {}, platform::system_reason()};
  }
  std::string bytes;
  char buffer[65536];
  while (bytes.size() <= kMaxTextFileBytes) {
    size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    return {TextRead::Outcome::kReadFailed, text_from_lines(complete_lines(bytes)), platform::system_reason()};
  }
  if (bytes.size() > kMaxTextFileBytes) {
    bytes.resize(kMaxTextFileBytes);
    return {TextRead::Outcome::kTooLarge, text_from_lines(complete_lines(bytes)), {}};
  }
  return {TextRead::Outcome::kRead, text_from_lines(bytes), {}};
}

std::optional<std::size_t> first_line_not_gbk(std::string_view text) {
  if (platform::gbk_to_utf8(text)) return std::nullopt;  // the usual case, in one pass
  // No GBK character holds a CR or an LF, so a line can be looked at alone.
  std::size_t line = 1;
  for (std::size_t start = 0; start <= text.size(); ++line) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (!platform::gbk_to_utf8(piece)) return line;
    start = end + 1;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> notes_path() {
  auto folder = platform::user_data_folder();
  if (!folder) return std::nullopt;
  return *folder / kNotesFileName;
}

TextRead load_notes(const std::optional<std::filesystem::path>& path) {
  if (!path) return {};
  TextRead read = read_text_file(*path);
  std::error_code ec;
  if (read.outcome == TextRead::Outcome::kCannotOpen && !std::filesystem::exists(*path, ec) && !ec) return {};
  return read;
}

bool write_notes(const std::optional<std::filesystem::path>& path, std::string_view notes, std::string* reason) {
  if (!path) return false;
  std::error_code ec;
  std::filesystem::create_directories(path->parent_path(), ec);
  if (ec) {
    if (reason) *reason = platform::system_reason(ec.value());
    return false;
  }
  platform::AtomicFile out;
  // The user's own file in the user's own data folder: a link the user made
  // there (to a copy kept in step elsewhere) is followed.
  if (out.open(*path, platform::TargetName::kNamedByUser)) {
    out.stream() << notes << kLineEnd;
    if (out.commit()) return true;
  }
  if (reason) *reason = out.reason();
  return false;
}

std::string kilobytes_text(size_t bytes) {
  // 1024 divides 10^10, so ten decimals hold every quotient exactly.
  constexpr unsigned long long kScale = 10'000'000'000ULL;
  std::string text = std::to_string(bytes / 1024);
  unsigned long long fraction = (bytes % 1024) * kScale / 1024;
  if (fraction == 0) return text;
  std::string decimals = std::to_string(fraction);
  decimals.insert(0, 10 - decimals.size(), '0');
  decimals.erase(decimals.find_last_not_of('0') + 1);
  return text + "." + decimals;
}

std::string length_caption(size_t gbk_bytes) {
  return std::string(kProgramTitle) + gbk("---文件长度:  ") + std::to_string(gbk_bytes) + gbk(" 字节,  ") +
         kilobytes_text(gbk_bytes) + " KB";
}

std::string caption_explanation() { return gbk("显示字幕，toppic和botpic为字幕\"......\"的上下加修饰的图片号"); }

std::string showgut_line(std::string_view command, std::string_view caption) {
  std::string line(command);
  line += kQuote;
  line += caption;
  line += kQuote;
  return line;
}

}  // namespace zadkit::wizard

/*
 * Builds the compile report text from the two logs in the road's folder and the outcomes of the
 * road's steps. load_report reads the end of each log with read_log and sorts the steps' lines
 * with report_notes. It then hands both to report_text, which lays out a heading, one banner
 * section for test and one for stamphead, and fixed closing notes. Each section is the log's last
 * line from kept_line, or a bare CR LF when the log could not be opened, followed by the road's
 * lines. Each of these lines ends in exactly one CR LF.
 */
#include "wizard/compile_report.h"

#include <cstdio>
#include <sstream>

#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "wizard/page_texts.h"

namespace zadkit::wizard {
namespace {

constexpr std::string_view kCrLf = "\r\n";

// The title is framed by `equals` signs on each side: banner("TEST.EXE", 28) is 28 + 8 + 28 = 64
// characters.
std::string banner(std::string_view title, size_t equals) {
  return std::string(equals, '=') + std::string(title) + std::string(equals, '=');
}

// A log's section: its kept line, or an empty line when it could not be
// opened; then the road's lines.
std::string section(const std::optional<std::string>& log, const std::vector<std::string>& notes) {
  // A log that is present but empty gives "" from kept_line, so it adds no line at all; only
  // nullopt yields the empty line.
  std::string text = log ? kept_line(*log) : std::string(kCrLf);
  for (const std::string& note : notes) text += note + std::string(kCrLf);
  return text;
}

using Outcome = StepOutcome::Outcome;

// "<what>: <path>", and ": <reason>" when there is one.
std::string naming(std::string_view what, const std::filesystem::path& path, std::string_view reason = {}) {
  std::string text = platform::gbk(what) + ": " + platform::path_for_message(path);
  // The ": reason" part is added only for a non-empty reason, so a missing reason leaves no
  // trailing colon.
  if (!reason.empty()) text += ": " + std::string(reason);
  return text;
}

// Who ran in a step, as the sentences name it.
std::string runner(RoadStep step) {
  switch (step) {
    case RoadStep::kRunTestBatch:
      return "test";
    case RoadStep::kRunStampBatch:
      return "stamphead";
    default:
      // Every other step lands here; for the pre-fill steps that timed out, the sentence names the
      // pre-fill command.
      return platform::gbk("预写日志的命令");
  }
}

std::string seconds_text(double seconds) {
  std::ostringstream text;
  // This uses default stream formatting, so a limit of 60.0 prints as "60" with no decimals.
  text << seconds;
  return text.str();
}

// The road's line for a step, or "" when all went as planned.
std::string note(const StepOutcome& step) {
  // Outcomes with a fixed sentence are handled here. Only kFailed falls through to the step switch
  // below, which picks the wording by step.
  switch (step.outcome) {
    case Outcome::kDone:
    case Outcome::kPassedOver:
    case Outcome::kScriptKept:
      return {};
    case Outcome::kNotFound:
      return naming("找不到程序", step.path);
    case Outcome::kNotStarted:
      return naming("无法启动程序", step.path);
    case Outcome::kTimedOut:
      return runner(step.step) + platform::gbk(" 运行超过 ") + seconds_text(step.seconds) +
             platform::gbk(" 秒仍未结束，已将它和它启动的程序一并终止。");
    case Outcome::kNoNewImage:
      return platform::gbk("test 这次没有写出 ") + platform::path_for_message(step.path.filename()) +
             platform::gbk("，所以没有运行 stamphead，gut 文件夹没有改动。");
    case Outcome::kFailed:
      break;
  }
  switch (step.step) {
    case RoadStep::kCreateGutFolder:
      return naming("无法建立文件夹", step.path, step.reason);
    case RoadStep::kWriteTestBatch:
    case RoadStep::kWriteStampBatch:
      return naming("无法写入批处理文件", step.path, step.reason);
    case RoadStep::kDeleteTestOutput:
    case RoadStep::kDeleteTestBatch:
    case RoadStep::kDeleteStampBatch:
      return naming("无法删除文件", step.path, step.reason);
    case RoadStep::kPrefillTestLog:
    case RoadStep::kPrefillStampLog:
    case RoadStep::kRunTestBatch:
    case RoadStep::kRunStampBatch:
      // The interpreter could not be started: its message says why. A
      // pre-fill that ran and failed says nothing of its own.
      return step.reason.empty() ? naming("无法预写日志文件", step.path) : step.reason;
  }
  return {};
}

// Any step not listed here, including creating the gut folder, is reported under stamphead.
bool serves_test(RoadStep step) {
  switch (step) {
    case RoadStep::kPrefillTestLog:
    case RoadStep::kWriteTestBatch:
    case RoadStep::kRunTestBatch:
    case RoadStep::kDeleteTestOutput:
    case RoadStep::kDeleteTestBatch:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string kept_line(std::string_view log_bytes) {
  // An empty log has no line, so the result is empty and carries no CR LF.
  if (log_bytes.empty()) return {};
  std::string_view text = log_bytes;
  // Only one line end is stripped, LF or CR LF. For "a\nb\r\nc\n" this leaves "a\nb\r\nc", whose
  // last line "c" comes back as "c\r\n". For "a\r\n\r\n" the kept line is empty and comes back as
  // a bare CR LF.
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
  // This reads only the tail. For a file of 131073 bytes, start is 65537 and exactly kMaxLogBytes
  // bytes are read.
  long start = size > static_cast<long>(kMaxLogBytes) ? size - static_cast<long>(kMaxLogBytes) : 0;
  if (std::fseek(in, start, SEEK_SET) != 0) return std::nullopt;
  std::string bytes(static_cast<size_t>(size - start), '\0');
  // The string is shrunk to the count fread returned, so a short read leaves no NUL padding.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  return bytes;
}

ReportNotes report_notes(const std::vector<StepOutcome>& steps) {
  ReportNotes notes;
  for (const StepOutcome& step : steps) {
    std::string line = note(step);
    // Steps that went as planned give no line; the rest keep the order of `steps` within each
    // list.
    if (line.empty()) continue;
    (serves_test(step.step) ? notes.test : notes.stamp).push_back(std::move(line));
  }
  return notes;
}

std::string report_text(const std::optional<std::string>& test_log, const std::optional<std::string>& stamp_log,
                        const ReportNotes& notes, std::string_view date, std::string_view time) {
  const std::string crlf(kCrLf);
  std::string report = version_text() + crlf;
  report += std::string(date) + "  " + std::string(time) + crlf;
  // The three CR LFs end the heading line and add two empty lines.
  report += platform::gbk("脚本文件编译记录:") + crlf + crlf + crlf;
  report += banner("TEST.EXE", 28) + crlf + section(test_log, notes.test) + crlf + crlf;
  report += banner("STAMPHEAD.EXE", 27) + crlf + section(stamp_log, notes.stamp) + crlf + crlf;
  report += banner(platform::gbk("记录结束"), 28) + crlf + crlf;
  report += platform::gbk("Note:如果TEST正常而STAMPHEAD为零值，说明此脚本的文件名可能格式有误。") + crlf;
  report += platform::gbk("     如果TEST为零值而STAMPHEAD正常，说明此脚本的内容有误。") + crlf;
  // The last note has no line end after it.
  report += platform::gbk("     编译好的脚本文件放在.\\gut文件夹中。");
  return report;
}

std::string load_report(const std::filesystem::path& road_folder, const std::vector<StepOutcome>& steps,
                        std::string_view date, std::string_view time) {
  return report_text(read_log(road_folder / kTestLogName), read_log(road_folder / kStampLogName),
                     report_notes(steps), date, time);
}

}  // namespace zadkit::wizard

#pragma once
// The compile report: the last line of the test log and of the stamp log,
// each followed by what the road has to say of its own steps for that
// program (a file it could not write, a program it could not start or had to
// end), between fixed banners and notes. A log line ends at CR LF or at LF
// alone (stamphead ends its lines with LF here, the interpreter's echo with
// CR LF); each kept line stands in the report with exactly one CR LF after
// it, and so does each of the road's lines. All texts are GBK bytes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wizard/compile_road.h"

namespace zadkit::wizard {

// The logs' names in the road's folder (one spelling: names compare with
// regard to case here).
inline constexpr std::string_view kTestLogName = "test.log";
inline constexpr std::string_view kStampLogName = "stamphead.log";

// A log is read from its end, at most this many bytes: its last line is all
// the report shows.
inline constexpr size_t kMaxLogBytes = 64 * 1024;

// The last line of a log followed by CR LF; empty when the log holds no line.
std::string kept_line(std::string_view log_bytes);

// A log's bytes (its last kMaxLogBytes), nullopt when it cannot be opened.
std::optional<std::string> read_log(const std::filesystem::path& log);

// The road's own lines under each banner (GBK, without line ends): one for
// each step that did not go as planned, in the order of the steps, under the
// program the step served (the gut folder serves stamphead).
struct ReportNotes {
  std::vector<std::string> test;
  std::vector<std::string> stamp;
};
ReportNotes report_notes(const std::vector<StepOutcome>& steps);

// The report text. A log that could not be opened (nullopt) shows an empty
// line; a log without any line shows nothing. `date` and `time` are the
// caller's text forms of the current date and time.
std::string report_text(const std::optional<std::string>& test_log, const std::optional<std::string>& stamp_log,
                        const ReportNotes& notes, std::string_view date, std::string_view time);

// Reads both logs in the road's folder and builds the report with the notes
// of the road's steps.
std::string load_report(const std::filesystem::path& road_folder, const std::vector<StepOutcome>& steps,
                        std::string_view date, std::string_view time);

}  // namespace zadkit::wizard

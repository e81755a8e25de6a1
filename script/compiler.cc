/*
 * Drives one compile through every stage in order: compile_lines tokenizes each line and hands it
 * to compile_line, appending the code of each line that compiles to the code file and collecting
 * labels, references and event bindings in one CompileState. compile_from then runs
 * resolve_labels, make_listing and build_image plus hex_dump, each only when every stage before it
 * returned kCompiled. The message is always filled, from the result code's template with the last
 * line number reached and the label the failing stage named. The compile_script overloads differ
 * only in how the ScriptSource is made and how much code buffer is reserved.
 */
#include "script/compiler.h"

#include <algorithm>

#include "platform/codec.h"
#include "script/image.h"
#include "script/line_compiler.h"
#include "script/listing.h"
#include "script/tokenizer.h"

namespace zadkit::script {
namespace {

// A GBK message template with %d for the line and %s for a label. GBK trail
// bytes never take the value of "%", so the template can be scanned bytewise.
std::string fill_in(std::string_view gbk_template, int line, std::string_view label) {
  std::string out;
  for (size_t i = 0; i < gbk_template.size(); ++i) {
    // A '%' that is the last byte has no letter after it, so it is copied unchanged, as is '%'
    // followed by any letter other than d or s.
    if (gbk_template[i] == '%' && i + 1 < gbk_template.size()) {
      char what = gbk_template[i + 1];
      if (what == 'd' || what == 's') {
        out += what == 'd' ? std::to_string(line) : std::string(label);
        ++i;
        continue;
      }
    }
    out.push_back(gbk_template[i]);
  }
  return out;
}

// These literals pass through platform::gbk in result_message before their blanks are filled; a
// code with no case here gets an empty template.
const char* message_template(ResultCode result_code) {
  switch (result_code) {
    case ResultCode::kCompiled: return "编译全部完成!";
    case ResultCode::kNoCommand: return "第%d行错误标识符或命令!";
    case ResultCode::kWrongParameterCount: return "第%d行参数数目不对!";
    case ResultCode::kBadParameter: return "第%d行错误参数!";
    case ResultCode::kLabelDefinedTwice: return "第%d行标识符%s重复定义!";
    case ResultCode::kLabelUndefined: return "标识符%s 没定义!";
    case ResultCode::kUnknownOpcode: return "反编译出错，不存在的命令编码!";
    case ResultCode::kTextOverflow: return "反编译出错，参数溢出!";
    case ResultCode::kCodeEndedEarly: return "反编译出错，文件异常结束!";
    // Shares its text with kLabelUndefined, so only the result code tells an event label apart
    // from a referenced one.
    case ResultCode::kEventLabelUndefined: return "标识符%s 没定义!";
    case ResultCode::kTooManyLabels: return "第%d行标识符超过150个!";
    case ResultCode::kTooManyReferences: return "第%d行标识符引用超过500个!";
    case ResultCode::kLabelTooLong: return "第%d行标识符超过99字节!";
    case ResultCode::kGoodsNumberTooLong: return "第%d行物品编号超过6字节!";
    case ResultCode::kCommandTooLong: return "第%d行命令编码超过16384字节!";
    case ResultCode::kTokenTooLong: return "第%d行字段超过16383字节!";
    case ResultCode::kZeroByte: return "第%d行含有0字节!";
    case ResultCode::kReadError: return "第%d行读脚本文件出错!";
    case ResultCode::kImageTooLarge: return "第%d行编译后脚本超过65535字节!";
    default: return "";
  }
}

// compile_lines handles kTextEnded, kEmptyLineRead, kLineRead and kLastLineRead before calling
// this, so every other status lands here, and any status not named below becomes kReadError.
ResultCode tokenizer_failure(ReadStatus status) {
  switch (status) {
    case ReadStatus::kTokenOverflow: return ResultCode::kTokenTooLong;
    case ReadStatus::kZeroByteRead: return ResultCode::kZeroByte;
    default: return ResultCode::kReadError;
  }
}

// `line` is the number of the line where the loop stopped, counted from 1 over every line read,
// blank and comment lines included.
struct LinesOutcome {
  ResultCode code = ResultCode::kCompiled;
  int line = 0;
  std::string label;  // for kLabelDefinedTwice
};

// Tokenizes and compiles line after line, appending each line's code, up to
// the end of the text or the first failure.
LinesOutcome compile_lines(ScriptSource& source, CompileState& state, std::string& code_file) {
  LinesOutcome outcome;
  LineTokens tokens;
  std::string line_code;
  for (;;) {
    ++outcome.line;
    ReadStatus status = read_line_tokens(tokens, source);
    // The end of the text is a success; the code appended so far is the whole code file.
    if (status == ReadStatus::kTextEnded) return outcome;
    if (status == ReadStatus::kEmptyLineRead) continue;
    if (status != ReadStatus::kLineRead && status != ReadStatus::kLastLineRead) {
      outcome.code = tokenizer_failure(status);
      return outcome;
    }
    outcome.code = compile_line(tokens, state, line_code);
    if (outcome.code != ResultCode::kCompiled) {
      // define_label has already removed the colon from tokens[0], so the message names just
      // "start" for "start:".
      if (outcome.code == ResultCode::kLabelDefinedTwice) outcome.label = tokens.tokens[0];
      return outcome;
    }
    // Only a line that compiled is appended, so after a failure the code file holds exactly the
    // lines before it.
    code_file += line_code;
    // The last line had no line end; stop here instead of reading again.
    if (status == ReadStatus::kLastLineRead) return outcome;
  }
}

// The whole compile of the text of `source`; `code_bytes_expected` sizes the
// code file's buffer.
CompileResult compile_from(ScriptSource& source, size_t code_bytes_expected);

}  // namespace

std::string result_message(ResultCode result_code, int line, std::string_view label) {
  return fill_in(platform::gbk(message_template(result_code)), line, label);
}

CompileResult compile_script(std::string_view script_bytes) { return compile_script(script_bytes, false); }

CompileResult compile_script(std::string_view script_bytes, bool read_error_after) {
  ScriptSource source(script_bytes, read_error_after);
  // The code is rarely larger than its text, and never larger than an image.
  return compile_from(source, std::min<size_t>(script_bytes.size(), kMaxImageBytes));
}

// The source's length is unknown, so the reserve is the largest image.
CompileResult compile_script(ScriptSource& source) { return compile_from(source, kMaxImageBytes); }

namespace {

CompileResult compile_from(ScriptSource& source, size_t code_bytes_expected) {
  CompileResult result;
  CompileState state;
  result.code_file.reserve(code_bytes_expected);
  LinesOutcome lines = compile_lines(source, state, result.code_file);
  result.result_code = lines.code;
  // A failure in the line loop keeps its own label; when resolution runs, its label replaces this
  // one.
  std::string label = lines.label;
  if (result.result_code == ResultCode::kCompiled) {
    ResolveOutcome resolved = resolve_labels(state, result.code_file);
    result.result_code = resolved.code;
    label = resolved.label;
  }
  if (result.result_code == ResultCode::kCompiled) {
    ListingOutcome listed = make_listing(result.code_file);
    result.result_code = listed.code;
    result.listing = std::move(listed.listing);
  }
  if (result.result_code == ResultCode::kCompiled) {
    result.image = build_image(state, result.code_file);
    result.hex_dump = hex_dump(result.image);
  }
  // Failures found after the line loop have no %d in their templates, so the line count reaching
  // past the last line never shows.
  result.message = result_message(result.result_code, lines.line, label);
  return result;
}

}  // namespace

}  // namespace zadkit::script

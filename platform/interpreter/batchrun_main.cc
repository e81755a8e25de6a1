// batchrun: the toolkit's command interpreter as a console program.
//   batchrun FILE        runs a batch file
//   batchrun /c LINE     runs one command line, as `cmd /c` does
// The exit code is that of the last command.
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "platform/console.h"
#include "platform/interpreter/interpreter.h"

namespace {

bool is_line_switch(std::string_view arg) { return arg == "/c" || arg == "/C"; }

}  // namespace

int main(int argc, char** argv) {
  using namespace zadkit::platform;
  if (argc < 2 || (argc > 2 && !is_line_switch(argv[1]))) {
    write_stderr(gbk("用法：batchrun 批处理文件\r\n      batchrun /c 命令行\r\n"));
    return 1;
  }
  Interpreter interpreter({});
  int exit_code;
  if (is_line_switch(argv[1])) {
    // The line may come as one argument or as several, joined by one blank.
    std::string line;
    for (int i = 2; i < argc; ++i) line += (i > 2 ? " " : "") + std::string(argv[i]);
    exit_code = interpreter.run_utf8_line(line);
  } else {
    exit_code = interpreter.run_batch_file(argv[1]);
  }
  interpreter.restore_console();
  return exit_code;
}

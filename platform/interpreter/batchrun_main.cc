// batchrun: the toolkit's command interpreter as a console program.
//   batchrun FILE        runs a batch file
//   batchrun /c LINE     runs one command line, as `cmd /c` does
// The exit code is that of the last command. The programs it starts take the
// file names on their command lines as derived ones (command_line_names.h).
#include <string>
#include <string_view>

#include "platform/codec.h"
#include "platform/command_line_names.h"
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
  // The toolkit writes the batch files batchrun runs, and derives the names in
  // them: the programs they start write no output through a link at such a name.
  mark_command_line_names_derived();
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

#pragma once
// The batch file that compiles and stamps a list of scripts: it changes into
// the scripts' folder, runs `test` on every script, deletes the listings, hex
// dumps and code files, runs `stamphead` on every compiled image into the
// output folder, deletes the compiled images (and on request the two
// programs) and finally itself, waiting for a key between the stages.
// `test` always gets a bare file name, so that its name limit counts the
// file name alone: for a script of another folder the batch file changes into
// that folder for its line, and back before the scripts' folder's next line.
// GBK text, every line ended by CR LF.
#include <string>
#include <string_view>
#include <vector>

#include "batch/script_name.h"

namespace zadkit::batch {

// The batch file's name, in the scripts' folder.
inline constexpr std::string_view kBatchFileNameUtf8 = "游戏脚本编译文件.bat";

// One script as its lines name it; every text is GBK and holds no double
// quote and no line end.
struct BatchItem {
  std::string folder;  // the script's folder when it is not the scripts' folder, else empty
  std::string script;  // for `test`: the file name
  std::string image;   // for `stamphead`: the compiled image beside the script (b.gut, or its full path)
  std::string output;  // the stamped script: the output folder, b and ".gut"
  ScriptName name;     // type, index and comment, checked
};

struct BatchPlan {
  std::string script_folder;  // GBK, the folder the batch file changes into
  std::vector<BatchItem> items;
  bool delete_programs = false;  // also delete the copied test and stamphead at the end
};

// The stamphead argument of a comment: as it stands, or in double quotes when
// it is empty or holds a blank, a TAB or a ">" (which would split it or
// redirect the output).
std::string comment_argument(std::string_view gbk_comment);

// The whole batch file.
std::string batch_file_text(const BatchPlan& plan);

}  // namespace zadkit::batch

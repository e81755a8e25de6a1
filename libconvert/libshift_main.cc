// Libshift and Libshiftneg: ask for the name of a game library, convert it into
// the linear layout and write it as "O" + its file name, beside it. One source,
// built twice: ZADKIT_INVERTED_POLARITY selects the inverted pixel polarity.
#include <cstdio>
#include <string>

#include "libconvert/linear_layout.h"
#include "platform/atomic_file.h"
#include "platform/codec.h"
#include "platform/console.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

namespace {

using namespace zadkit;

#ifdef ZADKIT_INVERTED_POLARITY
constexpr libconvert::Polarity kPolarity = libconvert::Polarity::kInverted;
#else
constexpr libconvert::Polarity kPolarity = libconvert::Polarity::kNormal;
#endif

// A failure's message names the files: their control characters are escaped
// on a terminal.
int fail(const std::string& gbk_text) {
  platform::write_stderr(platform::console_text(stderr, gbk_text) + "\n");
  return 1;
}

}  // namespace

int main() {
  platform::write_stdout(platform::gbk("请输入文件名:") + "\n");
  // The typed word is the file name as it stands.
  const std::string typed = platform::read_word(stdin);
  if (typed.empty()) return fail(platform::gbk("没有输入文件名"));

  // The output goes beside the input: the folder part of the typed name, then
  // "O" and the file name part.
  const platform::PathParts parts = platform::split_path(typed);
  const std::filesystem::path input_path(typed);
  const std::filesystem::path output_path(parts.folder + "O" + parts.name);

  platform::FileBytes input;
  std::string error;
  if (!platform::read_whole_file(input_path, &input, &error)) return fail(error);
  const std::string_view paged = input.bytes();

  // Everything is checked before the output is created; the output is written
  // beside its name and renamed into place once it is complete.
  libconvert::LinearPlan plan;
  if (!libconvert::plan_linear_library(paged, &plan, &error)) {
    return fail(platform::gbk("无法转换 ") + platform::path_for_message(input_path) + platform::gbk(",没有写出 ") +
                platform::path_for_message(output_path) + ": " + error);
  }
  platform::AtomicFile output;
  auto write_piece = [&output](std::string_view piece, std::string* piece_error) {
    if (output.write(piece)) return true;
    *piece_error = output.error();
    return false;
  };
  if (!output.open(output_path, platform::TargetName::kDerived)) return fail(output.error());
  if (!libconvert::write_linear_library(paged, plan, kPolarity, write_piece, &error)) return fail(error);
  if (!output.commit()) return fail(output.error());
  return 0;
}

// Quillo: the converter that Nubbin starts in its temporary folder. It reads
// the game library "a.tmp" (paged layout) from its current folder, converts it
// into the linear layout and writes "b.tmp" there. Exit code 0 when b.tmp was
// written, 1 otherwise (with the reason on standard error).
#include <string>

#include "platform/atomic_file.h"
#include "platform/whole_file.h"
#include "libconvert/linear_layout.h"
#include "platform/console.h"

int main() {
  using namespace zadkit;
  std::string paged, linear, error;
  if (!platform::read_whole_file("a.tmp", &paged, &error) ||
      !libconvert::convert_library(paged, libconvert::Polarity::kNormal, &linear, &error) ||
      !platform::write_file_atomically("b.tmp", linear, platform::TargetName::kDerived, &error)) {
    platform::write_stderr(error + "\n");
    return 1;
  }
  return 0;
}

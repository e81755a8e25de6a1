// Unweaver: decompiles a stamped script into script text.
#include <string>
#include <vector>

#include "decompiler/unweaver.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zadkit::decompiler::run_unweaver(args);
}

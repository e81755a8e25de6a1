// A stand-in program for the interpreter's tests: it prints each argument in
// brackets, one a line, and appends its working folder and arguments to the
// file $ZADKIT_PROBE_LOG when that is set (its output may be redirected).
// A first argument "exit=N" makes it end with exit code N.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::printf("[%s]\n", argv[i]);
  if (const char* log = std::getenv("ZADKIT_PROBE_LOG"); log != nullptr) {
    if (std::FILE* out = std::fopen(log, "a")) {
      char folder[4096];
      std::fprintf(out, "cwd=%s\n", getcwd(folder, sizeof folder) != nullptr ? folder : "?");
      for (int i = 1; i < argc; ++i) std::fprintf(out, "[%s]\n", argv[i]);
      std::fclose(out);
    }
  }
  if (argc > 1 && std::strncmp(argv[1], "exit=", 5) == 0) return std::atoi(argv[1] + 5);
  return 0;
}

// Fuzzes the display-name rewrite: the first byte gives the name's length
// (0 to 8 after reduction), the next bytes the name, the rest the package.
// A rewrite keeps the byte sum and offset 44; a refusal changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gamefile/display_name.h"

namespace {
unsigned long long byte_sum(const std::string& bytes) {
  unsigned long long sum = 0;
  for (char c : bytes) sum += static_cast<unsigned char>(c);
  return sum;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zadkit::gamefile;
  if (size == 0) return 0;
  std::size_t name_length = std::min<std::size_t>(data[0] % 10, size - 1);
  std::string name(reinterpret_cast<const char*>(data + 1), name_length);
  std::string package(reinterpret_cast<const char*>(data + 1 + name_length), size - 1 - name_length);
  const std::string before = package;
  DisplayNameOutcome outcome = rewrite_display_name(package, name);
  if (outcome == DisplayNameOutcome::kEqualSums || outcome == DisplayNameOutcome::kCompensated) {
    if (byte_sum(package) != byte_sum(before) || package.size() != before.size() || package[44] != before[44] ||
        package.compare(0, 36, before, 0, 36) != 0) {
      std::abort();
    }
  } else if (package != before) {
    std::abort();
  }
  return 0;
}

// Feeds any bytes to the engine as a stamped script: every input must end in
// a text or a refusal, without reading outside the input.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

#include "decompiler/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zadkit::decompiler::CEngine engine(bytes);
  if (!engine.Valid()) return 0;
  engine.SetDatetime(std::tm{});
  engine.Decompile();
  return 0;
}

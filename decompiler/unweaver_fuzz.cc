// Feeds any bytes to the engine as a stamped script: every input must end in
// a text or a refusal, without reading outside the input.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "decompiler/engine.h"
#include "platform/byte_order.h"
#include "script/stamp.h"

namespace {

void decompile(std::string_view bytes) {
  zadkit::decompiler::Engine engine(bytes);
  if (!engine.valid()) return;
  engine.set_datetime(std::tm{});
  engine.decompile();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  decompile(bytes);
  // Most inputs fail the size check; the same bytes with a matching image
  // length reach the event table and the command stream too.
  constexpr size_t kHeader = zadkit::script::kScriptHeaderBytes;
  if (size >= kHeader + 2 && size - kHeader <= 0xFFFF) {
    std::string fitted(bytes);
    zadkit::platform::store_le16(fitted.data() + kHeader, static_cast<uint16_t>(size - kHeader));
    decompile(fitted);
  }
  return 0;
}

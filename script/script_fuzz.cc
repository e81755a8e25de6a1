// Fuzzes the whole compile of one script text from bytes, and checks what
// must hold of every run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/byte_order.h"
#include "script/compiler.h"
#include "script/line_compiler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zadkit::script;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The last byte chooses whether the file's reading fails after the text.
  bool read_error = size > 0 && (data[size - 1] & 0x80) != 0 && (data[size - 1] & 0x7F) == 0x55;
  CompileResult result = compile_script(bytes, read_error);
  if (result.message.empty()) std::abort();
  if (result.result_code == ResultCode::kCompiled) {
    const std::string& image = result.image;
    if (image.size() < 3 || image.size() > static_cast<size_t>(kMaxImageBytes)) std::abort();
    size_t length = zadkit::platform::read_le16(image, 0);
    if (length != image.size()) std::abort();
    if (result.hex_dump.empty()) std::abort();
  } else if (!result.image.empty() || !result.hex_dump.empty()) {
    std::abort();
  }
  return 0;
}

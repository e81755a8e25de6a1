// Fuzz target: opening .rlb bytes as a library, saving it again, and
// converting the bytes into the device image libraries.
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "imagelib/device_library.h"
#include "imagelib/resource_library.h"

using namespace zadkit::imagelib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Pictures of a few megabytes at most: the decoder's own size limit is not
  // what is being fuzzed here.
  static const bool limited = [] {
    QImageReader::setAllocationLimit(4);
    return true;
  }();
  (void)limited;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  ResourceLibrary library;
  LibraryResult opened = library.open_library_bytes(bytes);
  if (opened.ok()) {
    auto saved = serialize_library(library.entries());
    if (!saved) std::abort();
    ResourceLibrary reopened;
    if (!reopened.open_library_bytes(*saved).ok() || reopened.count() != library.count()) std::abort();
    for (int i = 0; i < library.count(); ++i) {
      const ResourceEntry& before = library.entry(i);
      const ResourceEntry& after = reopened.entry(i);
      if (after.data() != before.data() || after.split_height != before.split_height ||
          after.split_width != before.split_width) {
        std::abort();
      }
    }
  }
  LibraryBytes grey = build_pc_library(bytes, RecordType::kGrey2);
  if (grey.result.done() != opened.ok()) std::abort();
  if (grey.result.done() && !rewrite_9188(grey.bytes)) std::abort();
  (void)build_pc_library(bytes, RecordType::kColour16);
  return 0;
}

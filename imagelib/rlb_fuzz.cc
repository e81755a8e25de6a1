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
  LibraryResult opened = library.OpenLibraryBytes(bytes, "fuzz.rlb");
  if (opened.ok) {
    auto saved = SerializeLibrary(library.entries());
    if (!saved) std::abort();
    ResourceLibrary reopened;
    if (!reopened.OpenLibraryBytes(*saved, "again.rlb").ok || reopened.count() != library.count()) std::abort();
    for (int i = 0; i < library.count(); ++i) {
      (void)library.ListLine(i);
      (void)library.SplitText(i);
    }
  }
  LibraryBytes grey = BuildPcLibrary(bytes, RecordType::kGrey2);
  if (grey.ok != opened.ok) std::abort();
  if (grey.ok && !Rewrite9188(grey.bytes).ok) std::abort();
  (void)BuildPcLibrary(bytes, RecordType::kColour16);
  return 0;
}

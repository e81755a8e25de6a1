// Fuzzes the game-library walk, the lookup, the size rules and the
// conversions from raw bytes. The first byte chooses the target:
//   0  the rest as a whole paged library
//   1  a compact library: u16 table_bytes, a count byte, then 6 bytes per
//      entry (index entry, address entry), then the resource area from 0x4000
//   2  one image resource, 3 one effect resource
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gamefile/game_library.h"
#include "gamefile/resource_kind.h"
#include "libconvert/convert.h"
#include "libconvert/linear_layout.h"

namespace {

using namespace zadkit;

void check(bool condition) {
  if (!condition) std::abort();
}

std::string compact_library(std::string_view data) {
  std::string library(0x4000, '\0');
  if (data.size() < 3) return library;
  library[12] = data[0];
  library[13] = data[1];
  const std::size_t count = static_cast<unsigned char>(data[2]);
  data.remove_prefix(3);
  std::size_t i = 0;
  for (; i < count && data.size() >= 6; ++i, data.remove_prefix(6)) {
    library.replace(gamefile::kIndexOffset + 3 * i, 3, data.substr(0, 3));
    library.replace(gamefile::kAddressTableOffset + 3 * i, 3, data.substr(3, 3));
  }
  library.append(data);
  return library;
}

void exercise_library(std::string_view library) {
  std::string error;
  auto entries = gamefile::walk_entries(library, &error);
  if (entries) {
    // The first entries are enough to reach every size rule; the conversion
    // below walks them all.
    for (std::size_t i = 0; i < entries->size() && i < 64; ++i) {
      const auto& entry = (*entries)[i];
      gamefile::BodyResult body = gamefile::read_body(library, entry.index.kind, entry.start());
      if (body.ok()) check(body.body.size() == body.size.bytes && entry.start() + body.body.size() <= library.size());
    }
    if (!entries->empty()) {
      const auto& first = entries->front().index;
      auto lookup = gamefile::find_resource(library, first.kind, first.type, first.id);
      check(lookup.outcome == gamefile::ResourceLookup::Outcome::kFound && lookup.entry.number == 0);
    }
  }
  for (auto polarity : {libconvert::Polarity::kNormal, libconvert::Polarity::kInverted}) {
    std::string linear;
    if (!libconvert::convert_library(library, polarity, &linear, &error)) continue;
    check(linear.size() <= libconvert::kMaxOutputSize);
    check(linear.compare(0, gamefile::kHeadSize, library.substr(0, gamefile::kHeadSize)) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const auto polarity = (data[0] & 0x80) ? libconvert::Polarity::kInverted : libconvert::Polarity::kNormal;
  switch (data[0] & 0x03) {
    case 0:
      exercise_library(bytes);
      break;
    case 1:
      exercise_library(compact_library(bytes));
      break;
    case 2: {
      libconvert::InputCursor input{bytes, 0};
      std::string output;
      auto converted = libconvert::convert_image(input, &output, true, polarity);
      if (converted.ok()) check(output.size() == converted.length + 2u && input.position <= bytes.size());
      break;
    }
    case 3: {
      libconvert::InputCursor input{bytes, 0};
      std::string output;
      auto converted = libconvert::convert_compound(input, &output, polarity);
      if (converted.ok()) check(output.size() == converted.length + 2u && converted.length <= 0xFFFF);
      break;
    }
  }
  return 0;
}

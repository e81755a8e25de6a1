/*
 * Finishes a compile once every line is in: resolve_labels fills each bound event's address and
 * writes each referenced label's code offset into its placeholder in the code file, and
 * build_image then puts the header in front and shifts every reference by the header size.
 * build_image reads the placeholders that resolve_labels filled, so it must run after
 * resolve_labels succeeds.
 */
#include "script/image.h"

#include "platform/byte_order.h"

#include <cstdint>

namespace zadkit::script {
namespace {

// A 16-bit field inside the image or the code file; wider values keep their low 16 bits.
void write_u16(std::string& bytes, size_t at, uint32_t value) {
  platform::store_le16(bytes.data() + at, static_cast<uint16_t>(value & 0xFFFF));
}

}  // namespace

ResolveOutcome resolve_labels(CompileState& state, std::string& code_file) {
  const int header = image_header_size(state.event_count);
  // Events run from 1; event 0 is never looked at.
  for (int n = 1; n <= state.event_count; ++n) {
    EventBinding& event = state.events[static_cast<size_t>(n)];
    if (event.label.empty()) {
      event.label_address = 0;
      continue;
    }
    const LabelEntry* label = find_label(state, event.label);
    if (label == nullptr) return {ResultCode::kEventLabelUndefined, event.label};
    // An address counts from the image start: offset 0 behind one event's 5-byte header gives 5.
    event.label_address = label->code_offset + header;
  }
  for (const ReferenceEntry& reference : state.references) {
    const LabelEntry* label = find_label(state, reference.name);
    if (label == nullptr) return {ResultCode::kLabelUndefined, reference.name};
    // The code file keeps code offsets, which the listing shows; build_image adds the header size.
    write_u16(code_file, static_cast<size_t>(reference.placeholder_offset), static_cast<uint32_t>(label->code_offset));
  }
  return {};
}

std::string build_image(const CompileState& state, std::string_view code_file) {
  const int header = image_header_size(state.event_count);
  std::string image(static_cast<size_t>(header), '\0');
  image[2] = static_cast<char>(state.event_count);
  for (int n = 1; n <= state.event_count; ++n) {
    write_u16(image, static_cast<size_t>(3 + 2 * (n - 1)),
              static_cast<uint32_t>(state.events[static_cast<size_t>(n)].label_address));
  }
  image += code_file;
  // Written once the code is appended; compile_line already refused any image past the largest
  // size.
  write_u16(image, 0, static_cast<uint32_t>(image.size()));
  for (const ReferenceEntry& reference : state.references) {
    auto at = static_cast<size_t>(reference.placeholder_offset);
    // Start at offset 0 with a 5-byte header turns 00 00 into 05 00.
    write_u16(image, at + static_cast<size_t>(header), platform::read_le16(code_file, at) + static_cast<uint32_t>(header));
  }
  return image;
}

}  // namespace zadkit::script

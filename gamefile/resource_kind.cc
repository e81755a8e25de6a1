/*
 * Looks kinds up in the kResourceKinds table and applies each sized kind's rule to the first bytes
 * of a body. read_body builds on resource_size in three steps. It checks the start against the
 * library's end, sizes the body, then checks that the whole body fits. It returns either a view
 * into the library or a GBK message naming the offsets.
 */
#include "gamefile/resource_kind.h"

#include <cstdio>

#include "platform/byte_order.h"
#include "platform/codec.h"

namespace zadkit::gamefile {
namespace {

// Uppercase hex with a 0x prefix, as 0x1F4 for 500; 16 chars hold the longest, 0xFFFFFFFF, with
// its terminator.
std::string hex_offset(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
  return text;
}

}  // namespace

const ResourceKind* find_kind(unsigned kind) {
  // Row kind - 1 holds kind, as the header's static_assert checks, so kind 1 is index 0 and 12 is
  // index 11; 0 and anything past 12 get nullptr.
  if (kind < 1 || kind > kResourceKinds.size()) return nullptr;
  return &kResourceKinds[kind - 1];
}

std::string kind_caption(unsigned kind) {
  const ResourceKind* row = find_kind(kind);
  // The UTF-8 caption is converted to GBK; unknown kinds get an empty string.
  return row ? platform::gbk(row->caption_utf8) : std::string();
}

bool is_image_kind(unsigned kind) {
  const ResourceKind* row = find_kind(kind);
  return row && row->rule == SizeRule::kImage;
}

bool has_size_rule(unsigned kind) {
  const ResourceKind* row = find_kind(kind);
  // Image and effect kinds are converted rather than copied, so only kinds 1 to 4, 6 and 12 count
  // as sized.
  return row && row->rule != SizeRule::kImage && row->rule != SizeRule::kEffect;
}

std::string resource_file_name(unsigned kind, std::uint8_t type, std::uint8_t id) {
  const ResourceKind* row = find_kind(kind);
  std::string name = std::to_string(type) + "-" + std::to_string(id);
  // An unknown kind gets no extension: kind 0, type 3, id 12 gives 3-12.
  if (row) name += row->extension;
  return name;
}

ResourceSize resource_size(unsigned kind, std::string_view at_start) {
  const ResourceKind* row = find_kind(kind);
  // Unknown and converted kinds are turned away before any byte is read.
  if (!row || !has_size_rule(kind)) return {SizeStatus::kNoRule, 0};
  // Each rule first checks that the bytes it reads exist, and otherwise returns kTruncated.
  auto needs = [&](std::size_t count) { return at_start.size() >= count; };
  switch (row->rule) {
    case SizeRule::kScript:
      if (!needs(26)) return {SizeStatus::kTruncated, 0};
      // Needs bytes 24 and 25: little-endian 0x010A there gives 24 + 266 = 290, and the largest is
      // 24 + 65535 = 65559.
      return {SizeStatus::kSized, 24u + platform::read_le16(at_start, 24)};
    case SizeRule::kMap:
      if (!needs(18)) return {SizeStatus::kTruncated, 0};
      // Bytes 16 and 17 multiply: 20 and 15 give 18 + 600 = 618, and at most 18 + 2 * 255 * 255 =
      // 130068, well within 32 bits.
      return {SizeStatus::kSized, 18u + 2u * platform::byte_at(at_start, 16) * platform::byte_at(at_start, 17)};
    case SizeRule::kCharacter: {
      if (!needs(1)) return {SizeStatus::kTruncated, 0};
      // Sub-kinds 1 to 4 index this table at sub_kind - 1; 0 and values of 5 and above are
      // reported as unknown.
      static constexpr std::uint32_t kSizes[] = {58, 23, 48, 23};
      const unsigned sub_kind = platform::byte_at(at_start, 0);
      if (sub_kind < 1 || sub_kind > 4) return {SizeStatus::kUnknownCharacterKind, 0};
      return {SizeStatus::kSized, kSizes[sub_kind - 1]};
    }
    case SizeRule::kMagic:
      // Fixed sizes read no bytes, so even an empty at_start is sized.
      return {SizeStatus::kSized, 128};
    case SizeRule::kItem:
      return {SizeStatus::kSized, 134};
    case SizeRule::kChain: {
      if (!needs(3)) return {SizeStatus::kTruncated, 0};
      const std::uint32_t records = platform::byte_at(at_start, 2);
      // Byte 0 picks the record size: 1 with 200 records gives 3 + 400 = 403, and any other value
      // gives 4 + 4000 = 4004.
      return {SizeStatus::kSized, platform::byte_at(at_start, 0) == 1 ? 3u + 2u * records : 4u + 20u * records};
    }
    case SizeRule::kEffect:
    // Already excluded by has_size_rule above; listed so the switch names every rule.
    case SizeRule::kImage:
      break;
  }
  return {SizeStatus::kNoRule, 0};
}

BodyResult read_body(std::string_view library, unsigned kind, std::uint32_t start) {
  using Outcome = BodyResult::Outcome;
  BodyResult result;
  auto refuse = [&result](Outcome outcome, std::string error) {
    result.outcome = outcome;
    result.error = std::move(error);
    return result;
  };
  // Checked first so that substr below never starts past the end; a start equal to the size is
  // refused as well.
  if (start >= library.size()) {
    return refuse(Outcome::kStartPastEnd, platform::gbk("资源起点 ") + hex_offset(start) +
                                              platform::gbk(" 超出文件末尾 (文件长 ") + std::to_string(library.size()) +
                                              platform::gbk(" 字节)"));
  }
  const std::string_view at_start = library.substr(start);
  result.size = resource_size(kind, at_start);
  switch (result.size.status) {
    case SizeStatus::kSized:
      break;
    case SizeStatus::kNoRule:
      return refuse(Outcome::kNoSizeRule, platform::gbk("种类 ") + std::to_string(kind) + platform::gbk(" 没有长度规则"));
    case SizeStatus::kUnknownCharacterKind:
      return refuse(Outcome::kUnknownCharacterKind, platform::gbk("角色资源的第 0 字节是 ") +
                                                        std::to_string(platform::byte_at(at_start, 0)) +
                                                        platform::gbk(",不是 1 到 4,长度不明"));
    case SizeStatus::kTruncated:
      return refuse(Outcome::kHeadPastEnd,
                    platform::gbk("资源从 ") + hex_offset(start) + platform::gbk(" 起的头部超出文件末尾"));
  }
  // The size comes from the body's own bytes and is compared with what remains: a 128-byte body
  // from offset 101 of a 228-byte library has only 127 bytes left, so kBodyPastEnd.
  if (result.size.bytes > at_start.size()) {
    return refuse(Outcome::kBodyPastEnd, platform::gbk("资源长 ") + std::to_string(result.size.bytes) +
                                             platform::gbk(" 字节,从 ") + hex_offset(start) +
                                             platform::gbk(" 起超出文件末尾"));
  }
  // The body is a view into library, valid only while the caller's buffer lives.
  result.body = at_start.substr(0, result.size.bytes);
  return result;
}

}  // namespace zadkit::gamefile

#pragma once
// The twelve resource kinds of a game library: the extension under which a
// resource is written to a file of its own, the caption under which a kind is
// offered for choice, and the size rule that tells from the first bytes of a
// body how long it is (bodies carry no length of their own).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gamefile/game_library.h"

namespace zadkit::gamefile {

enum class SizeRule {
  kScript,     // 24 + u16 at 24 (a stamped script)
  kMap,        // 18 + 2 * byte 16 * byte 17
  kCharacter,  // by byte 0: 1 -> 58, 2 -> 23, 3 -> 48, 4 -> 23
  kMagic,      // 128
  kEffect,     // by its header and embedded images (converted, not sized here)
  kItem,       // 134
  kImage,      // by its 6-byte header (converted, not sized here)
  kChain,      // byte 0 = 1: 3 + 2 * byte 2; otherwise 4 + 20 * byte 2
};

struct ResourceKind {
  std::uint8_t kind;
  std::string_view extension;
  std::string_view caption_utf8;  // as shown in the kind list; kind_caption() gives its GBK form
  SizeRule rule;
};

inline constexpr int kKindCount = 12;
inline constexpr std::uint8_t kEffectKind = 5;

// Indexed by kind - 1, so a list of the captions in this order maps list
// position p to kind p + 1.
inline constexpr std::array<ResourceKind, kKindCount> kResourceKinds{{
    {1, ".gut", "剧情脚本", SizeRule::kScript},
    {2, ".map", "地图资源", SizeRule::kMap},
    {3, ".ars", "角色资源", SizeRule::kCharacter},
    {4, ".mrs", "魔法资源", SizeRule::kMagic},
    {5, ".srs", "特效资源", SizeRule::kEffect},
    {6, ".grs", "道具资源", SizeRule::kItem},
    {7, ".til", "TILE资源", SizeRule::kImage},
    {8, ".acp", "角色图片", SizeRule::kImage},
    {9, ".gdp", "道具图片", SizeRule::kImage},
    {10, ".ggj", "特效图片", SizeRule::kImage},
    {11, ".pic", "杂类图片", SizeRule::kImage},
    {12, ".mlr", " 链资源", SizeRule::kChain},
}};

namespace detail {
constexpr bool rows_in_kind_order() {
  for (std::size_t i = 0; i < kResourceKinds.size(); ++i) {
    if (kResourceKinds[i].kind != i + 1) return false;
  }
  return true;
}

// Kinds 7 to 11 are pictures and kind 5 the effect: converted, never sized.
constexpr bool converted_kinds_are_5_and_7_to_11() {
  for (const ResourceKind& row : kResourceKinds) {
    const bool image = row.kind >= 7 && row.kind <= 11;
    if ((row.rule == SizeRule::kImage) != image) return false;
    if ((row.rule == SizeRule::kEffect) != (row.kind == kEffectKind)) return false;
  }
  return true;
}
}  // namespace detail

static_assert(detail::rows_in_kind_order(), "row kind - 1 holds kind");
static_assert(detail::converted_kinds_are_5_and_7_to_11(), "kinds 7 to 11 are images, kind 5 the effect");

// The row of a kind; nullptr for 0 and 13 to 255.
const ResourceKind* find_kind(unsigned kind);

// The GBK caption of a kind ("" for a kind outside 1 to 12).
std::string kind_caption(unsigned kind);

// Kinds 7 to 11.
bool is_image_kind(unsigned kind);

// Kinds 1, 2, 3, 4, 6 and 12: their bodies are sized by resource_size() and
// copied as they are.
bool has_size_rule(unsigned kind);

// The default name of a resource file: type, "-", id and the kind's extension
// in decimal without leading zeros (type 3, id 12, kind 3: "3-12.ars").
std::string resource_file_name(unsigned kind, std::uint8_t type, std::uint8_t id);

// The body size of a resource of a sized kind, computed from the bytes at its
// start (`at_start` runs from the resource start to the end of the library; at
// most its bytes 0 to 25 are read).
enum class SizeStatus {
  kSized,
  kNoRule,                // kind 5, 7 to 11 (converted, not copied), 0 and 13 to 255
  kUnknownCharacterKind,  // kind 3 whose byte 0 is not 1 to 4
  kTruncated,             // the bytes that the rule reads lie past the end
};
struct ResourceSize {
  SizeStatus status = SizeStatus::kNoRule;
  std::uint32_t bytes = 0;
};
ResourceSize resource_size(unsigned kind, std::string_view at_start);

// The whole body of a resource of a sized kind at `start` in the library,
// checked against the library's end.
struct BodyResult {
  enum class Outcome {
    kRead,
    kStartPastEnd,           // the resource starts at or past the end of the library
    kNoSizeRule,             // a kind without a size rule
    kUnknownCharacterKind,   // kind 3 whose byte 0 is not 1 to 4
    kHeadPastEnd,            // the bytes that the rule reads lie past the end
    kBodyPastEnd,            // the body runs past the end
  };
  Outcome outcome = Outcome::kRead;
  std::string_view body;  // when read
  ResourceSize size;
  std::string error;  // GBK detail naming the offsets, when not read
  bool ok() const { return outcome == Outcome::kRead; }
};
BodyResult read_body(std::string_view library, unsigned kind, std::uint32_t start);

}  // namespace zadkit::gamefile

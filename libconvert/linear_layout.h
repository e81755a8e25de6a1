#pragma once
// Rewrites a game library from the paged layout into the linear layout:
//
//   0       0x2000 bytes  the library head, copied byte for byte
//   0x2000  3 per entry   linear address entries: the absolute offset of the
//                         entry's record as 24 bits, low byte first
//   ...     up to 0x3FFF  zero bytes
//   0x4000                one record per index entry, in index order, without
//                         gaps: u16 length L, then L bytes
//
// Records of kinds 1, 2, 3, 4, 6 and 12 hold the body as it is, sized by its
// kind's rule; kind 5 and kinds 7 to 11 hold the converted resource
// (convert.h); every other kind gets an empty record. A library without
// entries gives its head alone.
#include <cstddef>
#include <cstdint>
#include <string>
#include <functional>
#include <string_view>
#include <vector>

#include "gamefile/game_library.h"
#include "libconvert/convert.h"

namespace zadkit::libconvert {

inline constexpr std::size_t kFirstRecordOffset = 0x4000;
// Record offsets are 24 bits; the output may not grow past 16 MiB.
inline constexpr std::size_t kMaxOutputSize = 0x1000000;

// The conversion runs in two passes over the input held in memory. The plan
// checks every entry and measures its record, refusing whatever the linear
// layout cannot hold faithfully: a library too short for its head or its
// address table, more than 2,725 entries, a resource that starts or ends past
// the end of the input, a character resource of unknown size, a record longer
// than 65,535 bytes, an output longer than 16 MiB. The error (GBK) names the
// index entry. Nothing is written before the plan has succeeded.
struct LinearPlan {
  std::vector<gamefile::LibraryEntry> entries;
  std::vector<std::uint32_t> record_lengths;  // L of each record, without its prefix
  std::size_t output_size = 0;
};
bool plan_linear_library(std::string_view paged, LinearPlan* plan, std::string* error);

// Writes the planned output, in pieces of a few hundred KiB, through `sink`,
// which returns false (and sets the error) when it cannot take a piece.
using ChunkSink = std::function<bool(std::string_view piece, std::string* error)>;
bool write_linear_library(std::string_view paged, const LinearPlan& plan, Polarity polarity, const ChunkSink& sink,
                          std::string* error);

// Both passes, the output in memory.
bool convert_library(std::string_view paged, Polarity polarity, std::string* linear, std::string* error);

}  // namespace zadkit::libconvert

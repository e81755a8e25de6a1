/*
 * Converts a paged game library into the linear layout in two passes over the same input.
 * plan_linear_library runs process_record on every entry without output, only to check it and
 * learn its record length, and refuses the library at the first entry that fails or would push the
 * output past 16 MiB. write_linear_library fills the address table from those planned lengths,
 * runs process_record again with output, requires each length to match the plan, and hands the
 * bytes to the sink in pieces. convert_library chains both passes, so the plan always comes from
 * the input the writer gets.
 */
#include "libconvert/linear_layout.h"

#include <cstdio>

#include "platform/byte_order.h"
#include "platform/codec.h"
#include "gamefile/resource_kind.h"

namespace zadkit::libconvert {


namespace {

using gamefile::LibraryEntry;

// Pieces of about this size go to the sink: large enough for few writes,
// small enough to stay in the same few pages of memory.
constexpr std::size_t kPieceSize = 256 * 1024;

// Formats an offset for messages as 0x and uppercase hex; 24 bytes hold the prefix, the 16 digits
// of a 64-bit value and the terminator.
std::string hex_offset(std::size_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%zX", value);
  return text;
}

// The record of one entry: appended to `output` with its prefix, or only
// checked and measured when `output` is null. False with `error` (GBK, about
// the record) when the entry cannot be converted.
bool process_record(std::string_view paged, const LibraryEntry& entry, Polarity polarity, std::string* output,
                    std::uint32_t* length, std::string* error) {
  const unsigned kind = entry.index.kind;
  const std::uint32_t start = entry.start();
  // Kinds with a size rule are copied as read_body cuts them, so bytes after the body never reach
  // the record.
  if (gamefile::has_size_rule(kind)) {
    gamefile::BodyResult body = gamefile::read_body(paged, kind, start);
    if (!body.ok()) {
      *error = body.error;
      return false;
    }
    // The u16 prefix cannot hold more; the check comes before anything is appended, so a refused
    // record adds nothing to output.
    if (body.body.size() > kMaxRecordLength) {
      *error = platform::gbk("资源长 ") + std::to_string(body.body.size()) + platform::gbk(" 字节,超过 65535 字节");
      return false;
    }
    *length = static_cast<std::uint32_t>(body.body.size());
    if (output) {
      platform::append_le16(*output, static_cast<std::uint16_t>(body.body.size()));
      output->append(body.body);
    }
    return true;
  }
  const bool image = gamefile::is_image_kind(kind);
  // Any other kind still gets a record, the prefix 0 alone, so it takes two bytes and its address
  // entry stays valid.
  if (!image && kind != gamefile::kEffectKind) {
    *length = 0;
    if (output) platform::append_le16(*output, 0);
    return true;
  }
  // The converted kinds read through an InputCursor from start, which must lie inside the input.
  if (start >= paged.size()) {
    *error = platform::gbk("资源起点 ") + hex_offset(start) + platform::gbk(" 超出文件末尾 (文件长 ") +
             std::to_string(paged.size()) + platform::gbk(" 字节)");
    return false;
  }
  InputCursor input{paged, start};
  Converted converted =
      image ? convert_image(input, output, true, polarity) : convert_compound(input, output, polarity);
  *length = converted.length;
  if (!converted.ok()) *error = converted.error;
  return converted.ok();
}

}  // namespace

bool plan_linear_library(std::string_view paged, LinearPlan* plan, std::string* error) {
  if (paged.size() < gamefile::kHeadSize) {
    *error = platform::gbk("不是游戏库: 文件只有 ") + std::to_string(paged.size()) + platform::gbk(" 字节,不够 8192 字节的库头");
    return false;
  }
  const std::uint16_t table_bytes = *gamefile::read_table_bytes(paged);
  const std::size_t count = gamefile::entry_count(table_bytes);
  if (count > gamefile::kMaxIndexEntries) {
    *error = platform::gbk("索引表有 ") + std::to_string(count) + platform::gbk(" 项 (索引长度 ") + std::to_string(table_bytes) +
             platform::gbk(" 字节),超过 2725 项");
    return false;
  }
  auto entries = gamefile::walk_entries(paged, error);
  if (!entries) return false;

  LinearPlan result;
  // With entries, the address table and its zero padding come first, so records start at 0x4000;
  // without entries the output is the head alone, 0x2000 bytes.
  result.output_size = count > 0 ? kFirstRecordOffset : gamefile::kHeadSize;
  result.record_lengths.reserve(count);
  for (const LibraryEntry& entry : *entries) {
    std::uint32_t length = 0;
    std::string failure;
    bool fits = process_record(paged, entry, Polarity::kNormal, nullptr, &length, &failure);
    // The 2 counts the length prefix: 256 records of 65,300 bytes end at 0x4000 + 16,716,800,
    // below 16 MiB, while a 257th would end at 16,798,484, past it.
    if (fits && result.output_size + 2 + length > kMaxOutputSize) {
      failure = platform::gbk("输出文件将超过 16 MiB (记录止于 ") + hex_offset(result.output_size + 2 + length) + ")";
      fits = false;
    }
    if (!fits) {
      *error = gamefile::describe_entry(entry) + ": " + failure;
      return false;
    }
    result.record_lengths.push_back(length);
    result.output_size += 2 + length;
  }
  result.entries = std::move(*entries);
  *plan = std::move(result);
  return true;
}

bool write_linear_library(std::string_view paged, const LinearPlan& plan, Polarity polarity, const ChunkSink& sink,
                          std::string* error) {
  // The head, then the address entries (from the planned lengths) and zero
  // bytes up to the first record.
  std::string piece(paged.substr(0, gamefile::kHeadSize));
  if (!plan.entries.empty()) {
    piece.resize(kFirstRecordOffset, '\0');
    std::size_t offset = kFirstRecordOffset;
    for (std::size_t i = 0; i < plan.entries.size(); ++i) {
      // Each entry gets the absolute offset its record will have: 0x4000 for the first, then the
      // previous offset plus 2 and that record's planned length.
      platform::store_le24(piece.data() + gamefile::kAddressTableOffset + gamefile::kEntrySize * i,
                           static_cast<std::uint32_t>(offset));
      offset += 2 + plan.record_lengths[i];
    }
  }
  piece.reserve(kPieceSize + kMaxRecordLength + 2);
  for (std::size_t i = 0; i < plan.entries.size(); ++i) {
    std::uint32_t length = 0;
    std::string failure;
    bool written = process_record(paged, plan.entries[i], polarity, &piece, &length, &failure);
    // A length other than the plan would leave the address entries already written pointing at the
    // wrong records.
    if (written && length != plan.record_lengths[i]) {
      failure = platform::gbk("记录长度与计划不符");
      written = false;
    }
    if (!written) {
      *error = gamefile::describe_entry(plan.entries[i]) + ": " + failure;
      return false;
    }
    // Pieces go out once they reach kPieceSize, so each holds whole records; the reserve above
    // keeps one more record from reallocating the buffer.
    if (piece.size() >= kPieceSize) {
      if (!sink(piece, error)) return false;
      piece.clear();
    }
  }
  return piece.empty() || sink(piece, error);
}

bool convert_library(std::string_view paged, Polarity polarity, std::string* linear, std::string* error) {
  LinearPlan plan;
  if (!plan_linear_library(paged, &plan, error)) return false;
  std::string output;
  output.reserve(plan.output_size);
  auto append = [&output](std::string_view piece, std::string*) {
    output.append(piece);
    return true;
  };
  if (!write_linear_library(paged, plan, polarity, append, error)) return false;
  *linear = std::move(output);
  return true;
}

}  // namespace zadkit::libconvert

#include "libconvert/linear_layout.h"

#include <cstdio>

#include "gamefile/game_library.h"
#include "gamefile/resource_kind.h"
#include "gamefile/message_text.h"
#include "platform/codec.h"

namespace zadkit::libconvert {

using gamefile::gbk_text;
namespace {

using gamefile::LibraryEntry;

std::string hex_offset(std::size_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%zX", value);
  return text;
}

void put_u24(std::string& output, std::size_t at, std::size_t value) {
  output[at] = static_cast<char>(value & 0xFF);
  output[at + 1] = static_cast<char>((value >> 8) & 0xFF);
  output[at + 2] = static_cast<char>((value >> 16) & 0xFF);
}

void append_u16(std::string& output, std::size_t value) {
  output.push_back(static_cast<char>(value & 0xFF));
  output.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// Appends the record of one entry; an error text (GBK) when it cannot.
std::string append_record(std::string_view paged, const LibraryEntry& entry, Polarity polarity,
                          std::string& output) {
  const unsigned kind = entry.index.kind;
  const std::uint32_t start = entry.start();
  if (gamefile::has_size_rule(kind)) {
    gamefile::BodyResult body = gamefile::read_body(paged, kind, start);
    if (!body.ok()) return body.error;
    if (body.body.size() > kMaxRecordLength) {
      return gbk_text("资源长 ") + std::to_string(body.body.size()) + gbk_text(" 字节,超过 65535 字节");
    }
    append_u16(output, body.body.size());
    output.append(body.body);
    return {};
  }
  const bool image = gamefile::is_image_kind(kind);
  if (!image && kind != gamefile::kEffectKind) {
    append_u16(output, 0);
    return {};
  }
  if (start >= paged.size()) {
    return gbk_text("资源起点 ") + hex_offset(start) + gbk_text(" 超出文件末尾 (文件长 ") +
           std::to_string(paged.size()) + gbk_text(" 字节)");
  }
  InputCursor input{paged, start};
  Converted converted =
      image ? convert_image(input, output, true, polarity) : convert_compound(input, output, polarity);
  return converted.error;
}

}  // namespace

bool convert_library(std::string_view paged, Polarity polarity, std::string* linear, std::string* error) {
  if (paged.size() < gamefile::kHeadSize) {
    *error = gbk_text("不是游戏库: 文件只有 ") + std::to_string(paged.size()) +
             gbk_text(" 字节,不够 8192 字节的库头");
    return false;
  }
  const std::uint16_t table_bytes = *gamefile::read_table_bytes(paged);
  const std::size_t count = gamefile::entry_count(table_bytes);
  if (count > gamefile::kMaxEntries) {
    *error = gbk_text("索引表有 ") + std::to_string(count) + gbk_text(" 项 (索引长度 ") +
             std::to_string(table_bytes) + gbk_text(" 字节),超过 2725 项");
    return false;
  }
  auto entries = gamefile::walk_entries(paged, error);
  if (!entries) return false;

  std::string output(paged.substr(0, gamefile::kHeadSize));
  if (count > 0) {
    output.reserve(paged.size() + paged.size() / 2);
    output.resize(kFirstRecordOffset, '\0');
  }
  for (const LibraryEntry& entry : *entries) {
    const std::size_t record_start = output.size();
    std::string failure = append_record(paged, entry, polarity, output);
    if (failure.empty() && output.size() > kMaxOutputSize) {
      failure = gbk_text("输出文件将超过 16 MiB (记录止于 ") + hex_offset(output.size()) + ")";
    }
    if (!failure.empty()) {
      *error = gamefile::describe_entry(entry) + ": " + failure;
      return false;
    }
    put_u24(output, gamefile::kAddressTableOffset + gamefile::kEntrySize * entry.number, record_start);
  }
  *linear = std::move(output);
  return true;
}

}  // namespace zadkit::libconvert

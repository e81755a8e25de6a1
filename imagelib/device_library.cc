#include "imagelib/device_library.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>

#include "imagelib/byte_source.h"
#include "imagelib/picture.h"
#include "imagelib/resource_library.h"
#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/codec.h"
#include "platform/file.h"
#include "platform/paths.h"

namespace zadkit::imagelib {
namespace fs = std::filesystem;
namespace {

void swap_pair(char* at) { std::swap(at[0], at[1]); }

std::string no_memory_message() { return platform::gbk("内存不足！"); }
std::string cannot_create_message() { return platform::gbk("打开目标机型库文件失败！"); }
std::string success_message() { return platform::gbk("转换成功！"); }

std::string refusal_line(size_t index, const RlbRecord& record, const std::string& why) {
  char number[32];
  std::snprintf(number, sizeof number, "%zu", index + 1);
  return platform::gbk("第") + number + platform::gbk("项(") + record.name + platform::gbk(")：") + why +
         platform::gbk("，未转换!");
}

struct WriteOutcome {
  bool ok = false;  // false: nothing usable was written; see messages
  Messages messages;
};

// Writes the device image library for the .rlb `rlb` into `out`: a table of
// zeros first, the records behind it, then the table again with the offsets.
WriteOutcome write_records(ByteSource& rlb, RecordType type, std::ostream& out) {
  WriteOutcome result;
  RlbContents contents = parse_library(rlb);
  if (!contents.ok) {
    result.messages.push_back(contents.message);
    return result;
  }
  const size_t n = contents.records.size();
  std::vector<uint32_t> offsets;
  std::vector<uint8_t> work;
  try {
    offsets.assign(n, 0);
    work.resize(kWorkBufferSize);
  } catch (const std::bad_alloc&) {
    result.messages.push_back(no_memory_message());
    return result;
  }
  const std::string table_space(4 + 4 * n, '\0');
  out.write(table_space.data(), static_cast<std::streamsize>(table_space.size()));
  uint64_t position = table_space.size();
  std::string data;  // one entry's BMP file, reused
  std::string refusals;
  // Entries that point at the same block with the same tile size as the
  // entry before them get the same record, which is in the work buffer still.
  const RlbRecord* encoded_from = nullptr;
  EncodeResult encoded;
  for (size_t i = 0; i < n; ++i) {
    const RlbRecord& record = contents.records[i];
    const bool same_as_before = encoded_from && encoded_from->data_offset == record.data_offset &&
                                encoded_from->size == record.size &&
                                encoded_from->split_height == record.split_height &&
                                encoded_from->split_width == record.split_width;
    if (!same_as_before) {
      encoded_from = nullptr;
      try {
        data.resize(record.size);
      } catch (const std::bad_alloc&) {
        result.messages.push_back(no_memory_message());
        break;
      }
      if (!rlb.read(record.data_offset, record.size, data.data())) {
        result.messages.push_back(platform::gbk("读取PC资源库文件失败！"));
        break;
      }
      if (!data.starts_with("BM")) continue;
      auto picture = decode_bmp(data);
      if (!picture) {
        result.messages.push_back(platform::gbk("创建HBITMAP对象失败!"));
        break;
      }
      encoded = encode_image(*picture, work, record.split_height, record.split_width, type);
      encoded_from = &record;
    }
    std::string refusal = encoded.refusal;
    if (refusal.empty() && position > UINT32_MAX) refusal = platform::gbk("目标库超过4GB");
    if (!refusal.empty()) {
      refusals += (refusals.empty() ? "" : "\n") + refusal_line(i, record, refusal);
      continue;
    }
    offsets[i] = static_cast<uint32_t>(position);
    char length[4];
    platform::store_le32(length, encoded.length);
    out.write(length, 4);
    out.write(reinterpret_cast<const char*>(work.data()), encoded.length);
    position += 4 + uint64_t{encoded.length};
  }
  std::string table(4 + 4 * n, '\0');
  platform::store_le32(table.data(), static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) platform::store_le32(table.data() + 4 + 4 * i, offsets[i]);
  out.seekp(0);
  out.write(table.data(), static_cast<std::streamsize>(table.size()));
  if (!refusals.empty()) result.messages.insert(result.messages.begin(), refusals);
  result.ok = true;
  return result;
}

// write_records for callers outside this file: running out of memory ends the
// conversion with a message instead of an exception.
WriteOutcome write_library(ByteSource& rlb, RecordType type, std::ostream& out) {
  try {
    return write_records(rlb, type, out);
  } catch (const std::bad_alloc&) {
    return {false, {no_memory_message()}};
  }
}

std::string intermediate_damaged() { return platform::gbk("中间文件tmp.lib已损坏！"); }

// Converting into the .rlb file itself would wipe the library before it is read.
std::string output_is_library_message() { return platform::gbk("目标机型库文件不能是PC资源库文件本身！"); }

}  // namespace

LibraryBytes build_pc_library(std::string_view rlb, RecordType type) {
  MemorySource source(rlb);
  std::ostringstream out;
  WriteOutcome outcome = write_library(source, type, out);
  LibraryBytes result;
  result.ok = outcome.ok;
  result.messages = std::move(outcome.messages);
  if (outcome.ok) result.bytes = std::move(out).str();
  return result;
}

bool rewrite_9188(ByteSource& library, std::ostream& out, std::string& message) {
  message = intermediate_damaged();
  const uint64_t size = library.size();
  char head[4];
  if (!library.read(0, 4, head)) return false;
  const uint64_t n = platform::read_le32(std::string_view(head, 4), 0);
  if (4 + 4 * n > size) return false;
  std::string table(4 + 4 * n, '\0');
  if (!library.read(0, table.size(), table.data())) return false;
  std::string swapped = table;
  platform::store_be32(swapped.data(), static_cast<uint32_t>(n));
  for (uint64_t i = 0; i < n; ++i) platform::store_be32(swapped.data() + 4 + 4 * i, platform::read_le32(table, 4 + 4 * i));
  out.write(swapped.data(), static_cast<std::streamsize>(swapped.size()));

  // Records in table order; they follow each other and never overlap. Bytes
  // between or after them are copied as they are.
  uint64_t copied_to = table.size();
  std::string buffer;
  auto copy_up_to = [&](uint64_t end) {
    buffer.resize(end - copied_to);
    if (!library.read(copied_to, buffer.size(), buffer.data())) return false;
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    copied_to = end;
    return true;
  };
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t offset = platform::read_le32(table, 4 + 4 * i);
    if (offset == 0) continue;
    char length_bytes[4];
    if (offset < copied_to || !library.read(offset, 4, length_bytes)) return false;
    const uint64_t length = platform::read_le32(std::string_view(length_bytes, 4), 0);
    if (length < kRecordHeaderSize || offset + 4 + length > size) return false;
    if (!copy_up_to(offset)) return false;
    buffer.resize(4 + length);
    if (!library.read(offset, buffer.size(), buffer.data())) return false;
    char* record = buffer.data() + 4;
    platform::store_be32(buffer.data(), static_cast<uint32_t>(length));
    swap_pair(record);      // tile width
    swap_pair(record + 2);  // tile height
    swap_pair(record + 6);  // tile count
    for (uint64_t k = kRecordHeaderSize; k < length; ++k) record[k] = static_cast<char>(~record[k]);
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    copied_to = offset + 4 + length;
  }
  if (!copy_up_to(size)) return false;
  message.clear();
  return true;
}

RewriteResult rewrite_9188(std::string_view library) {
  MemorySource source(library);
  std::ostringstream out;
  RewriteResult result;
  result.ok = rewrite_9188(source, out, result.message);
  if (result.ok) result.bytes = std::move(out).str();
  return result;
}

ConvertResult write_pc_library(const fs::path& output_path, const fs::path& rlb_path, RecordType type) {
  ConvertResult result;
  if (platform::same_file(output_path, rlb_path)) {
    result.messages.push_back(output_is_library_message());
    return result;
  }
  std::ofstream output(output_path, std::ios::binary | std::ios::trunc);
  if (!output) {
    result.messages.push_back(cannot_create_message());
    return result;
  }
  FileSource rlb;
  if (!rlb.open(rlb_path)) {
    result.messages.push_back(platform::gbk("打开PC资源库文件失败！"));
    return result;
  }
  WriteOutcome outcome = write_library(rlb, type, output);
  result.messages = std::move(outcome.messages);
  if (!outcome.ok) return result;
  output.close();
  if (output.fail()) {
    result.messages.push_back(platform::gbk("写入目标机型库文件失败！"));
    return result;
  }
  result.done = true;
  return result;
}

ConvertResult convert_to_9288(const fs::path& output_path, const fs::path& rlb_path) {
  ConvertResult result = write_pc_library(output_path, rlb_path, RecordType::kGrey2);
  if (result.done) result.messages.push_back(success_message());
  return result;
}

ConvertResult convert_to_9388(const fs::path& output_path, const fs::path& rlb_path) {
  ConvertResult result = write_pc_library(output_path, rlb_path, RecordType::kColour16);
  if (result.done) result.messages.push_back(success_message());
  return result;
}

ConvertResult convert_to_9188(const fs::path& output_path, const fs::path& rlb_path) {
  if (platform::same_file(output_path, rlb_path)) return {false, {output_is_library_message()}};
  std::string problem;
  auto temp = platform::temp_folder(&problem);
  if (!temp) return {false, {platform::gbk("无法使用临时文件夹！") + (problem.empty() ? "" : "\n" + problem)}};
  const fs::path intermediate = *temp / "tmp.lib";
  ConvertResult result = write_pc_library(intermediate, rlb_path, RecordType::kGrey2);
  if (!result.done) return result;
  result.done = false;
  FileSource library;
  if (!library.open(intermediate)) {
    result.messages.push_back(platform::gbk("打开中间文件tmp.lib失败！"));
    return result;
  }
  std::string damaged;
  bool created = false;
  bool written = false;
  platform::AtomicFile output;
  if (output.open(output_path, platform::TargetName::kNamedByUser)) {
    created = true;
    try {
      written = rewrite_9188(library, output.stream(), damaged) && output.stream().good() && output.commit();
    } catch (const std::bad_alloc&) {
      damaged = no_memory_message();
    }
  }
  if (!written) {
    result.messages.push_back(created && !damaged.empty() ? damaged : cannot_create_message());
    return result;
  }
  result.done = true;
  result.messages.push_back(success_message());
  return result;
}

}  // namespace zadkit::imagelib

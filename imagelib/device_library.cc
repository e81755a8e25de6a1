#include "imagelib/device_library.h"

#include <cstdio>
#include <fstream>
#include <new>
#include <sstream>

#include "imagelib/byte_order.h"
#include "imagelib/byte_source.h"
#include "imagelib/file_io.h"
#include "imagelib/picture.h"
#include "imagelib/resource_library.h"
#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::imagelib {
namespace fs = std::filesystem;
namespace {

void SwapPair(char* at) { std::swap(at[0], at[1]); }

std::string NoMemoryMessage() { return platform::gbk("内存不足！"); }
std::string CannotCreateMessage() { return platform::gbk("打开目标机型库文件失败！"); }
std::string SuccessMessage() { return platform::gbk("转换成功！"); }

std::string RefusalLine(size_t index, const RlbRecord& record, const std::string& why) {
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
WriteOutcome WriteRecords(ByteSource& rlb, RecordType type, std::ostream& out) {
  WriteOutcome result;
  RlbContents contents = ParseLibrary(rlb);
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
    result.messages.push_back(NoMemoryMessage());
    return result;
  }
  const std::string table_space(4 + 4 * n, '\0');
  out.write(table_space.data(), static_cast<std::streamsize>(table_space.size()));
  uint64_t position = table_space.size();
  std::string data;  // one entry's BMP file, reused
  std::string refusals;
  for (size_t i = 0; i < n; ++i) {
    const RlbRecord& record = contents.records[i];
    try {
      data.resize(record.size);
    } catch (const std::bad_alloc&) {
      result.messages.push_back(NoMemoryMessage());
      break;
    }
    if (!rlb.Read(record.dataOffset, record.size, data.data())) {
      result.messages.push_back(platform::gbk("读取PC资源库文件失败！"));
      break;
    }
    if (!data.starts_with("BM")) continue;
    auto picture = DecodeBmp(data);
    if (!picture) {
      result.messages.push_back(platform::gbk("创建HBITMAP对象失败!"));
      break;
    }
    EncodeResult encoded = EncodeImage(*picture, work, record.splitHeight, record.splitWidth, type);
    if (encoded.refusal.empty() && position > UINT32_MAX) encoded = {0, platform::gbk("目标库超过4GB")};
    if (!encoded.refusal.empty()) {
      refusals += (refusals.empty() ? "" : "\n") + RefusalLine(i, record, encoded.refusal);
      continue;
    }
    offsets[i] = static_cast<uint32_t>(position);
    char length[4];
    StoreLe32(length, encoded.length);
    out.write(length, 4);
    out.write(reinterpret_cast<const char*>(work.data()), encoded.length);
    position += 4 + uint64_t{encoded.length};
  }
  std::string table(4 + 4 * n, '\0');
  StoreLe32(table.data(), static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) StoreLe32(table.data() + 4 + 4 * i, offsets[i]);
  out.seekp(0);
  out.write(table.data(), static_cast<std::streamsize>(table.size()));
  if (!refusals.empty()) result.messages.insert(result.messages.begin(), refusals);
  result.ok = true;
  return result;
}

// WriteRecords for callers outside this file: running out of memory ends the
// conversion with a message instead of an exception.
WriteOutcome WriteLibrary(ByteSource& rlb, RecordType type, std::ostream& out) {
  try {
    return WriteRecords(rlb, type, out);
  } catch (const std::bad_alloc&) {
    return {false, {NoMemoryMessage()}};
  }
}

std::string IntermediateDamaged() { return platform::gbk("中间文件tmp.lib已损坏！"); }

}  // namespace

LibraryBytes BuildPcLibrary(std::string_view rlb, RecordType type) {
  MemorySource source(rlb);
  std::ostringstream out;
  WriteOutcome outcome = WriteLibrary(source, type, out);
  LibraryBytes result;
  result.ok = outcome.ok;
  result.messages = std::move(outcome.messages);
  if (outcome.ok) result.bytes = std::move(out).str();
  return result;
}

bool Rewrite9188(ByteSource& library, std::ostream& out, std::string& message) {
  message = IntermediateDamaged();
  const uint64_t size = library.size();
  char head[4];
  if (!library.Read(0, 4, head)) return false;
  const uint64_t n = ReadLe32(std::string_view(head, 4), 0);
  if (4 + 4 * n > size) return false;
  std::string table(4 + 4 * n, '\0');
  if (!library.Read(0, table.size(), table.data())) return false;
  std::string swapped = table;
  StoreBe32(swapped.data(), static_cast<uint32_t>(n));
  for (uint64_t i = 0; i < n; ++i) StoreBe32(swapped.data() + 4 + 4 * i, ReadLe32(table, 4 + 4 * i));
  out.write(swapped.data(), static_cast<std::streamsize>(swapped.size()));

  // Records in table order; they follow each other and never overlap. Bytes
  // between or after them are copied as they are.
  uint64_t copied_to = table.size();
  std::string buffer;
  auto copy_up_to = [&](uint64_t end) {
    buffer.resize(end - copied_to);
    if (!library.Read(copied_to, buffer.size(), buffer.data())) return false;
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    copied_to = end;
    return true;
  };
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t offset = ReadLe32(table, 4 + 4 * i);
    if (offset == 0) continue;
    char length_bytes[4];
    if (offset < copied_to || !library.Read(offset, 4, length_bytes)) return false;
    const uint64_t length = ReadLe32(std::string_view(length_bytes, 4), 0);
    if (length < kRecordHeaderSize || offset + 4 + length > size) return false;
    if (!copy_up_to(offset)) return false;
    buffer.resize(4 + length);
    if (!library.Read(offset, buffer.size(), buffer.data())) return false;
    char* record = buffer.data() + 4;
    StoreBe32(buffer.data(), static_cast<uint32_t>(length));
    SwapPair(record);      // tile width
    SwapPair(record + 2);  // tile height
    SwapPair(record + 6);  // tile count
    for (uint64_t k = kRecordHeaderSize; k < length; ++k) record[k] = static_cast<char>(~record[k]);
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    copied_to = offset + 4 + length;
  }
  if (!copy_up_to(size)) return false;
  message.clear();
  return true;
}

RewriteResult Rewrite9188(std::string_view library) {
  MemorySource source(library);
  std::ostringstream out;
  RewriteResult result;
  result.ok = Rewrite9188(source, out, result.message);
  if (result.ok) result.bytes = std::move(out).str();
  return result;
}

ConvertResult WritePcLibrary(const fs::path& output_path, const fs::path& rlb_path, RecordType type) {
  ConvertResult result;
  std::ofstream output(output_path, std::ios::binary | std::ios::trunc);
  if (!output) {
    result.messages.push_back(CannotCreateMessage());
    return result;
  }
  FileSource rlb;
  if (!rlb.Open(rlb_path)) {
    result.messages.push_back(platform::gbk("打开PC资源库文件失败！"));
    return result;
  }
  WriteOutcome outcome = WriteLibrary(rlb, type, output);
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

ConvertResult ConvertTo9288(const fs::path& output_path, const fs::path& rlb_path) {
  ConvertResult result = WritePcLibrary(output_path, rlb_path, RecordType::kGrey2);
  if (result.done) result.messages.push_back(SuccessMessage());
  return result;
}

ConvertResult ConvertTo9388(const fs::path& output_path, const fs::path& rlb_path) {
  ConvertResult result = WritePcLibrary(output_path, rlb_path, RecordType::kColour16);
  if (result.done) result.messages.push_back(SuccessMessage());
  return result;
}

ConvertResult ConvertTo9188(const fs::path& output_path, const fs::path& rlb_path) {
  auto temp = platform::temp_folder();
  if (!temp) return {false, {platform::gbk("无法使用临时文件夹！")}};
  const fs::path intermediate = *temp / "tmp.lib";
  ConvertResult result = WritePcLibrary(intermediate, rlb_path, RecordType::kGrey2);
  if (!result.done) return result;
  result.done = false;
  FileSource library;
  if (!library.Open(intermediate)) {
    result.messages.push_back(platform::gbk("打开中间文件tmp.lib失败！"));
    return result;
  }
  std::string damaged;
  bool created = false;
  const bool written = WriteFileAside(output_path, [&](std::ostream& out) {
    created = true;
    try {
      return Rewrite9188(library, out, damaged);
    } catch (const std::bad_alloc&) {
      damaged = NoMemoryMessage();
      return false;
    }
  });
  if (!written) {
    result.messages.push_back(created && !damaged.empty() ? damaged : CannotCreateMessage());
    return result;
  }
  result.done = true;
  result.messages.push_back(SuccessMessage());
  return result;
}

}  // namespace zadkit::imagelib

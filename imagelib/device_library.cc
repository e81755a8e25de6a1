#include "imagelib/device_library.h"

#include <cstdio>
#include <fstream>
#include <new>

#include "imagelib/file_io.h"
#include "imagelib/picture.h"
#include "imagelib/resource_library.h"
#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::imagelib {
namespace fs = std::filesystem;
namespace {

uint32_t ReadU32(std::string_view bytes, uint64_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<uint64_t>(i)]);
  return value;
}

void StoreLe32(char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
void StoreBe32(char* at, uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * (3 - i))) & 0xFF);
}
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

LibraryBytes BuildRecords(const RlbContents& contents, RecordType type) {
  LibraryBytes result;
  const size_t n = contents.records.size();
  std::vector<uint32_t> offsets(n, 0);
  std::vector<uint8_t> work(kWorkBufferSize);
  std::string& out = result.bytes;
  out.assign(4 + 4 * n, '\0');
  std::string refusals;
  for (size_t i = 0; i < n; ++i) {
    const RlbRecord& record = contents.records[i];
    if (!record.data.starts_with("BM")) continue;
    auto picture = DecodeBmp(record.data);
    if (!picture) {
      result.messages.push_back(platform::gbk("创建HBITMAP对象失败!"));
      break;
    }
    EncodeResult encoded = EncodeImage(*picture, work, record.splitHeight, record.splitWidth, type);
    if (encoded.length > 0 && out.size() > UINT32_MAX) {
      encoded = {0, platform::gbk("目标库超过4GB")};
    }
    if (!encoded.refusal.empty()) {
      refusals += (refusals.empty() ? "" : "\n") + RefusalLine(i, record, encoded.refusal);
      continue;
    }
    offsets[i] = static_cast<uint32_t>(out.size());
    char length[4];
    StoreLe32(length, encoded.length);
    out.append(length, 4);
    out.append(reinterpret_cast<const char*>(work.data()), encoded.length);
  }
  StoreLe32(out.data(), static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) StoreLe32(out.data() + 4 + 4 * i, offsets[i]);
  if (!refusals.empty()) result.messages.insert(result.messages.begin(), refusals);
  result.ok = true;
  return result;
}

std::string IntermediateDamaged() { return platform::gbk("中间文件tmp.lib已损坏！"); }

}  // namespace

LibraryBytes BuildPcLibrary(std::string_view rlb, RecordType type) {
  RlbContents contents = ParseLibrary(rlb);
  if (!contents.ok) {
    LibraryBytes refused;
    refused.messages.push_back(contents.message);
    return refused;
  }
  try {
    return BuildRecords(contents, type);
  } catch (const std::bad_alloc&) {
    LibraryBytes refused;
    refused.messages.push_back(NoMemoryMessage());
    return refused;
  }
}

RewriteResult Rewrite9188(std::string_view library) {
  RewriteResult result;
  const uint64_t size = library.size();
  if (size < 4) {
    result.message = IntermediateDamaged();
    return result;
  }
  const uint64_t n = ReadU32(library, 0);
  if (4 + 4 * n > size) {
    result.message = IntermediateDamaged();
    return result;
  }
  std::string& out = result.bytes;
  out.assign(library);
  StoreBe32(out.data(), static_cast<uint32_t>(n));
  uint64_t free_from = 4 + 4 * n;  // records follow each other and never overlap
  for (uint64_t i = 0; i < n; ++i) {
    const uint32_t offset = ReadU32(library, 4 + 4 * i);
    StoreBe32(out.data() + 4 + 4 * i, offset);
    if (offset == 0) continue;
    const uint64_t length = offset >= free_from && offset + 4 <= size ? ReadU32(library, offset) : 0;
    if (offset < free_from || offset + 4 + length > size || length < kRecordHeaderSize) {
      result.bytes.clear();
      result.message = IntermediateDamaged();
      return result;
    }
    char* record = out.data() + offset + 4;
    StoreBe32(record - 4, static_cast<uint32_t>(length));
    SwapPair(record);      // tile width
    SwapPair(record + 2);  // tile height
    SwapPair(record + 6);  // tile count
    for (uint64_t k = kRecordHeaderSize; k < length; ++k) record[k] = static_cast<char>(~record[k]);
    free_from = offset + 4 + length;
  }
  result.ok = true;
  return result;
}

ConvertResult WritePcLibrary(const fs::path& output_path, const fs::path& rlb_path, RecordType type) {
  ConvertResult result;
  std::ofstream output(output_path, std::ios::binary | std::ios::trunc);
  if (!output) {
    result.messages.push_back(CannotCreateMessage());
    return result;
  }
  FileBytes rlb = rlb_path.empty() ? FileBytes{} : ReadWholeFile(rlb_path);
  if (rlb.status != ReadStatus::kOk) {
    result.messages.push_back(rlb.status == ReadStatus::kNoMemory ? NoMemoryMessage()
                                                                  : platform::gbk("打开PC资源库文件失败！"));
    return result;
  }
  LibraryBytes library = BuildPcLibrary(rlb.bytes, type);
  result.messages = std::move(library.messages);
  if (!library.ok) return result;
  output.write(library.bytes.data(), static_cast<std::streamsize>(library.bytes.size()));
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
  FileBytes library = ReadWholeFile(intermediate);
  if (library.status != ReadStatus::kOk) {
    result.messages.push_back(library.status == ReadStatus::kNoMemory ? NoMemoryMessage()
                                                                      : platform::gbk("打开中间文件tmp.lib失败！"));
    return result;
  }
  RewriteResult rewritten;
  try {
    rewritten = Rewrite9188(library.bytes);
  } catch (const std::bad_alloc&) {
    rewritten.message = NoMemoryMessage();
  }
  if (!rewritten.ok) {
    result.messages.push_back(rewritten.message);
    return result;
  }
  if (!WriteFileAside(output_path, rewritten.bytes)) {
    result.messages.push_back(CannotCreateMessage());
    return result;
  }
  result.done = true;
  result.messages.push_back(SuccessMessage());
  return result;
}

}  // namespace zadkit::imagelib

#include "imagelib/resource_library.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <utility>

#include "imagelib/byte_order.h"
#include "imagelib/file_io.h"
#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::imagelib {
namespace fs = std::filesystem;
namespace {

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string NoSpaceMessage() { return platform::gbk("空间不足!"); }

std::string NumberedMessage(const char* utf8_format, long long number) {
  const std::string format = platform::gbk(utf8_format);
  char text[160];
  std::snprintf(text, sizeof text, format.c_str(), number);
  return text;
}

// The name an added file takes in the library; nullopt when GBK cannot hold it.
std::optional<std::string> EntryNameOf(const fs::path& path) {
  auto gbk = platform::path_to_gbk(path.filename());
  if (!gbk) return std::nullopt;
  return FitEntryName(*gbk);
}

struct PictureFile {
  bool ok = false;
  std::string name;
  std::string data;
  std::string message;  // empty when the file could not be opened: nothing is reported
};

PictureFile ReadPictureFile(const fs::path& path) {
  PictureFile file;
  std::error_code ec;
  if (const uintmax_t size = fs::file_size(path, ec); !ec && size > UINT32_MAX) {
    file.message = platform::gbk("文件超过4GB，无法放入资源库!");
    return file;
  }
  FileBytes bytes = ReadWholeFile(path);
  if (bytes.status == ReadStatus::kNoMemory) {
    file.message = NoSpaceMessage();
    return file;
  }
  if (bytes.status != ReadStatus::kOk) return file;
  auto name = EntryNameOf(path);
  if (!name) {
    file.message = platform::gbk("文件名含有GBK无法表示的字符!");
    return file;
  }
  file.ok = true;
  file.name = std::move(*name);
  file.data = std::move(bytes.bytes);
  return file;
}

// The file name part of an entry name: an exported file lands beside the
// library whatever folder parts a name read from a .rlb file carries.
std::string BareName(std::string_view name) {
  const size_t cut = name.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? name : name.substr(cut + 1));
}

}  // namespace

RlbContents ParseLibrary(ByteSource& source) {
  RlbContents contents;
  const std::string count_mismatch = platform::gbk("资源库文件已损坏：条目数与文件长度不符!");
  const uint64_t file_size = source.size();
  char count_bytes[4];
  if (!source.Read(0, 4, count_bytes)) {
    contents.message = count_mismatch;
    return contents;
  }
  const auto count = static_cast<int32_t>(ReadLe32(std::string_view(count_bytes, 4), 0));
  if (count > kMaxEntries) {
    contents.message = NumberedMessage("资源库文件的条目超过%lld个，无法打开!", kMaxEntries);
    return contents;
  }
  const uint64_t n = static_cast<uint64_t>(count);
  std::string head(4 + 36 * (count < 0 ? 0 : n), '\0');
  if (count < 0 || head.size() > file_size || !source.Read(0, head.size(), head.data())) {
    contents.message = count_mismatch;
    return contents;
  }
  contents.records.resize(n);
  for (uint64_t i = 0; i < n; ++i) {
    RlbRecord& record = contents.records[i];
    const uint64_t directory = 4 + 4 * n + kDirectoryRecordSize * i;
    std::string_view stored = std::string_view(head).substr(directory, kStoredNameBytes);
    record.name = std::string(stored.substr(0, stored.find('\0')));
    record.splitHeight = static_cast<int32_t>(ReadLe32(head, directory + 24));
    record.splitWidth = static_cast<int32_t>(ReadLe32(head, directory + 28));
    const uint64_t offset = ReadLe32(head, 4 + 4 * i);
    char size_bytes[4];
    const bool sized = source.Read(offset, 4, size_bytes);
    const uint64_t size = sized ? ReadLe32(std::string_view(size_bytes, 4), 0) : 0;
    if (!sized || offset + 4 + size > file_size) {
      contents.records.clear();
      contents.message =
          NumberedMessage("资源库文件已损坏：第%lld项的数据超出文件末尾!", static_cast<long long>(i + 1));
      return contents;
    }
    record.dataOffset = offset + 4;
    record.size = static_cast<uint32_t>(size);
  }
  contents.ok = true;
  return contents;
}

std::optional<std::string> SerializeLibrary(std::span<const ResourceEntry> entries) {
  const uint64_t n = entries.size();
  uint64_t total = 4 + 36 * n;
  for (const ResourceEntry& entry : entries) total += 4 + entry.data.size();
  if (n > static_cast<uint64_t>(INT32_MAX)) return std::nullopt;
  std::string out;
  out.reserve(total);
  PutU32(out, static_cast<uint32_t>(n));
  uint64_t offset = 4 + 36 * n;
  for (const ResourceEntry& entry : entries) {
    if (offset > UINT32_MAX) return std::nullopt;
    PutU32(out, static_cast<uint32_t>(offset));
    offset += 4 + entry.data.size();
  }
  for (const ResourceEntry& entry : entries) {
    std::string name = entry.name.substr(0, kStoredNameBytes);
    name.resize(kStoredNameBytes, '\0');
    out += name;
    PutU32(out, static_cast<uint32_t>(entry.splitHeight));
    PutU32(out, static_cast<uint32_t>(entry.splitWidth));
  }
  for (const ResourceEntry& entry : entries) {
    PutU32(out, entry.size());
    out += entry.data;
  }
  return out;
}

std::string FitEntryName(std::string_view gbk_name) {
  size_t end = 0;
  while (end < gbk_name.size()) {
    const auto lead = static_cast<uint8_t>(gbk_name[end]);
    const size_t length = lead >= 0x81 && lead <= 0xFE && end + 1 < gbk_name.size() ? 2 : 1;
    if (end + length > kMaxNameBytes) break;
    end += length;
  }
  return std::string(gbk_name.substr(0, end));
}

Allocation ResourceLibrary::AllocateEntry() {
  if (count_ >= kMaxEntries) {
    return {-1, NumberedMessage("资源库最多容纳%lld个条目，无法再添加!", kMaxEntries)};
  }
  const int index = count_;
  ++count_;
  if (count_ < capacity()) return {index, {}};
  try {
    slots_.resize(slots_.size() + kTableGrowth);
  } catch (const std::bad_alloc&) {
    count_ = index;
    return {-1, NoSpaceMessage()};
  }
  return {index, {}};
}

void ResourceLibrary::ClearLibrary() {
  slots_ = {};
  count_ = 0;
}

void ResourceLibrary::BuildEntryBitmap(int index) {
  if (!valid(index)) return;
  ResourceEntry& entry = slot(index);
  if (!entry.data.starts_with("BM")) return;
  entry.hasPicture = DecodeBmp(entry.data).has_value();
}

LibraryResult ResourceLibrary::OpenLibrary(const fs::path& path) {
  FileSource file;
  if (!file.Open(path)) return {};
  return OpenLibrarySource(file, path);
}

LibraryResult ResourceLibrary::OpenLibraryBytes(std::string_view bytes, const fs::path& path) {
  MemorySource memory(bytes);
  return OpenLibrarySource(memory, path);
}

LibraryResult ResourceLibrary::OpenLibrarySource(ByteSource& source, const fs::path& path) {
  RlbContents contents;
  try {
    contents = ParseLibrary(source);
  } catch (const std::bad_alloc&) {
    return {false, -1, NoSpaceMessage()};
  }
  if (!contents.ok) return {false, -1, std::move(contents.message)};
  ResourceLibrary loaded;
  LibraryResult result{true, -1, {}};
  for (const RlbRecord& record : contents.records) {
    Allocation allocation = loaded.AllocateEntry();
    if (allocation.index < 0) {
      result.message = std::move(allocation.message);
      break;
    }
    ResourceEntry& entry = loaded.slot(allocation.index);
    try {
      entry.data.resize(record.size);
    } catch (const std::bad_alloc&) {
      entry = {};
      --loaded.count_;
      result.message = NoSpaceMessage();
      break;
    }
    if (!source.Read(record.dataOffset, record.size, entry.data.data())) {
      return {false, -1, platform::gbk("读取资源库文件失败!")};
    }
    entry.name = record.name;
    entry.splitHeight = record.splitHeight;
    entry.splitWidth = record.splitWidth;
    loaded.BuildEntryBitmap(allocation.index);
  }
  slots_ = std::move(loaded.slots_);
  count_ = loaded.count_;
  libraryPath_ = path;
  result.select = count_ > 0 ? 0 : -1;
  return result;
}

LibraryResult ResourceLibrary::SaveLibrary() {
  if (libraryPath_.empty()) return {false, -1, {}, true};
  std::optional<std::string> bytes;
  try {
    bytes = SerializeLibrary(entries());
  } catch (const std::bad_alloc&) {
    return {false, -1, NoSpaceMessage()};
  }
  if (!bytes) return {false, -1, platform::gbk("资源库超过4GB，无法保存!")};
  if (!WriteFileAside(libraryPath_, *bytes)) return {false, -1, platform::gbk("保存资源库文件失败!")};
  return {true, -1, {}};
}

LibraryResult ResourceLibrary::SaveLibraryAs(const fs::path& path) {
  libraryPath_ = path;
  return SaveLibrary();
}

LibraryResult ResourceLibrary::AddPictureFile(const fs::path& path) {
  PictureFile file = ReadPictureFile(path);
  if (!file.ok) return {false, -1, std::move(file.message)};
  Allocation allocation = AllocateEntry();
  if (allocation.index < 0) return {false, -1, std::move(allocation.message)};
  ResourceEntry& entry = slot(allocation.index);
  entry.name = std::move(file.name);
  entry.data = std::move(file.data);
  BuildEntryBitmap(allocation.index);
  return {true, allocation.index, {}};
}

LibraryResult ResourceLibrary::ReplaceEntry(int index, const fs::path& path) {
  if (!valid(index)) return {};
  PictureFile file = ReadPictureFile(path);
  if (!file.ok) return {false, index, std::move(file.message)};
  ResourceEntry& entry = slot(index);
  entry = ResourceEntry{};
  entry.name = std::move(file.name);
  entry.data = std::move(file.data);
  BuildEntryBitmap(index);
  return {true, index, {}};
}

LibraryResult ResourceLibrary::DeleteEntry(int index) {
  if (!valid(index)) return {};
  const int last = count_ - 1;
  if (index != last) slot(index) = std::move(slot(last));
  slot(last) = ResourceEntry{};
  --count_;
  return {true, count_ == 0 ? -1 : std::min(index, count_ - 1), {}};
}

LibraryResult ResourceLibrary::ExportEntry(int index) const {
  if (!valid(index)) return {};
  const ResourceEntry& entry = this->entry(index);
  const fs::path output = libraryPath_.parent_path() / platform::path_from_gbk(BareName(entry.name));
  const std::string shown = platform::path_for_message(output);
  const std::string bare = BareName(entry.name);
  const bool named = !bare.empty() && bare != "." && bare != "..";
  if (!named || !WriteWholeFile(output, entry.data)) {
    return {false, index, platform::gbk("文件 ") + shown + platform::gbk("\n创建失败!")};
  }
  return {true, index, platform::gbk("文件 ") + shown + platform::gbk("\n导出成功!")};
}

std::string ResourceLibrary::ListLine(int index) const {
  if (!valid(index)) return {};
  char number[16];
  std::snprintf(number, sizeof number, "%04d ", index + 1);
  return number + entry(index).name;
}

std::string ResourceLibrary::SplitText(int index) const {
  if (!valid(index)) return SplitTextAtStart();
  const std::string format = platform::gbk("分割：%d * %d");
  char text[64];
  std::snprintf(text, sizeof text, format.c_str(), entry(index).splitHeight, entry(index).splitWidth);
  return text;
}

std::optional<Picture> ResourceLibrary::PreviewPicture(int index, int view_mode) const {
  if (!valid(index) || !entry(index).hasPicture) return std::nullopt;
  auto picture = DecodeBmp(entry(index).data);
  if (!picture) return std::nullopt;
  return PreviewOf(*picture, view_mode);
}

std::string SplitTextAtStart() { return platform::gbk("分割："); }

}  // namespace zadkit::imagelib

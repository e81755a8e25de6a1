/*
 * Reads files whole into memory and replaces them atomically by writing a freshly created sibling
 * file and renaming it over the target; every failure yields a GBK message naming the path.
 */
#include "gamefile/file_io.h"

#include <cstdio>
#include <memory>
#include <random>
#include <system_error>

#include "gamefile/message_text.h"
#include "platform/codec.h"
#include "platform/paths.h"

namespace zadkit::gamefile {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens a new file beside `target` that no other file had this name before
// ("x": fails when it exists), so that a planted file is never written through.
FileHandle create_aside(const std::filesystem::path& target, std::filesystem::path* aside) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::filesystem::path candidate = target;
    candidate += ".part" + std::to_string(random() % 1000000u);
    // The x flag makes fopen fail if the candidate already exists, so each try either gets a new
    // file or moves on to another random suffix.
    FileHandle file(std::fopen(candidate.c_str(), "wbx"));
    if (file) {
      *aside = candidate;
      return file;
    }
  }
  return nullptr;
}

}  // namespace

std::string path_for_message(const std::filesystem::path& path) {
  if (auto text = platform::path_to_gbk(path)) return *text;
  return path.string();
}

bool read_whole_file(const std::filesystem::path& path, std::string* bytes, std::string* error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = gbk_text("无法打开文件: ") + path_for_message(path);
    return false;
  }
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    *error = gbk_text("无法打开文件: ") + path_for_message(path);
    return false;
  }
  std::string content;
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.append(buffer, got);
  if (std::ferror(file.get())) {
    *error = gbk_text("无法读取文件: ") + path_for_message(path);
    return false;
  }
  *bytes = std::move(content);
  return true;
}

bool write_file_atomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  const std::string failure = gbk_text("无法写入文件: ") + path_for_message(path);
  std::filesystem::path aside;
  FileHandle file = create_aside(path, &aside);
  if (!file) {
    *error = failure;
    return false;
  }
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  // written comes last in each && so fflush and fclose always run, even after a short write.
  written = std::fflush(file.get()) == 0 && written;
  // release hands the FILE to fclose here so the handle's deleter does not close it a second time.
  written = std::fclose(file.release()) == 0 && written;
  std::error_code ec;
  if (written) std::filesystem::rename(aside, path, ec);
  if (!written || ec) {
    std::filesystem::remove(aside, ec);
    *error = failure;
    return false;
  }
  return true;
}

}  // namespace zadkit::gamefile

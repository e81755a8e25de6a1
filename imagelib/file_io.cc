/*
 * Reads a whole file into memory and writes files either directly or aside through
 * platform::AtomicFile, where the target is replaced only by a successful commit.
 */
#include "imagelib/file_io.h"

#include "platform/atomic_file.h"

#include <fstream>
#include <new>

namespace zadkit::imagelib {
namespace fs = std::filesystem;

FileBytes ReadWholeFile(const fs::path& path) {
  FileBytes result;
  std::error_code ec;
  // A folder is refused before it is opened, leaving status as FileBytes starts it.
  if (fs::is_directory(path, ec)) return result;
  std::ifstream in(path, std::ios::binary);
  if (!in) return result;
  in.seekg(0, std::ios::end);
  // The size comes from seeking to the end; a failed tellg gives -1, which the next check catches.
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || !in) return result;
  // A size too large to allocate is reported as kNoMemory instead of throwing.
  try {
    result.bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    result.status = ReadStatus::kNoMemory;
    return result;
  } catch (const std::length_error&) {
    result.status = ReadStatus::kNoMemory;
    return result;
  }
  in.read(result.bytes.data(), size);
  // A short read returns no bytes, and the status is not kOk.
  if (in.gcount() != size) {
    result.bytes.clear();
    return result;
  }
  result.status = ReadStatus::kOk;
  return result;
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream first, so a failed flush also shows in fail().
  out.close();
  return !out.fail();
}

bool WriteFileAside(const fs::path& target, std::string_view bytes) {
  // Wraps the bytes in a writer callback and takes the aside path below.
  return WriteFileAside(target, [&](std::ostream& out) {
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return true;
  });
}

bool WriteFileAside(const fs::path& target, const std::function<bool(std::ostream&)>& write) {
  platform::AtomicFile file;
  if (!file.open(target)) return false;
  if (!write(file.stream()) || !file.stream().good()) return false;  // the file is removed
  // The file reaches target only through commit, after both the writer and the stream have
  // succeeded.
  return file.commit();
}

}  // namespace zadkit::imagelib

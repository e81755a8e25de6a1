/*
 * Converts an .rlb picture library into device image libraries. write_records parses the .rlb
 * directory, decodes each BMP entry, encodes it into a shared work buffer and streams
 * length-prefixed records behind a zeroed offset table, then seeks back to fill the table.
 * write_pc_library wraps this in an atomic output file. The 9188 conversion first writes a grey
 * type-2 library into a private temporary folder, and rewrite_9188 turns it into big-endian form
 * with inverted record data. Problems with single entries are listed in the result and leave their
 * offset 0; failures of the whole run end with an outcome.
 */
#include "imagelib/device_library.h"

#include <new>
#include <sstream>

#include "imagelib/byte_source.h"
#include "imagelib/picture.h"
#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/run_folder.h"

namespace zadkit::imagelib {
namespace fs = std::filesystem;
namespace {

// Reverses a 2-byte field, turning little-endian into big-endian.
void swap_pair(char* at) { std::swap(at[0], at[1]); }

using Outcome = ConvertResult::Outcome;
using Kind = EntryProblem::Kind;

ConvertResult failed(Outcome outcome, std::string error = {}) {
  ConvertResult result;
  result.outcome = outcome;
  result.error = std::move(error);
  return result;
}

// Maps the encode failures that have an entry problem of their own; kTooLargeForBuffer, and
// kEncoded, which the only caller never passes, fall through to kTooLargeForBuffer.
Kind problem_of(EncodeResult::Outcome outcome) {
  switch (outcome) {
    case EncodeResult::Outcome::kNegativeTileSize:
      return Kind::kNegativeTileSize;
    case EncodeResult::Outcome::kTooLargeFor16Bits:
      return Kind::kTooLargeFor16Bits;
    case EncodeResult::Outcome::kTooLargeForBuffer:
    case EncodeResult::Outcome::kEncoded:
      break;
  }
  return Kind::kTooLargeForBuffer;
}

// Writes the device image library for the .rlb `rlb` into `out`: a table of
// zeros first, the records behind it, then the table again with the offsets.
ConvertResult write_records(ByteSource& rlb, RecordType type, std::ostream& out) {
  ConvertResult result;
  RlbDirectory directory = parse_library(rlb);
  if (!directory.ok()) {
    result.outcome = Outcome::kLibraryDamaged;
    result.damage = directory.outcome;
    result.damaged_entry = directory.entry;
    return result;
  }
  const size_t n = directory.records.size();
  result.entries = n;
  std::vector<uint32_t> offsets;
  std::vector<uint8_t> work;
  try {
    // Both sizes depend on the input, so a failed allocation is reported as an outcome rather than
    // thrown.
    offsets.assign(n, 0);
    work.resize(kWorkBufferSize);
  } catch (const std::bad_alloc&) {
    return failed(Outcome::kNoMemory);
  }
  // 4 bytes of count and 4 per entry, zeros until the offsets are known; for 3 entries the first
  // record starts at 16.
  const std::string table_space(4 + 4 * n, '\0');
  out.write(table_space.data(), static_cast<std::streamsize>(table_space.size()));
  uint64_t position = table_space.size();
  std::string data;  // one entry's BMP file, reused
  // Each problem keeps the entry's index and name; whether the loop goes on depends on the kind.
  auto note = [&](Kind kind, size_t i) { result.problems.push_back({kind, i, directory.records[i].name}); };
  // Entries that point at the same block with the same tile size as the
  // entry before them get the same record, which is in the work buffer still.
  const RlbRecord* encoded_from = nullptr;
  EncodeResult encoded;
  for (size_t i = 0; i < n; ++i) {
    const RlbRecord& record = directory.records[i];
    // All four of offset, size and both split sizes must match; a match reuses encoded and the
    // work buffer without reading the block again.
    const bool same_as_before = encoded_from && encoded_from->data_offset == record.data_offset &&
                                encoded_from->size == record.size &&
                                encoded_from->split_height == record.split_height &&
                                encoded_from->split_width == record.split_width;
    if (!same_as_before) {
      encoded_from = nullptr;
      try {
        data.resize(record.size);
      } catch (const std::bad_alloc&) {
        note(Kind::kNoMemory, i);
        // Memory, read and decode failures stop the loop; the entries after it keep offset 0 and
        // are not written.
        break;
      }
      if (!rlb.read(record.data_offset, record.size, data.data())) {
        note(Kind::kCannotRead, i);
        break;
      }
      // Not a BMP: skipped without a problem and its offset left 0; encoded_from stays null, so
      // the next entry is read afresh.
      if (!data.starts_with("BM")) continue;
      auto picture = decode_bmp(data);
      if (!picture) {
        note(Kind::kNoPicture, i);
        break;
      }
      encoded = encode_image(*picture, work, record.split_height, record.split_width, type);
      encoded_from = &record;
    }
    // A shared block that failed to encode is noted again for each entry that repeats it.
    if (encoded.outcome != EncodeResult::Outcome::kEncoded) {
      note(problem_of(encoded.outcome), i);
      continue;
    }
    // Offsets are 32 bits: once the output has passed 4 GB, every later entry is noted and left
    // out, and nothing more is written.
    if (position > UINT32_MAX) {
      note(Kind::kPast4GB, i);
      continue;
    }
    offsets[i] = static_cast<uint32_t>(position);
    char length[4];
    platform::store_le32(length, encoded.length);
    out.write(length, 4);
    out.write(reinterpret_cast<const char*>(work.data()), encoded.length);
    // Each record is its 4-byte little-endian length followed by the encoded bytes.
    position += 4 + uint64_t{encoded.length};
  }
  std::string table(4 + 4 * n, '\0');
  platform::store_le32(table.data(), static_cast<uint32_t>(n));
  for (size_t i = 0; i < n; ++i) platform::store_le32(table.data() + 4 + 4 * i, offsets[i]);
  // Written last, over the zeros reserved at the start, so the stream must be seekable.
  out.seekp(0);
  out.write(table.data(), static_cast<std::streamsize>(table.size()));
  return result;
}

// write_records for callers outside this file: running out of memory ends the
// conversion with its outcome instead of an exception.
ConvertResult write_library(ByteSource& rlb, RecordType type, std::ostream& out) {
  try {
    return write_records(rlb, type, out);
  } catch (const std::bad_alloc&) {
    return failed(Outcome::kNoMemory);
  }
}

// Steps 4 on of the 9188 conversion: the intermediate type-2 library
// rewritten into the output.
ConvertResult rewrite_intermediate(const fs::path& intermediate, const fs::path& output_path) {
  FileSource library;
  // The intermediate is read back from disk; opening it, creating the output, the rewrite and the
  // commit each fail with their own outcome.
  if (!library.open(intermediate)) return failed(Outcome::kCannotOpenIntermediate);
  platform::AtomicFile output;
  if (!output.open(output_path, platform::TargetName::kNamedByUser)) {
    return failed(Outcome::kCannotCreateOutput, output.error());
  }
  try {
    // A false return means the intermediate's table or records do not hold together.
    if (!rewrite_9188(library, output.stream())) return failed(Outcome::kIntermediateDamaged);
  } catch (const std::bad_alloc&) {
    return failed(Outcome::kNoMemory);
  }
  if (!output.commit()) return failed(Outcome::kCannotWriteOutput, output.error());
  return {};
}

}  // namespace

LibraryBytes build_pc_library(std::string_view rlb, RecordType type) {
  MemorySource source(rlb);
  std::ostringstream out;
  LibraryBytes result;
  result.result = write_library(source, type, out);
  // The bytes are taken only from a finished conversion; otherwise they are left unset.
  if (result.result.done()) result.bytes = std::move(out).str();
  return result;
}

bool rewrite_9188(ByteSource& library, std::ostream& out) {
  const uint64_t size = library.size();
  char head[4];
  if (!library.read(0, 4, head)) return false;
  const uint64_t n = platform::read_le32(std::string_view(head, 4), 0);
  // n comes from 32 bits but is held in 64, so 4 + 4n cannot overflow; n = 3 needs at least 16
  // bytes.
  if (4 + 4 * n > size) return false;
  std::string table(4 + 4 * n, '\0');
  if (!library.read(0, table.size(), table.data())) return false;
  std::string swapped = table;
  platform::store_be32(swapped.data(), static_cast<uint32_t>(n));
  // Count and offsets become big-endian; the offsets stay valid because every record keeps its
  // place in the output.
  for (uint64_t i = 0; i < n; ++i) platform::store_be32(swapped.data() + 4 + 4 * i, platform::read_le32(table, 4 + 4 * i));
  out.write(swapped.data(), static_cast<std::streamsize>(swapped.size()));

  // Records in table order; they follow each other and never overlap. Bytes
  // between or after them are copied as they are.
  uint64_t copied_to = table.size();
  std::string buffer;
  // Copies the unread bytes from copied_to up to end unchanged; end never lies below copied_to
  // because of the check at each record.
  auto copy_up_to = [&](uint64_t end) {
    buffer.resize(end - copied_to);
    if (!library.read(copied_to, buffer.size(), buffer.data())) return false;
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    copied_to = end;
    return true;
  };
  for (uint64_t i = 0; i < n; ++i) {
    const uint64_t offset = platform::read_le32(table, 4 + 4 * i);
    // Offset 0 marks an entry that was left out and has no record.
    if (offset == 0) continue;
    char length_bytes[4];
    // Records must come in table order without overlapping; one that starts before the bytes
    // already copied fails the rewrite.
    if (offset < copied_to || !library.read(offset, 4, length_bytes)) return false;
    const uint64_t length = platform::read_le32(std::string_view(length_bytes, 4), 0);
    // The length must cover at least the record header, and the record must end inside the file.
    if (length < kRecordHeaderSize || offset + 4 + length > size) return false;
    if (!copy_up_to(offset)) return false;
    buffer.resize(4 + length);
    if (!library.read(offset, buffer.size(), buffer.data())) return false;
    char* record = buffer.data() + 4;
    // The length prefix and three 16-bit header fields become big-endian; bytes 4 and 5 of the
    // header are left as they are.
    platform::store_be32(buffer.data(), static_cast<uint32_t>(length));
    swap_pair(record);      // tile width
    swap_pair(record + 2);  // tile height
    swap_pair(record + 6);  // tile count
    // Every data byte after the header is inverted bit by bit.
    for (uint64_t k = kRecordHeaderSize; k < length; ++k) record[k] = static_cast<char>(~record[k]);
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    copied_to = offset + 4 + length;
  }
  // Bytes after the last record, up to the end of the file, are copied too.
  return copy_up_to(size);
}

std::optional<std::string> rewrite_9188(std::string_view library) {
  MemorySource source(library);
  std::ostringstream out;
  if (!rewrite_9188(source, out)) return std::nullopt;
  return std::move(out).str();
}

ConvertResult write_pc_library(const fs::path& output_path, const fs::path& rlb_path, RecordType type,
                               platform::TargetName name) {
  // Checked before the output is opened, so nothing is created when the output names the .rlb file
  // itself.
  if (platform::same_file(output_path, rlb_path)) return failed(Outcome::kOutputIsLibrary);
  std::error_code ec;
  // Taken before the output is opened, to know afterwards whether a failed run must leave an empty
  // file.
  const bool existed = fs::exists(output_path, ec);
  platform::AtomicFile output;
  if (!output.open(output_path, name)) return failed(Outcome::kCannotCreateOutput, output.error());
  FileSource rlb;
  ConvertResult result =
      rlb.open(rlb_path) ? write_library(rlb, type, output.stream()) : failed(Outcome::kCannotOpenLibrary);
  if (!result.done()) {
    // The output was created before the .rlb file was read: an empty one is
    // left where there was none, and a file that was there stays as it was.
    output.discard();
    std::string ignored;
    if (!existed) platform::write_file_atomically(output_path, "", name, &ignored);
    return result;
  }
  // Only a finished conversion is committed to the target path, and a failed commit has its own
  // outcome.
  if (!output.commit()) return failed(Outcome::kCannotWriteOutput, output.error());
  return result;
}

ConvertResult convert_to_9288(const fs::path& output_path, const fs::path& rlb_path) {
  // 9288 and 9388 differ only in the record type handed to the encoder.
  return write_pc_library(output_path, rlb_path, RecordType::kGrey2, platform::TargetName::kNamedByUser);
}

ConvertResult convert_to_9388(const fs::path& output_path, const fs::path& rlb_path) {
  return write_pc_library(output_path, rlb_path, RecordType::kColour16, platform::TargetName::kNamedByUser);
}

ConvertResult convert_to_9188(const fs::path& output_path, const fs::path& rlb_path) {
  if (platform::same_file(output_path, rlb_path)) return failed(Outcome::kOutputIsLibrary);
  std::string problem;
  auto temp = platform::temp_folder(&problem);
  if (!temp) return failed(Outcome::kTempFolderUnusable, problem);
  // The intermediate lies in a folder of this conversion's own, removed with
  // it, so that two conversions at once never share one.
  auto run = platform::RunFolder::create(*temp, &problem);
  if (!run) return failed(Outcome::kTempFolderUnusable, problem);
  const fs::path intermediate = *run / "tmp.lib";
  // The intermediate is a grey type-2 library, named as a derived file; a failure here is returned
  // as it is.
  ConvertResult result = write_pc_library(intermediate, rlb_path, RecordType::kGrey2, platform::TargetName::kDerived);
  if (!result.done()) return result;
  // The entries left out stay listed whatever happens next.
  ConvertResult rewritten = rewrite_intermediate(intermediate, output_path);
  result.outcome = rewritten.outcome;
  result.error = std::move(rewritten.error);
  return result;
}

}  // namespace zadkit::imagelib

#pragma once
// Device image libraries: a saved resource library (.rlb) converted picture
// by picture into image records for one group of device models.
//
//   N (u32) | N record offsets (u32, 0 for an entry without a record) |
//   records: L (u32), then the L bytes of the image record
//
// Little-endian for types 2 and 16. The 9188 form is the type-2 library with
// N, the offsets, every L and the record headers' tile width, height and count
// big-endian and every byte after a record's header inverted.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/byte_source.h"
#include "imagelib/resource_library.h"
#include "imagelib/tile_encoder.h"
#include "platform/atomic_file.h"

namespace zadkit::imagelib {

// An entry that got no record although its data is a BMP file.
struct EntryProblem {
  enum class Kind {
    kNoPicture,          // the decoder refuses the picture: the conversion stops there
    kNoMemory,           // no memory for the entry's data: the conversion stops there
    kCannotRead,         // the .rlb file could not be read any further: the conversion stops there
    kNegativeTileSize,   // the record is refused (see EncodeResult)
    kTooLargeFor16Bits,
    kTooLargeForBuffer,
    kPast4GB,            // the record would start past 4 GB
  };
  Kind kind = Kind::kNoPicture;
  size_t entry = 0;  // counted from 0
  std::string name;  // GBK, as the .rlb file holds it
};

// Outcome of a conversion.
struct ConvertResult {
  enum class Outcome {
    kDone,                    // the library was written; `problems` lists the entries left out of it
    kOutputIsLibrary,         // nothing written
    kCannotCreateOutput,      // the output (or the intermediate file) cannot be created: `error` says why
    kCannotWriteOutput,       // writing it failed: `error` says why
    kCannotOpenLibrary,       // the .rlb file cannot be opened
    kLibraryDamaged,          // the .rlb bytes are no library: `damage` and `damaged_entry`
    kNoMemory,
    kTempFolderUnusable,      // `error`: why
    kCannotOpenIntermediate,  // the 9188 intermediate file cannot be opened again
    kIntermediateDamaged,     // the 9188 intermediate file is no library of ours
  };
  Outcome outcome = Outcome::kDone;
  size_t entries = 0;  // N, the entries of the .rlb file
  // Entries with BMP data that got no record, in entry order. A problem that
  // ends the conversion comes last: no entry after it got a record either.
  std::vector<EntryProblem> problems;
  std::string error;  // GBK, naming the file and the reason
  RlbDirectory::Outcome damage = RlbDirectory::Outcome::kRead;
  size_t damaged_entry = 0;
  bool done() const { return outcome == Outcome::kDone; }
};

// The little-endian device image library for the .rlb bytes `rlb`. An entry
// whose data is no BMP file gets no record; a picture the decoder refuses
// ends the conversion there (the records so far are kept); a picture that
// cannot become a record is left out. Bytes only when done.
struct LibraryBytes {
  ConvertResult result;
  std::string bytes;
};
LibraryBytes build_pc_library(std::string_view rlb, RecordType type);

// The 9188 form of a type-2 library. Records are found through the offset
// table, so entries without a record are skipped.
// Nullopt when the input is no library of ours.
std::optional<std::string> rewrite_9188(std::string_view type2_library);
// The same from any byte source into `out`; false when the input is no
// library of ours (`out` then holds a part of the output).
bool rewrite_9188(ByteSource& type2_library, std::ostream& out);

// Writes the device image library of `type` for the .rlb file at rlb_path into
// output_path (whole, or not at all) through the platform's writer, which
// refuses a file the user may not write; `name` says how the program came
// by output_path. When the .rlb file cannot be read, an empty output is left
// where no file of that name was, and a file that was there stays as it was.
// An output that is the .rlb file itself is refused before anything is
// written.
ConvertResult write_pc_library(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path,
                               RecordType type, platform::TargetName name);

// The commands of the Convert menu (after the window's save dialog). The 9188
// conversion writes a type-2 library to "tmp.lib" first, in a folder of its
// own inside the temporary folder that is removed afterwards; its output
// appears whole or not at all.
ConvertResult convert_to_9288(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path);
ConvertResult convert_to_9388(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path);
ConvertResult convert_to_9188(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path);

}  // namespace zadkit::imagelib

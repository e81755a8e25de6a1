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
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "imagelib/byte_source.h"
#include "imagelib/tile_encoder.h"

namespace zadkit::imagelib {

// Message-box texts (GBK) in the order the window shows them.
using Messages = std::vector<std::string>;

struct ConvertResult {
  bool done = false;  // the library was written
  Messages messages;
};

// The little-endian device image library for the .rlb bytes `rlb`. An entry
// whose data is no BMP file gets no record; a picture the decoder refuses
// ends the conversion there (the records so far are kept); a picture that
// cannot become a record is left out with a message.
struct LibraryBytes {
  bool ok = false;  // false: the .rlb bytes were refused; see messages
  std::string bytes;
  Messages messages;
};
LibraryBytes build_pc_library(std::string_view rlb, RecordType type);

// The 9188 form of a type-2 library. Records are found through the offset
// table, so entries without a record are skipped.
struct RewriteResult {
  bool ok = false;
  std::string bytes;
  std::string message;  // GBK, when the input is no library of ours
};
RewriteResult rewrite_9188(std::string_view type2_library);
// The same from any byte source into `out`; false with `message` when the
// input is no library of ours (`out` then holds a part of the output).
bool rewrite_9188(ByteSource& type2_library, std::ostream& out, std::string& message);

// Writes the device image library of `type` for the .rlb file at rlb_path into
// output_path. The output is created first: when the .rlb file cannot be read
// it stays behind empty. An output that is the .rlb file itself is refused
// before anything is written.
ConvertResult write_pc_library(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path,
                               RecordType type);

// The commands of the Convert menu (after the window's save dialog): they end
// with "转换成功！" when the library was written. The 9188 conversion writes a
// type-2 library to "tmp.lib" in the temporary folder first and leaves it
// there; its output appears whole or not at all.
ConvertResult convert_to_9288(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path);
ConvertResult convert_to_9388(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path);
ConvertResult convert_to_9188(const std::filesystem::path& output_path, const std::filesystem::path& rlb_path);

}  // namespace zadkit::imagelib

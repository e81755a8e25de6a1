// Benchmark driver for the device image library conversions and Pixelkiln's
// preview.
//   imagelib_bench make <rlb>                      a library of 500 pictures of 160 x 160
//   imagelib_bench convert <form> <rlb> <output>   one conversion (9288, 9388 or 9188) as
//                                                  Pixelkiln's Convert menu runs it, so that
//                                                  the caller times it as a whole process
//   imagelib_bench preview <folder> <runs>         a four-grey preview of a 1,024 x 1,024
//                                                  picture and QImage decoding the same BMP
//                                                  file, in turns: the medians of both in ms
//                                                  and of their per-pair ratios
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "bench/pairs.h"
#include "imagelib/device_library.h"
#include "imagelib/pixelkiln/library_model.h"
#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/whole_file.h"

namespace {

using namespace zadkit::imagelib;
namespace fs = std::filesystem;

void put_le(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP of side x side with a pattern that depends on `seed`;
// every fourth picture has the key colour in its top-left corner.
std::string square_picture(int side, int seed) {
  const size_t stride = side * 3;
  std::string out = "BM";
  put_le(out, 54 + stride * side, 4);
  put_le(out, 0, 4);
  put_le(out, 54, 4);
  put_le(out, 40, 4);
  put_le(out, side, 4);
  put_le(out, side, 4);
  put_le(out, 1, 2);
  put_le(out, 24, 2);
  put_le(out, 0, 4);
  put_le(out, stride * side, 4);
  put_le(out, 2835, 4);
  put_le(out, 2835, 4);
  put_le(out, 0, 8);
  for (int stored = 0; stored < side; ++stored) {
    const int y = side - 1 - stored;
    for (int x = 0; x < side; ++x) {
      const bool key = seed % 4 == 0 && x < 8 && y < 8;
      out.push_back(static_cast<char>(key ? 0xFF : (x * 3 + seed) & 0xFF));     // blue
      out.push_back(static_cast<char>(key ? 0x00 : (y * 5 + seed * 7) & 0xFF)); // green
      out.push_back(static_cast<char>(key ? 0xFF : (x ^ y) + seed));            // red
    }
  }
  return out;
}

int make(const fs::path& rlb) {
  const int n = 500;
  const int32_t splits[4][2] = {{0, 0}, {16, 16}, {32, 32}, {160, 80}};
  std::vector<std::string> pictures;
  for (int i = 0; i < n; ++i) pictures.push_back(square_picture(160, i));
  std::string out;
  put_le(out, n, 4);
  uint64_t offset = 4 + 36 * static_cast<uint64_t>(n);
  for (const std::string& picture : pictures) {
    put_le(out, offset, 4);
    offset += 4 + picture.size();
  }
  for (int i = 0; i < n; ++i) {
    std::string name = "picture" + std::to_string(i) + ".bmp";
    name.resize(24, '\0');
    out += name;
    put_le(out, static_cast<uint32_t>(splits[i % 4][0]), 4);
    put_le(out, static_cast<uint32_t>(splits[i % 4][1]), 4);
  }
  for (const std::string& picture : pictures) {
    put_le(out, picture.size(), 4);
    out += picture;
  }
  std::string error;
  if (!zadkit::platform::write_file_atomically(rlb, out, zadkit::platform::TargetName::kNamedByUser, &error)) {
    std::fprintf(stderr, "cannot write %s\n", rlb.c_str());
    return 1;
  }
  return 0;
}

double milliseconds_of(const auto& work, bool* done) {
  const auto start = std::chrono::steady_clock::now();
  *done = work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// One conversion of the Convert menu; 0 when done.
int convert(std::string_view form, const fs::path& rlb, const fs::path& output) {
  ConvertResult result;
  if (form == "9288") {
    result = convert_to_9288(output, rlb);
  } else if (form == "9388") {
    result = convert_to_9388(output, rlb);
  } else if (form == "9188") {
    result = convert_to_9188(output, rlb);
  } else {
    std::fprintf(stderr, "no such form: %.*s\n", static_cast<int>(form.size()), form.data());
    return 2;
  }
  if (!result.done() || !result.problems.empty()) {
    std::fprintf(stderr, "conversion %.*s failed\n", static_cast<int>(form.size()), form.data());
    return 1;
  }
  return 0;
}

// The preview as the dialog draws it (the selected entry decoded and turned
// into four greys) against QImage decoding the same BMP file, run in turns.
int preview(const fs::path& folder, int runs) {
  using zadkit::pixelkiln::LibraryModel;
  const std::string bmp = square_picture(1024, 3);
  const fs::path file = folder / "preview.bmp";
  std::string error;
  if (!zadkit::platform::write_file_atomically(file, bmp, zadkit::platform::TargetName::kNamedByUser, &error)) return 1;
  LibraryModel model;
  model.add_pictures({file});
  model.set_view_mode(zadkit::pixelkiln::ViewMode::kFourGrey);
  const QByteArray bytes(bmp.data(), static_cast<qsizetype>(bmp.size()));
  std::vector<zadkit::bench::Pair> pairs;
  for (int run = 0; run < runs; ++run) {
    bool decoded = false, drawn = false;
    const double preview_ms = milliseconds_of([&] { return model.draw_preview().has_value(); }, &drawn);
    const double qimage_ms = milliseconds_of([&] { return !QImage::fromData(bytes, "BMP").isNull(); }, &decoded);
    if (!decoded || !drawn) {
      std::fprintf(stderr, "decoding failed\n");
      return 1;
    }
    pairs.push_back({preview_ms, qimage_ms});
  }
  const zadkit::bench::PairMedians medians = zadkit::bench::medians_of_pairs(pairs);
  std::printf("%.3f %.3f %.3f\n", medians.a, medians.b, medians.ratio);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) return make(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "convert") == 0) return convert(argv[2], argv[3], argv[4]);
  if (argc == 4 && std::strcmp(argv[1], "preview") == 0) return preview(argv[2], std::atoi(argv[3]));
  std::fprintf(stderr, "usage: imagelib_bench make <rlb> | convert <form> <rlb> <output> | preview <folder> <runs>\n");
  return 2;
}

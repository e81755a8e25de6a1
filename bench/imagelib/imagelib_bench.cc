// Benchmark driver for the device image library conversions.
//   imagelib_bench make <rlb>                  a library of 500 pictures of 160 x 160
//   imagelib_bench convert <rlb> <folder> <runs>  best time of each conversion in ms
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "imagelib/device_library.h"
#include "platform/byte_order.h"
#include "platform/whole_file.h"

namespace {

using namespace zadkit::imagelib;
namespace fs = std::filesystem;

void put_le(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP of 160 x 160 with a pattern that depends on `seed`;
// every fourth picture has the key colour in its top-left corner.
std::string picture_160(int seed) {
  const int side = 160;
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
  for (int i = 0; i < n; ++i) pictures.push_back(picture_160(i));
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
  if (!zadkit::platform::write_file_atomically(rlb, out, &error)) {
    std::fprintf(stderr, "cannot write %s\n", rlb.c_str());
    return 1;
  }
  return 0;
}

double best_ms(int runs, const std::function<bool()>& convert) {
  double best = 1e300;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (!convert()) return -1;
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}

int convert(const fs::path& rlb, const fs::path& folder, int runs) {
  struct Form {
    const char* name;
    ConvertResult (*convert)(const fs::path&, const fs::path&);
  };
  for (Form form : {Form{"9288", convert_to_9288}, Form{"9388", convert_to_9388}, Form{"9188", convert_to_9188}}) {
    const fs::path output = folder / (std::string(form.name) + ".lib");
    const double ms = best_ms(runs, [&] { return form.convert(output, rlb).done; });
    if (ms < 0) {
      std::fprintf(stderr, "conversion %s failed\n", form.name);
      return 1;
    }
    std::printf("%s %.3f %ju\n", form.name, ms, static_cast<uintmax_t>(fs::file_size(output)));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "make") == 0) return make(argv[2]);
  if (argc == 5 && std::strcmp(argv[1], "convert") == 0) return convert(argv[2], argv[3], std::atoi(argv[4]));
  std::fprintf(stderr, "usage: imagelib_bench make <rlb> | convert <rlb> <folder> <runs>\n");
  return 2;
}

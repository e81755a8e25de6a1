// Writes a large paged game library for the Libshift benchmark: 2,725 entries
// (the most an index holds), half of them images of 64 x 48 pixels with four
// frames at one or two bits per pixel, the rest scripts, maps, characters,
// magic, items, chains and effects. The bodies fill the pages almost up to the
// highest start an entry can name.
//
// Usage: libshift_bench_library <output.lib>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/atomic_file.h"
#include "platform/whole_file.h"
#include "gamefile/game_library.h"
#include "gamefile/testing/library_builder.h"

namespace {

using namespace zadkit::gamefile;
using namespace zadkit::gamefile::testing;

// Fixed pseudo-random bytes, so every run converts the same library.
class Bytes {
 public:
  std::string next(std::size_t count) {
    std::string bytes(count, '\0');
    for (char& b : bytes) {
      state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
      b = static_cast<char>(state_ >> 56);
    }
    return bytes;
  }

 private:
  std::uint64_t state_ = 0x2545F4914F6CDD1Dull;
};

std::string image(Bytes& random, std::uint8_t mode) {
  const std::uint8_t width = 64, height = 48, frames = 4;
  return image_resource(width, height, frames, mode, random.next(std::size_t{mode} * 8 * height * frames));
}

std::string other_resource(Bytes& random, unsigned n, std::uint8_t* kind) {
  switch (n % 7) {
    case 0:
      *kind = 1;
      return script_resource(1, static_cast<std::uint8_t>(n), 600);
    case 1: {
      *kind = 2;
      std::string map = random.next(18);
      map[16] = 20;
      map[17] = 15;
      return map + random.next(2 * 20 * 15);
    }
    case 2:
      *kind = 3;
      return "\x01" + random.next(57);
    case 3:
      *kind = 4;
      return random.next(128);
    case 4:
      *kind = 6;
      return random.next(134);
    case 5:
      *kind = 12;
      return std::string("\x02\x00\x05", 3) + random.next(1 + 20 * 5);
    default:
      *kind = 5;
      return effect_resource(random.next(5 * 4), {image(random, 1)});
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.lib>\n", argv[0]);
    return 2;
  }
  Bytes random;
  LibraryBuilder builder;
  for (unsigned n = 0; n < kMaxIndexEntries; ++n) {
    const auto id = static_cast<std::uint8_t>(n % 256), type = static_cast<std::uint8_t>(n / 256);
    if (n % 2 == 0) {
      builder.add(static_cast<std::uint8_t>(7 + n / 2 % 5), type, id, image(random, n % 4 == 0 ? 1 : 2));
    } else {
      std::uint8_t kind = 0;
      std::string body = other_resource(random, n / 2, &kind);
      builder.add(kind, type, id, body);
    }
  }
  std::string library = builder.build();
  std::string error;
  if (!zadkit::platform::write_file_atomically(argv[1], library, zadkit::platform::TargetName::kNamedByUser, &error)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

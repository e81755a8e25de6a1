#include "gamefile/display_name.h"

#include "gamefile/file_messages.h"
#include "platform/atomic_file.h"
#include "platform/byte_order.h"
#include "platform/whole_file.h"

namespace zadkit::gamefile {
namespace {


unsigned field_sum(const std::string& package) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < kDisplayNameSize; ++i) sum += platform::byte_at(package, kDisplayNameOffset + i);
  return sum;
}

// How much the bytes from offset 45 on can take up (adding) or give (taking).
unsigned long long room(const std::string& package, bool adding) {
  unsigned long long total = 0;
  for (std::size_t at = kCompensationOffset; at < package.size(); ++at) {
    total += adding ? 255 - platform::byte_at(package, at) : platform::byte_at(package, at);
  }
  return total;
}

// Adds a deficit d from offset 45 on: each byte takes up to 255, the rest
// goes on to the next byte. The caller has checked that the bytes suffice.
void add_deficit(std::string& package, unsigned deficit) {
  for (std::size_t at = kCompensationOffset; deficit > 0 && at < package.size(); ++at) {
    unsigned total = platform::byte_at(package, at) + deficit;
    if (total > 255) {
      package[at] = static_cast<char>(255);
      deficit = total - 255;
    } else {
      package[at] = static_cast<char>(total);
      deficit = 0;
    }
  }
}

// Takes an excess e from offset 45 on: each byte gives all it has down to 0,
// the rest is taken from the next byte.
void take_excess(std::string& package, unsigned excess) {
  for (std::size_t at = kCompensationOffset; excess > 0 && at < package.size(); ++at) {
    unsigned value = platform::byte_at(package, at);
    if (excess > value) {
      package[at] = 0;
      excess -= value;
    } else {
      package[at] = static_cast<char>(value - excess);
      excess = 0;
    }
  }
}

}  // namespace

DisplayNameOutcome rewrite_display_name(std::string& package, std::string_view gbk_name) {
  if (gbk_name.size() > kDisplayNameSize) return DisplayNameOutcome::kNameTooLong;
  if (package.size() < kDisplayNameOffset + kDisplayNameSize) return DisplayNameOutcome::kTooShort;
  std::string field(kDisplayNameSize, '\0');
  field.replace(0, gbk_name.size(), gbk_name);
  unsigned old_sum = field_sum(package);
  unsigned new_sum = 0;
  for (char c : field) new_sum += static_cast<unsigned char>(c);
  if (new_sum > old_sum && room(package, false) < new_sum - old_sum) return DisplayNameOutcome::kCannotAbsorb;
  if (old_sum > new_sum && room(package, true) < old_sum - new_sum) return DisplayNameOutcome::kCannotAbsorb;
  package.replace(kDisplayNameOffset, kDisplayNameSize, field);
  if (new_sum > old_sum) take_excess(package, new_sum - old_sum);
  if (old_sum > new_sum) add_deficit(package, old_sum - new_sum);
  return new_sum == old_sum ? DisplayNameOutcome::kEqualSums : DisplayNameOutcome::kCompensated;
}

DisplayNameFileResult write_display_name(const std::filesystem::path& package, std::string_view gbk_name) {
  DisplayNameFileResult result;
  // A package the user may not write (or that is no file) is refused before
  // it is read.
  platform::AtomicFile output;
  if (!output.open(package, platform::TargetName::kNamedByUser)) {
    result.status = DisplayNameFileResult::Status::kCannotOpen;
    result.error = file_and_reason(package, output.reason());
    return result;
  }
  std::string bytes, read_error;
  if (!platform::read_whole_file(package, &bytes, &read_error)) {
    result.status = DisplayNameFileResult::Status::kCannotOpen;
    result.error = file_and_reason(package, platform::read_failure_reason());
    return result;
  }
  result.outcome = rewrite_display_name(bytes, gbk_name);
  if (result.outcome != DisplayNameOutcome::kEqualSums && result.outcome != DisplayNameOutcome::kCompensated) {
    result.status = DisplayNameFileResult::Status::kRefused;
    return result;
  }
  // The writer keeps the package's permission bits.
  if (!output.write(bytes) || !output.commit()) {
    result.status = DisplayNameFileResult::Status::kCannotWrite;
    result.error = file_and_reason(package, output.reason());
  }
  return result;
}

}  // namespace zadkit::gamefile

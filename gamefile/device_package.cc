/*
 * Assembles a device package by concatenating a model template, the converted library and a 6-byte
 * trailer holding the template's length, and reports which problem in the two parts a caller must
 * rule out first.
 */
#include "gamefile/device_package.h"

#include "platform/byte_order.h"

#include <limits>

namespace zadkit::gamefile {

std::string package_trailer(std::uint32_t template_length) {
  // Brace initialisation picks the initializer-list constructor, so the 0 byte is kept and the
  // string starts two bytes long.
  std::string trailer{'\x03', '\x00'};
  platform::append_le32(trailer, template_length);
  return trailer;
}

std::string build_device_package(std::string_view template_bytes, std::string_view converted_library) {
  std::string package;
  package.reserve(template_bytes.size() + converted_library.size() + kPackageTrailerSize);
  package.append(template_bytes);
  package.append(converted_library);
  package.append(package_trailer(static_cast<std::uint32_t>(template_bytes.size())));
  return package;
}

PackagePartsProblem check_package_parts(std::string_view template_bytes, std::string_view converted_library) {
  if (template_bytes.empty()) return PackagePartsProblem::kEmptyTemplate;
  // Past this bound the u32 cast in build_device_package would truncate the stored length.
  if (template_bytes.size() > std::numeric_limits<std::uint32_t>::max()) return PackagePartsProblem::kTemplateTooLong;
  if (converted_library.empty()) return PackagePartsProblem::kEmptyLibrary;
  return PackagePartsProblem::kNone;
}

}  // namespace zadkit::gamefile

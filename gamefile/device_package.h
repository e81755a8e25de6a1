#pragma once
// The device package: a device model's template, then the game library
// converted for that model, then a 6-byte trailer (the bytes 03 00 and the
// template's length as a little-endian u32). The display name (display_name.h)
// lies inside the template part.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zadkit::gamefile {

struct DeviceModel {
  std::string_view name;           // as offered for choice
  std::string_view template_file;  // the name followed by ".dat"
  std::string_view extension;      // of the package, without the dot
};

// The device models in the order they are offered; a list position p stands
// for kDeviceModels[p].
inline constexpr std::array<DeviceModel, 4> kDeviceModels{{
    {"9288T", "9288T.dat", "exe"},
    {"6988", "6988.dat", "bda"},
    {"A6", "A6.dat", "bda"},
    {"A5", "A5.dat", "bda"},
}};

inline constexpr std::size_t kPackageTrailerSize = 6;

// 03 00, then `template_length` as u32.
std::string package_trailer(std::uint32_t template_length);

// Template, converted library and trailer. nullopt-free: the caller checks
// that both parts are not empty and that the template fits a u32 (see
// check_package_parts).
std::string build_device_package(std::string_view template_bytes, std::string_view converted_library);

enum class PackagePartsProblem { kNone, kEmptyTemplate, kTemplateTooLong, kEmptyLibrary };
PackagePartsProblem check_package_parts(std::string_view template_bytes, std::string_view converted_library);

}  // namespace zadkit::gamefile

/*
 * Pins down the trailer's byte layout, the order of parts in a built package, the device model
 * table and which problem check_package_parts reports.
 */
#include "gamefile/device_package.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {
using zadkit::testing::hex;

TEST(DevicePackage, TemplateThenLibraryThenTrailer) {
  EXPECT_BYTES_EQ(hex("03 00 05 00 00 00"), package_trailer(5));
  // Least significant byte first: 0x12345678 becomes 78 56 34 12.
  EXPECT_BYTES_EQ(hex("03 00 78 56 34 12"), package_trailer(0x12345678));
  // The trailer's length is 3, the template's size, not the library's or the whole package's.
  EXPECT_BYTES_EQ(hex("AA BB CC  01 02  03 00 03 00 00 00"), build_device_package(hex("AA BB CC"), hex("01 02")));
}

TEST(DevicePackage, ModelsGiveTemplateAndExtension) {
  // The models in the order offered: name, template file, package extension.
  const char* const expected[][3] = {
      {"9288T", "9288T.dat", "exe"}, {"6988", "6988.dat", "bda"}, {"A6", "A6.dat", "bda"}, {"A5", "A5.dat", "bda"}};
  // Fails the build if the table grows or shrinks without this list, so the loop below covers
  // every model.
  static_assert(kDeviceModels.size() == std::size(expected));
  for (std::size_t position = 0; position < kDeviceModels.size(); ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(kDeviceModels[position].name, expected[position][0]);
    EXPECT_EQ(kDeviceModels[position].template_file, expected[position][1]);
    EXPECT_EQ(kDeviceModels[position].extension, expected[position][2]);
  }
}

TEST(DevicePackage, RefusesEmptyParts) {
  EXPECT_EQ(check_package_parts("", "x"), PackagePartsProblem::kEmptyTemplate);
  EXPECT_EQ(check_package_parts("t", ""), PackagePartsProblem::kEmptyLibrary);
  EXPECT_EQ(check_package_parts("t", "x"), PackagePartsProblem::kNone);
}

}  // namespace
}  // namespace zadkit::gamefile

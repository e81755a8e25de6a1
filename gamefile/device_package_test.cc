#include "gamefile/device_package.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::gamefile {
namespace {
using zadkit::testing::hex;

TEST(DevicePackage, TemplateThenLibraryThenTrailer) {
  EXPECT_BYTES_EQ(hex("03 00 05 00 00 00"), package_trailer(5));
  EXPECT_BYTES_EQ(hex("03 00 78 56 34 12"), package_trailer(0x12345678));
  EXPECT_BYTES_EQ(hex("AA BB CC  01 02  03 00 03 00 00 00"), build_device_package(hex("AA BB CC"), hex("01 02")));
}

TEST(DevicePackage, ModelsGiveTemplateAndExtension) {
  ASSERT_EQ(kDeviceModels.size(), 4u);
  EXPECT_EQ(kDeviceModels[0].name, "9288T");
  EXPECT_EQ(kDeviceModels[0].template_file, "9288T.dat");
  EXPECT_EQ(kDeviceModels[0].extension, "exe");
  for (std::size_t position = 1; position < kDeviceModels.size(); ++position) {
    const auto& model = kDeviceModels[position];
    EXPECT_EQ(std::string(model.template_file), std::string(model.name) + ".dat");
    EXPECT_EQ(model.extension, "bda");
  }
  EXPECT_EQ(kDeviceModels[2].name, "A6");
}

TEST(DevicePackage, RefusesEmptyParts) {
  EXPECT_EQ(check_package_parts("", "x"), PackagePartsProblem::kEmptyTemplate);
  EXPECT_EQ(check_package_parts("t", ""), PackagePartsProblem::kEmptyLibrary);
  EXPECT_EQ(check_package_parts("t", "x"), PackagePartsProblem::kNone);
}

}  // namespace
}  // namespace zadkit::gamefile

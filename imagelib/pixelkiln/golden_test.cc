// Golden files of the image formats. Every BMP file in imagelib/golden/ is
// added to a library of its own, saved and converted into each device form;
// the outputs must equal, byte for byte, the reviewed files beside it
// (<name>.9188.lib, <name>.9288.lib, <name>.9388.lib), and the message boxes
// of a conversion that did not succeed the file <name>.message (GBK, one box
// per paragraph). With ZADKIT_REGEN_GOLDENS=1 in the environment the walk
// writes those files anew instead (tools/regen_goldens.sh), for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "imagelib/pixelkiln/library_model.h"
#include "platform/atomic_file.h"
#include "platform/testing/testing.h"

namespace zadkit::pixelkiln {
namespace {

namespace fs = std::filesystem;
using zadkit::testing::hex;
using zadkit::testing::read_file;
using zadkit::testing::TempDir;

const fs::path kGolden = fs::path(ZADKIT_SOURCE_DIR) / "imagelib" / "golden";

struct Form {
  DeviceForm form;
  const char* extension;
};
constexpr Form kForms[] = {
    {DeviceForm::k9188, ".9188.lib"}, {DeviceForm::k9288, ".9288.lib"}, {DeviceForm::k9388, ".9388.lib"}};

struct Converted {
  std::string library;
  Messages messages;
};

// The picture as the only entry of a saved library, converted into `form`
// as the window does it.
Converted convert_picture(const fs::path& bmp, DeviceForm form) {
  TempDir dir;
  zadkit::testing::ScopedEnv temp("TEMP", dir.path().string());
  LibraryModel model;
  EXPECT_EQ(model.add_pictures({bmp}), Messages{});
  std::string error;
  EXPECT_TRUE(model.save_library_as(dir / "in.rlb", &error)) << error;
  Converted converted;
  converted.messages = model.convert(form, dir / "out.lib");
  converted.library = read_file(dir / "out.lib");
  return converted;
}

// The message boxes as a .message file holds them.
std::string message_file(const Messages& messages) {
  std::string text;
  for (const std::string& message : messages) text += (text.empty() ? "" : "\n\n") + message;
  return text + "\n";
}

const Messages kSucceeded = {hex("D7 AA BB BB B3 C9 B9 A6 A3 A1")};  // 转换成功！

std::vector<fs::path> golden_pictures() {
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(kGolden)) {
    if (entry.path().extension() == ".bmp") pictures.push_back(entry.path());
  }
  std::sort(pictures.begin(), pictures.end());
  return pictures;
}

void write_golden(const fs::path& path, const std::string& bytes) {
  std::string error;
  ASSERT_TRUE(platform::write_file_atomically(path, bytes, platform::TargetName::kNamedByUser, &error)) << error;
}

TEST(ImageGoldens, EveryPictureInEveryDeviceForm) {
  const bool regenerate = std::getenv("ZADKIT_REGEN_GOLDENS") != nullptr;
  const std::vector<fs::path> pictures = golden_pictures();
  ASSERT_FALSE(pictures.empty());
  for (const fs::path& bmp : pictures) {
    const std::string name = bmp.stem().string();
    SCOPED_TRACE(name);
    std::vector<Messages> messages;
    for (const Form& form : kForms) {
      const Converted converted = convert_picture(bmp, form.form);
      messages.push_back(converted.messages);
      const fs::path golden = kGolden / (name + form.extension);
      if (regenerate) {
        write_golden(golden, converted.library);
      } else {
        EXPECT_BYTES_EQ(read_file(golden), converted.library) << form.extension;
      }
    }
    // Every form tells the same.
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_EQ(messages[2], messages[0]);
    const fs::path message = kGolden / (name + ".message");
    if (regenerate) {
      if (messages[0] != kSucceeded) {
        write_golden(message, message_file(messages[0]));
      } else {
        fs::remove(message);
      }
    } else if (fs::exists(message)) {
      EXPECT_BYTES_EQ(read_file(message), message_file(messages[0]));
    } else {
      EXPECT_EQ(messages[0], kSucceeded);
    }
  }
}

// The golden files of the small pictures, worked out by hand from the
// formats' rules: they check the reviewed files, not the code.
TEST(ImageGoldens, SmallPicturesWorkedOutByHand) {
  struct Case {
    const char* file;
    std::string expected;
  };
  const Case cases[] = {
      // 8 x 2, top row white and black by turns, bottom row 4 black then 4
      // white: values 3 0 3 0 3 0 3 0 = CC CC and 0 0 0 0 3 3 3 3 = 00 FF.
      {"1bit.9288.lib", hex("01 00 00 00  08 00 00 00  10 00 00 00  08 00 02 00 00 00 01 00 00 00 00 00  CC CC 00 FF")},
      {"1bit.9188.lib", hex("00 00 00 01  00 00 00 08  00 00 00 10  00 08 00 02 00 00 00 01 00 00 00 00  33 33 FF 00")},
      {"1bit.9388.lib", hex("01 00 00 00  08 00 00 00  2C 00 00 00  08 00 02 00 00 00 01 00 00 00 00 00"
                            "FF FF 00 00 FF FF 00 00 FF FF 00 00 FF FF 00 00"
                            "00 00 00 00 00 00 00 00 FF FF FF FF FF FF FF FF")},
      // 4 x 2 from a table of two colours (white, black): top white black
      // white black = CC, bottom black black white white = 0F.
      {"8bit_short_table.9288.lib", hex("01 00 00 00  08 00 00 00  0E 00 00 00  04 00 02 00 00 00 01 00 00 00 00 00  CC 0F")},
      {"8bit_short_table.9188.lib", hex("00 00 00 01  00 00 00 08  00 00 00 0E  00 04 00 02 00 00 00 01 00 00 00 00  33 F0")},
      {"8bit_short_table.9388.lib", hex("01 00 00 00  08 00 00 00  1C 00 00 00  04 00 02 00 00 00 01 00 00 00 00 00"
                                        "FF FF 00 00 FF FF 00 00  00 00 00 00 FF FF FF FF")},
      // 4 x 2 RGB565, top key colour, white, green, blue; bottom black, red,
      // grey 8410 (132, 130, 132), white. The key colour at (0, 0) gives the
      // mask plane C0 00; the grey values are 0 3 2 0 = 38 and 0 0 1 3 = 07.
      {"16bit_565_key.9288.lib", hex("01 00 00 00  08 00 00 00  10 00 00 00  04 00 02 00 00 01 01 00 00 00 00 00"
                                     "C0 00 38 07")},
      {"16bit_565_key.9188.lib", hex("00 00 00 01  00 00 00 08  00 00 00 10  00 04 00 02 00 01 00 01 00 00 00 00"
                                     "3F FF C7 F8")},
      {"16bit_565_key.9388.lib", hex("01 00 00 00  08 00 00 00  1C 00 00 00  04 00 02 00 00 01 01 00 00 00 00 00"
                                     "1F F8 FF FF E0 07 1F 00  00 00 00 F8 10 84 FF FF")},
      // A picture the platform refuses: no record, offset 0.
      {"refused_truncated.9288.lib", hex("01 00 00 00  00 00 00 00")},
      {"refused_truncated.9188.lib", hex("00 00 00 01  00 00 00 00")},
      // 创建HBITMAP对象失败!\n第1项(refused_truncated.bmp), then 转换未完成！1项中有1项没有转换。
      {"refused_truncated.message",
       hex("B4 B4 BD A8 48 42 49 54 4D 41 50 B6 D4 CF F3 CA A7 B0 DC 21 0A B5 DA 31 CF EE 28") +
           "refused_truncated.bmp)\n\n" +
           hex("D7 AA BB BB CE B4 CD EA B3 C9 A3 A1 31 CF EE D6 D0 D3 D0 31 CF EE C3 BB D3 D0 D7 AA BB BB A1 A3 0A")},
  };
  for (const Case& c : cases) EXPECT_BYTES_EQ(c.expected, read_file(kGolden / c.file)) << c.file;
}

}  // namespace
}  // namespace zadkit::pixelkiln

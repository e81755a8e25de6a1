/*
 * Checks byte for byte the GBK texts that messages.cc builds from hand-made results. converted()
 * and outcome() fill only the fields a message reads. Each case names one outcome, with its damage
 * kind or entry where that matters, and gives the expected boxes as hex bytes with their wording
 * in comments.
 */
#include "imagelib/pixelkiln/messages.h"

#include <gtest/gtest.h>

#include "platform/testing/testing.h"

namespace zadkit::pixelkiln {
namespace {

namespace fs = std::filesystem;
using imagelib::ConvertResult;
using imagelib::EntryProblem;
using imagelib::LibraryResult;
using imagelib::RlbDirectory;
using zadkit::testing::hex;

// The kDone text, expected only when no entry was left out.
const std::string kSuccess = hex("D7 AA BB BB B3 C9 B9 A6 A3 A1");  // 转换成功！
// 转换未完成！3项中有2项没有转换。
const std::string kTwoOfThreeLeftOut =
    hex("D7 AA BB BB CE B4 CD EA B3 C9 A3 A1 33 CF EE D6 D0 D3 D0 32 CF EE C3 BB D3 D0 D7 AA BB BB A1 A3");

// Every result has three entries, so a stop at entry 1 and two skipped entries both come to 2 of 3
// not converted.
ConvertResult converted(ConvertResult::Outcome outcome, std::vector<EntryProblem> problems = {},
                        std::string error = {}) {
  ConvertResult result;
  result.outcome = outcome;
  result.entries = 3;
  result.problems = std::move(problems);
  result.error = std::move(error);
  return result;
}

TEST(ConvertMessages, LeftOutEntriesThenTheStopThenTheEnd) {
  using Outcome = ConvertResult::Outcome;
  using Problem = EntryProblem::Kind;
  struct Case {
    const char* what;
    ConvertResult result;
    Messages expected;
  };
  // Cases without problems expect just the outcome text. The last two expect the stop message or
  // the list of skipped entries first, and then the shortfall summary in place of the success
  // text.
  const Case cases[] = {
      {"done", converted(Outcome::kDone), {kSuccess}},
      {"output cannot be created", converted(Outcome::kCannotCreateOutput),
       {hex("B4 F2 BF AA C4 BF B1 EA BB FA D0 CD BF E2 CE C4 BC FE CA A7 B0 DC A3 A1")}},  // 打开目标机型库文件失败！
      {"output cannot be written", converted(Outcome::kCannotWriteOutput, {}, "why"),
       {hex("D0 B4 C8 EB C4 BF B1 EA BB FA D0 CD BF E2 CE C4 BC FE CA A7 B0 DC A3 A1 0A") + "why"}},  // 写入目标机型库文件失败！
      {"no .rlb file", converted(Outcome::kCannotOpenLibrary),
       {hex("B4 F2 BF AA 50 43 D7 CA D4 B4 BF E2 CE C4 BC FE CA A7 B0 DC A3 A1")}},  // 打开PC资源库文件失败！
      {"output is the library", converted(Outcome::kOutputIsLibrary),
       // 目标机型库文件不能是PC资源库文件本身！
       {hex("C4 BF B1 EA BB FA D0 CD BF E2 CE C4 BC FE B2 BB C4 DC CA C7 50 43 D7 CA D4 B4 BF E2 CE C4 BC FE B1 BE C9 ED"
            "A3 A1")}},
      {"damaged .rlb", converted(Outcome::kLibraryDamaged),
       // 资源库文件已损坏：条目数与文件长度不符!
       {hex("D7 CA D4 B4 BF E2 CE C4 BC FE D2 D1 CB F0 BB B5 A3 BA CC F5 C4 BF CA FD D3 EB CE C4 BC FE B3 A4 B6 C8 B2 BB"
            "B7 FB 21")}},
      {"damaged intermediate", converted(Outcome::kIntermediateDamaged),
       {hex("D6 D0 BC E4 CE C4 BC FE 74 6D 70 2E 6C 69 62 D2 D1 CB F0 BB B5 A3 A1")}},  // 中间文件tmp.lib已损坏！
      {"a picture the decoder refuses", converted(Outcome::kDone, {{Problem::kNoPicture, 1, "bad.bmp"}}),
       // 创建HBITMAP对象失败!\n第2项(bad.bmp)
       {hex("B4 B4 BD A8 48 42 49 54 4D 41 50 B6 D4 CF F3 CA A7 B0 DC 21 0A B5 DA 32 CF EE 28") + "bad.bmp)",
        kTwoOfThreeLeftOut}},
      {"records that do not fit",
       converted(Outcome::kDone, {{Problem::kTooLargeForBuffer, 0, "big.bmp"}, {Problem::kNegativeTileSize, 2, "neg.bmp"}}),
       // 第1项(big.bmp)：图像记录超过1MB的工作缓冲区，未转换! and 第3项(neg.bmp)：分割尺寸为负数，未转换!
       {hex("B5 DA 31 CF EE 28 62 69 67 2E 62 6D 70 29 A3 BA CD BC CF F1 BC C7 C2 BC B3 AC B9 FD 31 4D 42"
            "B5 C4 B9 A4 D7 F7 BB BA B3 E5 C7 F8 A3 AC CE B4 D7 AA BB BB 21 0A"
            "B5 DA 33 CF EE 28 6E 65 67 2E 62 6D 70 29 A3 BA B7 D6 B8 EE B3 DF B4 E7 CE AA B8 BA CA FD A3"
            "AC CE B4 D7 AA BB BB 21"),
        kTwoOfThreeLeftOut}},
  };
  for (const Case& c : cases) EXPECT_EQ(convert_messages(c.result), c.expected) << c.what;
}

// The damage kind and entry default to kRead and 0; they only matter for kDamaged results.
LibraryResult outcome(LibraryResult::Outcome kind, RlbDirectory::Outcome damage = RlbDirectory::Outcome::kRead,
                      size_t entry = 0) {
  LibraryResult result;
  result.outcome = kind;
  result.damage = damage;
  result.entry = entry;
  return result;
}

// Only the path is set, which the kNameOutsideGbk message appends.
LibraryResult name_outside_gbk(const char* path) {
  LibraryResult result = outcome(LibraryResult::Outcome::kNameOutsideGbk);
  result.path = path;
  return result;
}

TEST(LibraryMessages, OpenAddAndSave) {
  using Outcome = LibraryResult::Outcome;
  using Damage = RlbDirectory::Outcome;
  struct Case {
    const char* what;
    std::string shown;
    std::string expected;
  };
  // Outcomes that need no box, like kCannotOpen, expect an empty string. In the block-past-the-end
  // case, entry index 1 is shown as the second entry.
  const Case cases[] = {
      {"a file that cannot be opened", open_message(outcome(Outcome::kCannotOpen)), ""},
      {"count mismatch", open_message(outcome(Outcome::kDamaged, Damage::kCountMismatch)),
       hex("D7 CA D4 B4 BF E2 CE C4 BC FE D2 D1 CB F0 BB B5 A3 BA CC F5 C4 BF CA FD D3 EB CE C4 BC FE B3 A4 B6 C8 B2"
           "BB B7 FB 21")},
      {"second block past the end", open_message(outcome(Outcome::kDamaged, Damage::kBlockPastEnd, 1)),
       hex("D7 CA D4 B4 BF E2 CE C4 BC FE D2 D1 CB F0 BB B5 A3 BA B5 DA 32 CF EE B5 C4 CA FD BE DD B3 AC B3 F6 CE"
           "C4 BC FE C4 A9 CE B2 21")},
      {"too many entries", open_message(outcome(Outcome::kDamaged, Damage::kTooManyEntries)),
       hex("D7 CA D4 B4 BF E2 CE C4 BC FE B5 C4 CC F5 C4 BF B3 AC B9 FD 31 30 30 30 30 B8 F6 A3 AC CE DE B7 A8 B4"
           "F2 BF AA 21")},
      {"picture that cannot be opened", picture_file_message(outcome(Outcome::kCannotOpen)), ""},
      {"full library", picture_file_message(outcome(Outcome::kLibraryFull)),
       // 资源库最多容纳10000个条目，无法再添加!
       hex("D7 CA D4 B4 BF E2 D7 EE B6 E0 C8 DD C4 C9 31 30 30 30 30 B8 F6 CC F5 C4 BF A3 AC CE DE B7 A8 D4 D9 CC ED"
           "BC D3 21")},
      {"name outside GBK", picture_file_message(name_outside_gbk("/\xE5\x9B\xBE/a\xF0\x9F\x98\x80" "b\xF0\x9F\x98\x80.bmp")),
       // 文件名含有GBK无法表示的字符!\n/图/a[U+1F600]b[U+1F600].bmp
       hex("CE C4 BC FE C3 FB BA AC D3 D0 47 42 4B CE DE B7 A8 B1 ED CA BE B5 C4 D7 D6 B7 FB 21 0A 2F CD BC 2F") +
           "a[U+1F600]b[U+1F600].bmp"},
      {"name that is no UTF-8", picture_file_message(name_outside_gbk("/a\xFF.bmp")),
       hex("CE C4 BC FE C3 FB BA AC D3 D0 47 42 4B CE DE B7 A8 B1 ED CA BE B5 C4 D7 D6 B7 FB 21 0A") + "/a\xFF.bmp"},
      {"save fails", save_message(outcome(Outcome::kCannotWrite)),
       hex("B1 A3 B4 E6 D7 CA D4 B4 BF E2 CE C4 BC FE CA A7 B0 DC 21")},  // 保存资源库文件失败!
  };
  for (const Case& c : cases) EXPECT_BYTES_EQ(c.expected, c.shown) << c.what;
}

// Success and failure both name the path from result.path. With no error text, the failure adds no
// reason line.
TEST(LibraryMessages, ExportNamesTheFileEitherWay) {
  LibraryResult result = outcome(LibraryResult::Outcome::kDone);
  result.path = fs::path("/lib") / "pic.bmp";
  EXPECT_BYTES_EQ("\xCE\xC4\xBC\xFE /lib/pic.bmp" + hex("0A B5 BC B3 F6 B3 C9 B9 A6 21"),  // 文件 …\n导出成功!
                  export_message(result, "pic.bmp"));
  // kOutputIsLibrary has no text of its own in export_message and gets the general creation
  // failure.
  for (auto failure : {LibraryResult::Outcome::kCannotWrite, LibraryResult::Outcome::kOutputIsLibrary}) {
    result.outcome = failure;
    EXPECT_BYTES_EQ("\xCE\xC4\xBC\xFE /lib/pic.bmp" + hex("0A B4 B4 BD A8 CA A7 B0 DC 21"),  // 文件 …\n创建失败!
                    export_message(result, "pic.bmp"));
  }
}

TEST(LibraryMessages, ExportNamesTheCharactersGbkCannotHoldInAPath) {
  // The library's folder a😀 holds the entry 图.bmp: the emoji by its code, the rest in GBK.
  const std::string shown = "/a[U+1F600]/" + hex("CD BC") + ".bmp";  // /a[U+1F600]/图.bmp
  LibraryResult result = outcome(LibraryResult::Outcome::kDone);
  // The path is UTF-8, while the entry_name passed below is already GBK, matching what
  // export_message takes for each.
  result.path = "/a\xF0\x9F\x98\x80/\xE5\x9B\xBE.bmp";
  EXPECT_BYTES_EQ(hex("CE C4 BC FE 20") + shown + hex("0A B5 BC B3 F6 B3 C9 B9 A6 21"),  // 文件 …\n导出成功!
                  export_message(result, "\xCD\xBC.bmp"));
  // The failure adds result.error on its own line after the creation-failure text.
  result.outcome = LibraryResult::Outcome::kCannotWrite;
  result.error = "why";
  EXPECT_BYTES_EQ(hex("CE C4 BC FE 20") + shown + hex("0A B4 B4 BD A8 CA A7 B0 DC 21 0A") + "why",  // 文件 …\n创建失败!
                  export_message(result, "\xCD\xBC.bmp"));
}

}  // namespace
}  // namespace zadkit::pixelkiln

#pragma once
// Test support: seeded random script texts that `test` compiles and whose
// compiled images Unweaver can read back. They keep inside the limits where a
// round trip holds: every label stands before a command, texts hold no double
// quote before a blank, no line feed, no 0x1A and do not begin with "@", and
// every goods number has a remainder by 1000 from 1 to 255.
#include <cstdint>
#include <string>

namespace zadkit::decompiler::testing {

// A script text (GBK bytes, mixed CR LF and LF line ends) made from `seed`.
std::string random_script(uint32_t seed);

}  // namespace zadkit::decompiler::testing

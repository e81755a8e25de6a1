/*
 * Checks that buffers of sizes around the 4 KiB and 2 MiB boundaries can be written end to end. It
 * also checks that empty and default buffers hold nothing, and that moves keep the address and
 * leave the source null.
 */
#include "platform/bulk_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace zadkit::platform {
namespace {

TEST(BulkBuffer, HoldsEveryByteOfAnySize) {
  // Small sizes, one page, and sizes around a large page of 2 MiB.
  for (std::size_t size : {std::size_t{1}, std::size_t{4095}, std::size_t{4096}, std::size_t{(2u << 20) - 1},
                           std::size_t{2u << 20}, std::size_t{(2u << 20) + 1}, std::size_t{9u << 20}}) {
    SCOPED_TRACE(size);
    BulkBuffer buffer(size);
    ASSERT_NE(buffer.data(), nullptr);
    EXPECT_EQ(buffer.size(), size);
    std::memset(buffer.data(), 0x5A, size);
    // For size 1 this overwrites the only byte, so the first byte is then 'z'.
    buffer.data()[size - 1] = 'z';
    EXPECT_EQ(buffer.data()[0], size > 1 ? 0x5A : 'z');
    EXPECT_EQ(buffer.data()[size - 1], 'z');
  }
}

TEST(BulkBuffer, EmptyAndMovedBuffersHoldNothing) {
  BulkBuffer empty(0);
  EXPECT_EQ(empty.data(), nullptr);
  EXPECT_EQ(BulkBuffer().data(), nullptr);

  BulkBuffer first(3u << 20);
  ASSERT_NE(first.data(), nullptr);
  first.data()[0] = 'a';
  char* const memory = first.data();
  BulkBuffer second(std::move(first));
  EXPECT_EQ(second.data(), memory);
  EXPECT_EQ(second.data()[0], 'a');
  // take clears every field of the source.
  EXPECT_EQ(first.data(), nullptr);  // NOLINT(bugprone-use-after-move): moved-from state is part of the contract

  BulkBuffer third(10);
  // third's 10-byte memory is released before second's is taken.
  third = std::move(second);
  EXPECT_EQ(third.data(), memory);
  // The size travels with the memory.
  EXPECT_EQ(third.size(), std::size_t{3u << 20});
}

}  // namespace
}  // namespace zadkit::platform

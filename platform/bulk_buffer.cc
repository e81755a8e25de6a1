/*
 * Gets memory for one buffer. On Linux it first maps anonymous private memory large enough to hold
 * a 2 MiB-aligned start, then asks the kernel for large pages and for the pages to be made
 * present. Elsewhere, or when the mapping fails, it falls back to a nothrow heap array. Moves pass
 * every field through take, and release frees whichever kind is held.
 */
#include "platform/bulk_buffer.h"

#include <cstdint>
#include <new>
#include <utility>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace zadkit::platform {

BulkBuffer::BulkBuffer(std::size_t size) {
  if (size == 0) return;
#if defined(__linux__)
  // Room for the size rounded up to large pages, plus one to align the start.
  constexpr std::size_t kLargePage = std::size_t{2} << 20;
  // For 3 MiB this gives 4 MiB, so 6 MiB are mapped.
  const std::size_t rounded = (size + kLargePage - 1) / kLargePage * kLargePage;
  void* mapping = mmap(nullptr, rounded + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping != MAP_FAILED) {
    const auto base = reinterpret_cast<std::uintptr_t>(mapping);
    // The start lies less than one large page past base, so start plus rounded stays inside the
    // mapping.
    auto* start = reinterpret_cast<char*>((base + kLargePage - 1) / kLargePage * kLargePage);
    // Both calls are requests: without them the buffer still works, in small pages.
    madvise(start, rounded, MADV_HUGEPAGE);
#if defined(MADV_POPULATE_WRITE)
    // Only the requested bytes are made present, not the rounded tail.
    madvise(start, size, MADV_POPULATE_WRITE);
#endif
    data_ = start;
    size_ = size;
    mapping_ = mapping;
    mapping_size_ = rounded + kLargePage;
    return;
  }
#endif
  heap_.reset(new (std::nothrow) char[size]);
  data_ = heap_.get();
  // On failure size_ stays 0, matching the null data().
  if (data_) size_ = size;
}

BulkBuffer::~BulkBuffer() { release(); }

BulkBuffer::BulkBuffer(BulkBuffer&& other) noexcept { take(other); }

BulkBuffer& BulkBuffer::operator=(BulkBuffer&& other) noexcept {
  // Without this check, a self-move would release the memory before take reads it.
  if (this != &other) {
    release();
    take(other);
  }
  return *this;
}

void BulkBuffer::take(BulkBuffer& other) {
  data_ = other.data_;
  size_ = other.size_;
  mapping_ = other.mapping_;
  mapping_size_ = other.mapping_size_;
  heap_ = std::move(other.heap_);
  other.data_ = nullptr;
  other.size_ = 0;
  other.mapping_ = nullptr;
  other.mapping_size_ = 0;
}

void BulkBuffer::release() {
#if defined(__linux__)
  // Unmaps from the original mapping address with its full length, not from the aligned data_.
  if (mapping_) munmap(mapping_, mapping_size_);
#endif
  heap_.reset();
  data_ = nullptr;
  size_ = 0;
  mapping_ = nullptr;
  mapping_size_ = 0;
}

}  // namespace zadkit::platform

#include "platform/bulk_buffer.h"

#include <new>
#include <utility>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace zadkit::platform {

BulkBuffer::BulkBuffer(std::size_t size) {
  if (size == 0) return;
#if defined(MAP_POPULATE)
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (memory != MAP_FAILED) {
    data_ = static_cast<char*>(memory);
    size_ = size;
    mapped_ = true;
    return;
  }
#endif
  data_ = new (std::nothrow) char[size];
  if (data_) size_ = size;
}

BulkBuffer::~BulkBuffer() { release(); }

BulkBuffer::BulkBuffer(BulkBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

BulkBuffer& BulkBuffer::operator=(BulkBuffer&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, false);
  }
  return *this;
}

void BulkBuffer::release() {
  if (!data_) return;
#if defined(MAP_POPULATE)
  if (mapped_) {
    munmap(data_, size_);
    data_ = nullptr;
    return;
  }
#endif
  delete[] data_;
  data_ = nullptr;
}

}  // namespace zadkit::platform

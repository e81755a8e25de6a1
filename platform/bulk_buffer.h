#pragma once
// Memory for a large, short-lived buffer such as a whole input file. Where the
// system allows it, the buffer lies in large pages that are made present when
// it is taken: a handful of page faults and TLB entries instead of one per
// 4 KiB page on first touch, which costs far more (markedly so in virtual
// machines). The content starts undefined.
#include <cstddef>
#include <memory>

namespace zadkit::platform {

class BulkBuffer {
 public:
  BulkBuffer() = default;
  explicit BulkBuffer(std::size_t size);
  ~BulkBuffer();
  BulkBuffer(BulkBuffer&& other) noexcept;
  BulkBuffer& operator=(BulkBuffer&& other) noexcept;
  BulkBuffer(const BulkBuffer&) = delete;
  BulkBuffer& operator=(const BulkBuffer&) = delete;

  // nullptr when the memory could not be had (or the size is 0).
  char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void release();
  void take(BulkBuffer& other);
  char* data_ = nullptr;
  std::size_t size_ = 0;
  void* mapping_ = nullptr;  // the whole mapping when the memory is mapped
  std::unique_ptr<char[]> heap_;  // the memory when it could not be mapped
  std::size_t mapping_size_ = 0;
};

}  // namespace zadkit::platform

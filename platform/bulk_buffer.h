#pragma once
// Memory for a large, short-lived buffer such as a whole input file. Its pages
// are made present when it is taken, in one call to the system, instead of one
// page fault per page on first touch, which costs far more (markedly so in
// virtual machines). The content starts undefined.
#include <cstddef>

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
  char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
};

}  // namespace zadkit::platform

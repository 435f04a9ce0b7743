#pragma once
// A fixed-capacity array that is allocated once and left uninitialised, so the operating
// system maps only the pages a conversion actually writes: memory follows the song's
// length, not the table's capacity. Readers must only read entries that were written.

#include <cstddef>
#include <memory>

namespace convzbl {

template <typename T>
class LazyArray {
 public:
  explicit LazyArray(std::size_t capacity)
      : data_(std::make_unique_for_overwrite<T[]>(capacity)), capacity_(capacity) {}

  std::size_t capacity() const { return capacity_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }

 private:
  std::unique_ptr<T[]> data_;
  std::size_t capacity_;
};

}  // namespace convzbl

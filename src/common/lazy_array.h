#pragma once
// A fixed-capacity array that is reserved once and left unwritten, so the operating system
// maps only the pages a conversion actually writes: memory follows the song's length, not
// the table's capacity. Fresh pages read as zero, but readers must still only read entries
// that were written.
//
// Large arrays are reserved straight from the kernel. Their first kSmallPageHead bytes stay
// on 4 KB pages, so a short song stays small; beyond that the kernel is asked for 2 MB pages,
// which a long song fills with one fault each instead of 512.

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace convzbl {

namespace lazy_memory {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kSmallPageHead = std::size_t(1) << 20;
// Below this the allocator's own reservation serves just as well.
constexpr std::size_t kDirectReservation = std::size_t(256) << 10;

// Reserves `bytes` of zero, unmapped memory; the result is to be given back with release().
inline void* reserve(std::size_t bytes) {
  void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t huge_from = (start + kSmallPageHead + kHugePage - 1) & ~(kHugePage - 1);
  if (huge_from < start + bytes) {
    // Advice only: where the kernel has no huge pages the range keeps 4 KB pages.
    madvise(reinterpret_cast<void*>(huge_from), start + bytes - huge_from, MADV_HUGEPAGE);
  }
  return base;
}

inline void release(void* base, std::size_t bytes) {
  munmap(base, bytes);
}

// Asks the kernel to map the pages of [base + from, base + to) now, as writing them would,
// without changing a byte: another thread may take the faults that the writer would take.
// Advice only; where the kernel cannot, the writer takes them as before. The kernel holds
// the process's mapping lock while it maps, and a thread that starts or maps memory waits
// for it, so the range is mapped 64 KB at a time.
inline void populate(void* base, std::size_t from, std::size_t to) {
  constexpr std::size_t kPage = 4096;
  constexpr std::size_t kStep = std::size_t(64) << 10;
  from &= ~(kPage - 1);
  to = (to + kPage - 1) & ~(kPage - 1);
#ifdef MADV_POPULATE_WRITE
  for (std::size_t at = from; at < to; at += kStep) {
    madvise(static_cast<char*>(base) + at, std::min(kStep, to - at), MADV_POPULATE_WRITE);
  }
#else
  (void)base;
#endif
}

}  // namespace lazy_memory

template <typename T>
class LazyArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit LazyArray(std::size_t capacity) : capacity_(capacity) {
    const std::size_t bytes = capacity * sizeof(T);
    if (bytes >= lazy_memory::kDirectReservation) {
      data_ = static_cast<T*>(lazy_memory::reserve(bytes));
      direct_ = true;
    } else {
      data_ = static_cast<T*>(::operator new(bytes == 0 ? 1 : bytes, std::align_val_t(alignof(T))));
    }
  }
  ~LazyArray() {
    if (data_ == nullptr) return;
    if (direct_) {
      lazy_memory::release(data_, capacity_ * sizeof(T));
    } else {
      ::operator delete(data_, std::align_val_t(alignof(T)));
    }
  }
  LazyArray(LazyArray&& other) noexcept
      : data_(other.data_), capacity_(other.capacity_), direct_(other.direct_) {
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.direct_ = false;
  }
  LazyArray& operator=(LazyArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
    std::swap(direct_, other.direct_);
    return *this;
  }

  std::size_t capacity() const { return capacity_; }
  // Maps the pages of elements [first, first + count) ahead of their writer (see
  // lazy_memory::populate); a reservation small enough to come from the allocator is left.
  void populate(std::size_t first, std::size_t count) {
    if (!direct_ || first >= capacity_) return;
    const std::size_t end = first + std::min(count, capacity_ - first);
    lazy_memory::populate(data_, first * sizeof(T), end * sizeof(T));
  }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }
  const T* data() const { return data_; }

 private:
  T* data_ = nullptr;
  std::size_t capacity_;
  bool direct_ = false;
};

}  // namespace convzbl

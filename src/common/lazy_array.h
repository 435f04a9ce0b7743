#pragma once
// A fixed-capacity array that is reserved once and left unwritten, so the operating system
// maps only the pages a conversion actually writes: memory follows the song's length, not
// the table's capacity. Fresh pages read as zero, but readers must still only read entries
// that were written.
//
// Large arrays are reserved straight from the system (table_memory.h), with large pages past
// their first megabyte.

// Under the address sanitizer the bytes between two arrays of a TableSpace are marked
// unaddressable, so an access past an array's end is reported as it is on the heap.
#if defined(__SANITIZE_ADDRESS__)
#define CONVZBL_TABLE_GUARDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONVZBL_TABLE_GUARDS 1
#endif
#endif
#ifdef CONVZBL_TABLE_GUARDS
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "common/table_memory.h"

namespace convzbl {

// One reservation that several lazy arrays are carved from, each starting on a page of its
// own, with a page that is never touched after it. Every reservation costs the kernel a
// mapping and the program a system call, and a conversion's tables are dozens of arrays:
// their owners reserve once for all of them, having added up what each array takes with
// room().
class TableSpace {
 public:
  // What an array of `capacity` T takes of a space, the page after it included.
  template <typename T>
  static constexpr std::size_t room(std::size_t capacity) {
    return table_memory::whole_pages(capacity * sizeof(T)) + table_memory::kPage;
  }

  explicit TableSpace(std::size_t bytes) : size_(bytes) {
    if (size_ != 0) base_ = static_cast<char*>(table_memory::reserve(size_));
  }
  ~TableSpace() {
    if (base_ == nullptr) return;
#ifdef CONVZBL_TABLE_GUARDS
    ASAN_UNPOISON_MEMORY_REGION(base_, size_);  // the next mapping here starts clean
#endif
    table_memory::release(base_, size_);
  }
  // A moved space keeps its memory where it is, so the arrays carved from it stay valid.
  TableSpace(TableSpace&& other) noexcept
      : base_(std::exchange(other.base_, nullptr)),
        size_(std::exchange(other.size_, 0)),
        used_(std::exchange(other.used_, 0)) {}
  TableSpace& operator=(TableSpace&& other) noexcept {
    std::swap(base_, other.base_);
    std::swap(size_, other.size_);
    std::swap(used_, other.used_);
    return *this;
  }

  // The next room<T>(capacity) bytes. An owner that asks for more than it added up has a
  // fault of its own, which no input can cause.
  template <typename T>
  T* take(std::size_t capacity) {
    const std::size_t bytes = room<T>(capacity);
    if (bytes > size_ - used_) throw std::logic_error("table space too small");
    char* at = base_ + used_;
    used_ += bytes;
    table_memory::advise_huge_pages(at, capacity * sizeof(T));
#ifdef CONVZBL_TABLE_GUARDS
    ASAN_POISON_MEMORY_REGION(at + capacity * sizeof(T), bytes - capacity * sizeof(T));
#endif
    return reinterpret_cast<T*>(at);
  }
  // Bytes not yet taken: none, once its owner is built.
  std::size_t spare() const {
    return size_ - used_;
  }

 private:
  char* base_ = nullptr;
  std::size_t size_;
  std::size_t used_ = 0;
};

template <typename T>
class LazyArray {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  explicit LazyArray(std::size_t capacity) : capacity_(capacity) {
    const std::size_t bytes = capacity * sizeof(T);
    if (bytes >= table_memory::kDirectReservation) {
      data_ = static_cast<T*>(table_memory::reserve(bytes));
      table_memory::advise_huge_pages(data_, bytes);
      owner_ = Owner::own_mapping;
    } else {
      data_ = static_cast<T*>(::operator new(bytes == 0 ? 1 : bytes, std::align_val_t(alignof(T))));
    }
  }
  // Carved from `space`, which must outlive the array.
  LazyArray(TableSpace& space, std::size_t capacity)
      : data_(space.take<T>(capacity)), capacity_(capacity), owner_(Owner::space) {}
  ~LazyArray() {
    if (data_ == nullptr) return;
    if (owner_ == Owner::own_mapping) {
      table_memory::release(data_, capacity_ * sizeof(T));
    } else if (owner_ == Owner::allocator) {
      ::operator delete(data_, std::align_val_t(alignof(T)));
    }
  }
  LazyArray(LazyArray&& other) noexcept
      : data_(other.data_), capacity_(other.capacity_), owner_(other.owner_) {
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.owner_ = Owner::allocator;
  }
  LazyArray& operator=(LazyArray&& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(capacity_, other.capacity_);
    std::swap(owner_, other.owner_);
    return *this;
  }

  std::size_t capacity() const { return capacity_; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* data() { return data_; }
  const T* data() const { return data_; }

 private:
  // Where the memory came from, so it goes back there.
  enum class Owner : uint8_t { allocator, own_mapping, space };
  T* data_ = nullptr;
  std::size_t capacity_;
  Owner owner_ = Owner::allocator;
};

// An allocator whose memory comes straight from the system, zero and unmapped, and whose
// elements are default-initialised: a vector of bytes made with it touches no page until a
// byte is written, yet reads as zero. For one big table per run, such as the kit's data area;
// each allocation is a mapping of its own.
template <typename T>
struct UntouchedAllocator {
  static_assert(std::is_trivially_default_constructible_v<T>);
  using value_type = T;
  UntouchedAllocator() = default;
  template <typename U>
  explicit UntouchedAllocator(const UntouchedAllocator<U>&) {}

  // With an untouched page after the elements, as in a TableSpace, and under the address
  // sanitizer the bytes past the last element unaddressable.
  T* allocate(std::size_t count) {
    void* data = table_memory::reserve(room(count));
#ifdef CONVZBL_TABLE_GUARDS
    const std::size_t bytes = count * sizeof(T);
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(data) + bytes, room(count) - bytes);
#endif
    return static_cast<T*>(data);
  }
  void deallocate(T* data, std::size_t count) {
#ifdef CONVZBL_TABLE_GUARDS
    ASAN_UNPOISON_MEMORY_REGION(data, room(count));
#endif
    table_memory::release(data, room(count));
  }
  static std::size_t room(std::size_t count) {
    return table_memory::whole_pages(count * sizeof(T)) + table_memory::kPage;
  }
  // Default insertion writes nothing; a value given is written as usual.
  template <typename U>
  void construct(U* at) {
    ::new (static_cast<void*>(at)) U;
  }
  template <typename U, typename... Args>
  void construct(U* at, Args&&... args) {
    ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const UntouchedAllocator<U>&) const {
    return true;
  }
};

}  // namespace convzbl

/*
 * Replaces the program's operator new and delete with versions built on malloc and free that add
 * to one shared tally. An AllocationCounter remembers the tally at its start and reports how far
 * it has moved since. Plain and aligned blocks are laid out differently, so each kind has to go
 * back through its own delete.
 */
#include "support/allocation_counter.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// The checks are nested because a preprocessor without __has_feature could not parse the call, not
// even behind an &&.
#define CONVZBL_RUNTIME_OWNS_NEW 1
#endif
#endif

namespace {

// Shared by all threads and never lowered by a delete. It is initialised at compile time, so
// allocations made by other files' static constructors find it ready.
std::atomic<std::size_t> allocations{0};

#ifndef CONVZBL_RUNTIME_OWNS_NEW

void* counted_allocation(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which new must not do, so an empty request asks for one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// Not every C library has aligned_alloc, so an aligned block is cut from a larger plain one,
// with the plain one's address kept just before it for the aligned delete.
void* counted_aligned_allocation(std::size_t size, std::align_val_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t align = static_cast<std::size_t>(alignment);
  void* block = std::malloc(size + align + sizeof(void*));
  if (block == nullptr) throw std::bad_alloc();
  // With 8-byte pointers, a block at 0x1010 and alignment 64: 0x1018 is rounded up to 0x1040 and
  // the note goes to 0x1038. The mask works because alignments are powers of two.
  const std::uintptr_t after_note = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
  void** aligned = reinterpret_cast<void**>((after_note + align - 1) & ~(align - 1));
  aligned[-1] = block;
  return aligned;
}

void aligned_free(void* p) {
  if (p != nullptr) std::free(static_cast<void**>(p)[-1]);
}

#endif

}  // namespace

#ifndef CONVZBL_RUNTIME_OWNS_NEW
void* operator new(std::size_t size) {
  return counted_allocation(size);
}
void* operator new[](std::size_t size) {
  return counted_allocation(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
  return counted_aligned_allocation(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return counted_aligned_allocation(size, a);
}
// The nothrow forms too (std::stable_sort's buffer uses one), so every form of new is
// matched by these deletes.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // This form reports failure by returning null, so malloc's result is passed on as it is.
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  aligned_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  aligned_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  aligned_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  aligned_free(p);
}

#endif

namespace convzbl::testing {

bool AllocationCounter::available() {
#ifdef CONVZBL_RUNTIME_OWNS_NEW
  return false;
#else
  return true;
#endif
}

AllocationCounter::AllocationCounter() : start_(allocations.load()) {}
AllocationCounter::~AllocationCounter() = default;
// Counts calls from every thread, not blocks still held.
std::size_t AllocationCounter::count() const {
  return allocations.load() - start_;
}

}  // namespace convzbl::testing

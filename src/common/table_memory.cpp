/*
 * Backs the tables with private anonymous mappings; release needs the same base and size that
 * reserve was given, since nothing here records them.
 */
#include "common/table_memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace convzbl::table_memory {

void* reserve(std::size_t bytes) {
  void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  return base;
}

void release(void* base, std::size_t bytes) {
  munmap(base, bytes);
}

void advise_huge_pages(void* base, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  // Rounds up to a 2 MB boundary: start 0x40000000 gives 0x40200000.
  const std::uintptr_t huge_from = (start + kSmallPageHead + kHugePage - 1) & ~(kHugePage - 1);
  // A range ending earlier gets no advice; its unsigned length would wrap.
  if (huge_from < start + bytes) {
    madvise(reinterpret_cast<void*>(huge_from), start + bytes - huge_from, MADV_HUGEPAGE);
  }
}

}  // namespace convzbl::table_memory

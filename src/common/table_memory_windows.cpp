#include <windows.h>

#include <new>

#include "common/table_memory.h"

namespace convzbl::table_memory {

// A committed range is still backed lazily: each page is made, zero, on its first touch, so
// a short song pays only for the pages it writes, as with an anonymous mapping. Committing
// only reserves room in the page file for the rest.
void* reserve(std::size_t bytes) {
  void* base = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (base == nullptr) throw std::bad_alloc();
  return base;
}

void release(void* base, std::size_t) {
  VirtualFree(base, 0, MEM_RELEASE);
}

// Large pages on Windows are locked in memory and need a privilege that users do not have:
// the tables keep small pages.
void advise_huge_pages(void*, std::size_t) {}

}  // namespace convzbl::table_memory

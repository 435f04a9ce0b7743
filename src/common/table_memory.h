#pragma once
// Memory for the big tables of a conversion, straight from the system: reserved zero and
// unmapped, so only the pages a song writes are ever mapped. Past the first megabyte of a
// range the system is asked for 2 MB pages, which a long song fills with one fault each
// instead of 512, while a short song stays on 4 KB pages.

#include <cstddef>

namespace convzbl::table_memory {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kSmallPageHead = std::size_t(1) << 20;
// Below this the allocator's own reservation serves just as well.
constexpr std::size_t kDirectReservation = std::size_t(256) << 10;

// Reserves `bytes` of zero, unmapped memory, to be given back with release(); throws
// std::bad_alloc when the system refuses.
void* reserve(std::size_t bytes);
void release(void* base, std::size_t bytes);

// Asks for large pages for the part of [base, base + bytes) past its first kSmallPageHead
// bytes. Advice only: where the system has none the range keeps small pages.
void advise_huge_pages(void* base, std::size_t bytes);

constexpr std::size_t whole_pages(std::size_t bytes) {
  return (bytes + kPage - 1) & ~(kPage - 1);
}

}  // namespace convzbl::table_memory

// The conversion reserves a few hundred MiB of big, lazily filled tables. Under the address
// sanitizer every free of such a table poisons its whole shadow (an eighth of its size),
// which made one fuzzed conversion cost a tenth of a second. Here the big array allocations
// of the fuzz target bypass the sanitizer's heap: each is mapped directly with its end flush
// against an inaccessible guard page, so reading or writing one element past a table still
// stops the run, and unmapping costs nothing. Small allocations keep the sanitizer's heap.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <new>

namespace {

constexpr std::size_t kBigTable = std::size_t(1) << 20;

struct Mapping {
  void* base;
  std::size_t length;
};

std::map<void*, Mapping>& mappings() {
  static auto* table = new std::map<void*, Mapping>;
  return *table;
}

std::size_t page_size() {
  static const std::size_t size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

void* map_guarded(std::size_t size) {
  const std::size_t page = page_size();
  const std::size_t data_pages = (size + page - 1) / page;
  const std::size_t length = (data_pages + 1) * page;
  char* base = static_cast<char*>(
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
             -1, 0));
  if (base == MAP_FAILED) throw std::bad_alloc();
  ::mprotect(base + data_pages * page, page, PROT_NONE);
  // The start keeps the 16-byte alignment new[] promises; the end is flush with the guard
  // page whenever the size is a multiple of 16, as every big table of the conversion is.
  void* start = base + data_pages * page - ((size + 15) & ~std::size_t(15));
  mappings()[start] = {base, length};
  return start;
}

}  // namespace

void* operator new[](std::size_t size) {
  if (size >= kBigTable) return map_guarded(size);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void operator delete[](void* p) noexcept {
  if (p == nullptr) return;
  auto& table = mappings();
  const auto mapping = table.find(p);
  if (mapping == table.end()) {
    std::free(p);
    return;
  }
  ::munmap(mapping->second.base, mapping->second.length);
  table.erase(mapping);
}

void operator delete[](void* p, std::size_t) noexcept { operator delete[](p); }

#pragma once
// Finds the first earlier entry with exactly the same bytes without comparing against every
// earlier entry: entries are kept in an open-addressing table keyed by a hash of their
// bytes, and only entries with an equal hash and length are compared byte for byte.
// The bytes an entry names must stay in place while the index lives.

#include <cstdint>
#include <span>
#include <vector>

namespace convzbl {

class ByteStringIndex {
 public:
  // Sized once for at most max_entries additions.
  explicit ByteStringIndex(std::size_t max_entries);

  // The id of the earliest added entry whose bytes equal bytes; when there is none, bytes
  // are added under id and id is returned.
  int32_t find_or_add(std::span<const uint8_t> bytes, int32_t id);

 private:
  struct Entry {
    uint64_t hash;
    const uint8_t* data;
    int32_t length;
    int32_t id;  // -1: free slot
  };
  std::vector<Entry> slots_;
  std::size_t mask_;
};

uint64_t hash_bytes(std::span<const uint8_t> bytes);

}  // namespace convzbl

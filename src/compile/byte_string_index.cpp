/*
 * Looks up byte strings by hash with linear probing in a table that is sized once and never grows;
 * a miss stores the caller's pointer, not a copy of the bytes.
 */
#include "compile/byte_string_index.h"

#include <cstring>

namespace convzbl {

uint64_t hash_bytes(std::span<const uint8_t> bytes) {
  uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

namespace {

// A power of two lets a mask pick the slot: 9 entries need 18 slots and get 32. The free half also
// ends find_or_add's probe loop, which has no other stop on a miss.
std::size_t table_size_for(std::size_t entries) {
  std::size_t size = 16;
  while (size < entries * 2) size *= 2;  // load stays at or below one half
  return size;
}

}  // namespace

ByteStringIndex::ByteStringIndex(std::size_t max_entries)
    : slots_(table_size_for(max_entries), Entry{0, nullptr, 0, -1}), mask_(slots_.size() - 1) {}

int32_t ByteStringIndex::find_or_add(std::span<const uint8_t> bytes, int32_t id) {
  const uint64_t hash = hash_bytes(bytes);
  const auto length = int32_t(bytes.size());
  for (std::size_t slot = std::size_t(hash) & mask_;; slot = (slot + 1) & mask_) {
    Entry& entry = slots_[slot];
    // Entries are never removed, so a free slot proves that no equal entry lies further along.
    if (entry.id < 0) {
      entry = Entry{hash, bytes.data(), length, id};
      return id;
    }
    if (entry.hash == hash && entry.length == length &&
        (length == 0 || std::memcmp(entry.data, bytes.data(), bytes.size()) == 0)) {
      return entry.id;
    }
  }
}

}  // namespace convzbl

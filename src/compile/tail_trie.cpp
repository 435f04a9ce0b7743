/*
 * Finds the longest tail a byte string shares with strings inserted before. Insertion and query
 * both walk from the last byte towards the first, through child links kept in one hash table that
 * never grows. After inserting {1,2,3} as 0 and {9,2,3} as 1, the query {5,2,3} yields part 0 with
 * count 2.
 */
#include "compile/tail_trie.h"

namespace convzbl {

namespace {

std::size_t table_size_for(std::size_t entries) {
  // Doubling keeps the size a power of two, as the slot mask needs, and at least twice the
  // entries, so a probe always meets a free slot: 100 entries give 256.
  std::size_t size = 16;
  while (size < entries * 2) size *= 2;
  return size;
}

uint64_t link_key(int32_t node, uint8_t byte) {
  // The + 1 keeps the root's link for byte 0 from looking like a free slot.
  return uint64_t(node) * 256 + byte + 1;
}

std::size_t link_slot(uint64_t key) {
  return std::size_t((key * 0x9E3779B97F4A7C15ull) >> 20);
}

}  // namespace

TailTrie::TailTrie(std::size_t max_bytes)
    : keys_(table_size_for(max_bytes), 0), children_(keys_.size(), 0), mask_(keys_.size() - 1) {
  node_part_.reserve(max_bytes + 1);
  node_part_.push_back(-1);
}

int32_t TailTrie::child(int32_t node, uint8_t byte) const {
  const uint64_t key = link_key(node, byte);
  for (std::size_t slot = link_slot(key) & mask_;; slot = (slot + 1) & mask_) {
    if (keys_[slot] == key) return children_[slot];
    if (keys_[slot] == 0) return -1;
  }
}

void TailTrie::add_child(int32_t node, uint8_t byte, int32_t child_node) {
  const uint64_t key = link_key(node, byte);
  // Expects the link to be absent, as insert has just checked.
  std::size_t slot = link_slot(key) & mask_;
  while (keys_[slot] != 0) slot = (slot + 1) & mask_;
  keys_[slot] = key;
  children_[slot] = child_node;
}

void TailTrie::insert(std::span<const uint8_t> part, int32_t id) {
  int32_t node = 0;
  for (std::size_t i = part.size(); i-- > 0;) {
    int32_t next = child(node, part[i]);
    if (next < 0) {
      next = int32_t(node_part_.size());
      // Only new nodes take this id; shared ones keep their earlier part.
      node_part_.push_back(id);
      add_child(node, part[i], next);
    }
    node = next;
  }
}

TailTrie::Match TailTrie::longest_common_tail(std::span<const uint8_t> part) const {
  Match match;
  int32_t node = 0;
  for (std::size_t i = part.size(); i-- > 0;) {
    const int32_t next = child(node, part[i]);
    if (next < 0) break;
    node = next;
    ++match.count;
  }
  if (match.count > 0) match.part = node_part_[std::size_t(node)];
  return match;
}

}  // namespace convzbl

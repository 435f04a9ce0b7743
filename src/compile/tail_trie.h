#pragma once
// Longest common tail against all earlier parts, without comparing against each of them.
// Parts are inserted into a trie of their bytes read from the end; a query walks the trie
// along its own bytes from the end. The deepest node reached is the longest common tail any
// inserted part has with the query, and every part with that tail passes through the node;
// each node remembers the part that created it, which, as parts are inserted in ascending
// order, is the lowest-numbered of them. So the answer is the first part with the longest
// common tail, as a scan of all earlier parts in order would find it.

#include <cstdint>
#include <span>
#include <vector>

namespace convzbl {

class TailTrie {
 public:
  // Sized once for at most max_bytes inserted bytes in total.
  explicit TailTrie(std::size_t max_bytes);

  void insert(std::span<const uint8_t> part, int32_t id);

  struct Match {
    int32_t part = -1;  // -1 when no inserted part ends with the query's last byte
    int32_t count = 0;  // bytes of the common tail
  };
  Match longest_common_tail(std::span<const uint8_t> part) const;

 private:
  int32_t child(int32_t node, uint8_t byte) const;
  void add_child(int32_t node, uint8_t byte, int32_t child_node);

  std::vector<int32_t> node_part_;  // the part that created each node; node 0 is the root
  // Child links, open addressing: key = node * 256 + byte + 1 (0 marks a free slot).
  std::vector<uint64_t> keys_;
  std::vector<int32_t> children_;
  std::size_t mask_;
};

}  // namespace convzbl

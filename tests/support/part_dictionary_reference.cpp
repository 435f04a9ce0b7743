/*
 * Fills the part and list tables by plain search, comparing an entry with those before it. Merging
 * has to run before tail sharing, which reads part_same to leave duplicates alone. Tail sharing
 * goes through the parts in rising order, since a part may point into an earlier one whose own
 * sharing is already settled.
 */
#include "support/part_dictionary_reference.h"

#include <cstring>

namespace convzbl::testing {

namespace {

const uint8_t* part_data(const StreamTables& stream, int32_t part) {
  return stream.part_pool.data() + stream.part_offset[part];
}

}  // namespace

void reference_merge_identical_parts(StreamTables& stream) {
  for (int32_t i = 0; i < stream.segment_count; ++i) {
    stream.part_same[i] = i;
    for (int32_t j = 0; j < i; ++j) {
      if (stream.part_length[j] == stream.part_length[i] &&
          std::memcmp(part_data(stream, j), part_data(stream, i),
                      std::size_t(stream.part_length[i])) == 0) {
        // The search stops at the first match, so the lowest index wins: parts A, B, A give 0, 1,
        // 0.
        stream.part_same[i] = j;
        break;
      }
    }
  }
}

void reference_share_tails(CodeLengthRule code_length, StreamTables& stream) {
  for (int32_t k = 0; k < stream.segment_count; ++k) {
    // Set before the early exits below, so a part that shares nothing counts as wholly its own.
    stream.share_flag[k] = 0;
    stream.own_length[k] = stream.part_length[k];
    if (code_length == nullptr) continue;
    const int32_t length_k = stream.part_length[k];
    const uint8_t* bytes_k = part_data(stream, k);
    int32_t best = -1;
    int32_t best_count = 0;
    for (int32_t j = 0; j < k; ++j) {
      const int32_t length_j = stream.part_length[j];
      const uint8_t* bytes_j = part_data(stream, j);
      int32_t count = 0;
      while (count < length_j && count < length_k &&
             bytes_j[length_j - 1 - count] == bytes_k[length_k - 1 - count]) {
        ++count;
      }
      // The strict comparison keeps the earliest part when two match equally far.
      if (count > best_count) {
        best = j;
        best_count = count;
      }
    }
    if (best < 0) continue;
    const int32_t j = best;
    const int32_t length_j = stream.part_length[j];
    int32_t tail = best_count;
    // A match inside part j may begin in the middle of a code, so it is shortened to the next code
    // start. With 10 bytes in j, 6 matching and codes of 3 bytes, the walk passes 3 and stops at
    // 6, leaving a tail of 4. A code length of 0 would never end the walk.
    if (best_count != length_j) {
      int32_t boundary = 0;
      while (boundary < length_j - best_count) {
        boundary += code_length(part_data(stream, j)[boundary]);
      }
      tail = length_j - boundary;
    }
    // Wholly equal parts are left to part_same, and tails under 4 bytes are not shared.
    if ((tail == length_j && tail == length_k) || tail < 4 || stream.part_same[k] != k) continue;
    // The split must start a code of k as well.
    int32_t split = 0;
    while (split < length_k - tail) split += code_length(part_data(stream, k)[split]);
    if (split != length_k - tail) continue;
    int32_t owner = j;
    int32_t offset = length_j - tail;
    // Part j may itself keep only its first bytes, so the offset is followed to where the tail's
    // first byte is stored. With own_length 5, offset 7 becomes share_offset + 2 in the next part.
    // The index falls at every step, so the chain ends.
    while (stream.share_flag[owner] != 0 && offset >= stream.own_length[owner]) {
      offset = stream.share_offset[owner] + (offset - stream.own_length[owner]);
      owner = stream.share_part[owner];
    }
    if (owner != j) {
      // Redirected into the owner's bytes: only where one of its codes starts.
      int32_t boundary = 0;
      while (boundary < offset) boundary += code_length(part_data(stream, owner)[boundary]);
      if (boundary != offset) continue;
    }
    stream.share_flag[k] = 1;
    stream.share_part[k] = owner;
    stream.share_offset[k] = offset;
    // Part k keeps the bytes before the split; the rest is read from the owner.
    stream.own_length[k] = length_k - tail;
  }
}

std::vector<int32_t> reference_list_same(const StreamTables& stream) {
  std::vector<int32_t> same(std::size_t(stream.list_count));
  for (int32_t n = 0; n < stream.list_count; ++n) {
    same[std::size_t(n)] = n;
    for (int32_t m = 0; m < n; ++m) {
      if (stream.list_length[m] == stream.list_length[n] &&
          std::memcmp(stream.list_pool.data() + stream.list_offset[m],
                      stream.list_pool.data() + stream.list_offset[n],
                      std::size_t(stream.list_length[n])) == 0) {
        // As with parts, the earliest equal list is taken.
        same[std::size_t(n)] = m;
        break;
      }
    }
  }
  return same;
}

}  // namespace convzbl::testing

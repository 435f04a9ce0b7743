/*
 * Lays parts end to end in the stream's part pool and records an offset and length for each, which
 * is also how the read functions find the bytes again.
 */
#include "support/stream_fixture.h"

#include <algorithm>

namespace convzbl::testing {

void store_parts(StreamTables& stream, const std::vector<PlacedPart>& parts) {
  // Resetting both counters discards earlier parts, so a stream can be filled again.
  stream.segment_count = 0;
  stream.part_pool_fill = 0;
  for (const PlacedPart& part : parts) {
    const int32_t i = stream.segment_count++;
    stream.segments[i] = Segment{part.position, 0, 1, part.channel};
    // The offset is taken before the fill level moves on: parts of 3 and 5 bytes get offsets 0 and
    // 3 and leave the fill at 8. The copy doesn't grow the pool, so the bytes must fit.
    stream.part_offset[i] = stream.part_pool_fill;
    stream.part_length[i] = int32_t(part.bytes.size());
    std::copy(part.bytes.begin(), part.bytes.end(),
              stream.part_pool.data() + stream.part_pool_fill);
    stream.part_pool_fill += int32_t(part.bytes.size());
  }
}

void store_parts(StreamTables& stream, const std::vector<Bytes>& parts) {
  std::vector<PlacedPart> placed;
  for (std::size_t i = 0; i < parts.size(); ++i) placed.push_back({0, int32_t(i), parts[i]});
  store_parts(stream, placed);
}

Bytes part_bytes(const StreamTables& stream, int32_t part) {
  const uint8_t* first = stream.part_pool.data() + stream.part_offset[part];
  return Bytes(first, first + stream.part_length[part]);
}

Bytes list_bytes(const StreamTables& stream, int32_t list) {
  const uint8_t* first = stream.list_pool.data() + stream.list_offset[list];
  return Bytes(first, first + stream.list_length[list]);
}

}  // namespace convzbl::testing

#pragma once
// The tables of one compiled stream (SCC, PSG tone, noise or envelope): segments, the part
// pool with its dictionary tables, the pattern lists and the track table. Capacities differ
// per stream; entries at or above their counts are not meaningful and are never read.

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "common/lazy_array.h"

namespace convzbl {

constexpr int32_t kPartCapacity = 81920;
constexpr int32_t kMaxReferencedPart = 32767;  // the two-byte part reference holds 15 bits
constexpr int kListBufferBytes = 4096;
constexpr int kTrackPositions = 256;

struct Segment {
  int32_t position;
  int32_t first_tick;
  int32_t length;  // at least 1
  int32_t channel;
};
static_assert(sizeof(Segment) == 16);

struct StreamLimits {
  int channels;
  int32_t segment_capacity;
  int32_t part_pool_bytes;
  int32_t list_pool_bytes;
  int32_t list_capacity;
  const char* name = "";  // names the stream in messages
};

constexpr StreamLimits kSccStreamLimits{5, 262144, 1310720, 524288, 1280, "SCC"};
constexpr StreamLimits kToneStreamLimits{3, 262144, 1310720, 524288, 768, "PSG tone"};
constexpr StreamLimits kNoiseStreamLimits{1, 65536, 491520, 131072, 512, "PSG noise"};
constexpr StreamLimits kEnvelopeStreamLimits{1, 65536, 163840, 131072, 512, "PSG envelope"};

// The arrays lie in one reservation, declared first.
struct StreamTables {
  explicit StreamTables(const StreamLimits& stream_limits)
      : limits(stream_limits),
        space(room(stream_limits)),
        segments(space, stream_limits.segment_capacity),
        part_offset(space, kPartCapacity),
        part_length(space, kPartCapacity),
        part_same(space, kPartCapacity),
        share_flag(space, kPartCapacity),
        share_part(space, kPartCapacity),
        share_offset(space, kPartCapacity),
        own_length(space, kPartCapacity),
        part_refs(space, kPartCapacity),
        part_inlined(space, kPartCapacity),
        part_pool(space, stream_limits.part_pool_bytes),
        list_offset(space, stream_limits.list_capacity),
        list_length(space, stream_limits.list_capacity),
        list_channel(space, stream_limits.list_capacity),
        list_same(space, stream_limits.list_capacity),
        list_pool(space, stream_limits.list_pool_bytes) {}

  static constexpr std::size_t room(const StreamLimits& limits) {
    const auto ints = [](int32_t n) { return TableSpace::room<int32_t>(std::size_t(n)); };
    const auto bytes = [](int32_t n) { return TableSpace::room<uint8_t>(std::size_t(n)); };
    return TableSpace::room<Segment>(std::size_t(limits.segment_capacity)) +
           7 * ints(kPartCapacity) + 2 * bytes(kPartCapacity) + bytes(limits.part_pool_bytes) +
           4 * ints(limits.list_capacity) + bytes(limits.list_pool_bytes);
  }

  StreamLimits limits;
  TableSpace space;

  LazyArray<Segment> segments;
  int32_t segment_count = 0;  // also the part count: part i is encoded from segment i

  LazyArray<int32_t> part_offset;
  LazyArray<int32_t> part_length;
  LazyArray<int32_t> part_same;
  LazyArray<uint8_t> share_flag;
  LazyArray<int32_t> share_part;
  LazyArray<int32_t> share_offset;
  LazyArray<int32_t> own_length;
  LazyArray<int32_t> part_refs;
  LazyArray<uint8_t> part_inlined;
  LazyArray<uint8_t> part_pool;
  int32_t part_pool_fill = 0;

  LazyArray<int32_t> list_offset;
  LazyArray<int32_t> list_length;
  LazyArray<int32_t> list_channel;
  LazyArray<int32_t> list_same;
  int32_t list_count = 0;
  LazyArray<uint8_t> list_pool;
  int32_t list_pool_fill = 0;

  int32_t track_list[5][kTrackPositions] = {};
};

}  // namespace convzbl

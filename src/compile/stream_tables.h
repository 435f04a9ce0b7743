#pragma once
// The tables of one compiled stream (SCC, PSG tone, noise or envelope): segments, the part
// pool with its dictionary tables, the pattern lists and the track table. Capacities differ
// per stream; entries at or above their counts are not meaningful and are never read.

#include <cstdint>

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

struct StreamTables {
  explicit StreamTables(const StreamLimits& stream_limits)
      : limits(stream_limits),
        segments(stream_limits.segment_capacity),
        part_offset(kPartCapacity),
        part_length(kPartCapacity),
        part_same(kPartCapacity),
        share_flag(kPartCapacity),
        share_part(kPartCapacity),
        share_offset(kPartCapacity),
        own_length(kPartCapacity),
        part_refs(kPartCapacity),
        part_inlined(kPartCapacity),
        part_pool(stream_limits.part_pool_bytes),
        list_offset(stream_limits.list_capacity),
        list_length(stream_limits.list_capacity),
        list_channel(stream_limits.list_capacity),
        list_same(stream_limits.list_capacity),
        list_pool(stream_limits.list_pool_bytes) {}

  StreamLimits limits;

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

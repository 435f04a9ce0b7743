#pragma once
// The machinery every compiled stream shares. A stream is built in these steps:
//
//   segment_stream        cut each channel's ticks of every position into segments
//   (the stream's own preparation of the snapshots runs here)
//   encode_parts          encode every segment into the part pool
//   merge_identical_parts part_same: the first part with the same bytes
//   share_tails           let a part end by jumping into the tail of an earlier part
//   count_references      part_refs: uses by segments plus parts sharing the tail
//   build_pattern_lists   one list per channel and position, identical lists, track table
//
// finish_parts runs the four middle steps in order. A stream supplies a StreamCoding: its
// cut flags, its segment encoder and, when it shares tails, its code-length rule. Steps that
// can meet input beyond the tables' capacities return a failed Status with one line.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/status.h"
#include "compile/position_table.h"
#include "compile/stream_tables.h"

namespace convzbl {

// The work arrays of one segment bound what a part can be.
constexpr int32_t kSegmentTickLimit = 1025;
constexpr int32_t kSegmentByteLimit = 4096;
// Parts shorter than this are always copied into the lists; shared tails are at least this long.
constexpr int32_t kMinReferencedBytes = 4;

// The bytes of one encoded segment.
struct PartBytes {
  // Left unwritten when made: only the first length bytes are ever read, and clearing 4 KB
  // for every segment cost more than encoding most segments.
  std::array<uint8_t, kSegmentByteLimit> bytes;
  int32_t length = 0;

  // Appends one byte; false (nothing written) when the segment's byte limit is reached.
  bool push(uint8_t b) {
    if (length >= kSegmentByteLimit) return false;
    bytes[length++] = b;
    return true;
  }
  std::span<const uint8_t> view() const { return {bytes.data(), std::size_t(length)}; }
};

// Bytes occupied by the code whose first byte is first_byte.
using CodeLengthRule = int (*)(uint8_t first_byte);

struct StreamCoding {
  // True when channel starts a new segment at tick (a tick inside a position). The streams
  // pass their rule to segment_stream_with instead; segment_stream reads this one.
  std::function<bool(int channel, uint32_t tick)> cut;
  // Writes the part of one segment. Fails with one line when the segment does not fit.
  std::function<Status(const Segment& segment, PartBytes& part)> encode;
  // nullptr for a stream that shares no tails (noise).
  CodeLengthRule code_length = nullptr;
};

// The refusal of a segment outside 1..kSegmentTickLimit ticks, naming it as `where`.
Status segment_length_refused(const std::string& where, const Segment& segment);

// The work arrays of an encoder hold kSegmentTickLimit ticks: refuses a segment outside
// 1..kSegmentTickLimit ticks, naming it as where() says. The name is built only for a
// refusal, since the encoders check every segment.
template <typename Where>
Status check_segment_fits(const Where& where, const Segment& segment) {
  if (segment.length >= 1 && segment.length <= kSegmentTickLimit) return Status::ok();
  return segment_length_refused(where(), segment);
}

// Resets the stream and fills its segment table, channel by channel, position by position.
// Fails for a segment over kSegmentTickLimit ticks or more segments than the tables hold.
Status segment_stream(const PositionTable& positions, const StreamCoding& coding,
                      StreamTables& stream);

// The refusals of segment_stream and the most parts a stream holds.
int32_t part_capacity(const StreamTables& stream);
Status position_without_ticks(const StreamTables& stream, int32_t position);
Status segment_over_tick_limit(const StreamTables& stream, int channel, int32_t position,
                               int32_t length);
Status parts_over_capacity(const StreamTables& stream, int32_t capacity);

// The segments of one channel, in order: add(segment) takes each and may refuse it. Stops at
// the first refusal or failure.
template <typename Cut, typename Add>
Status segment_channel(const PositionTable& positions, const Cut& cut, const StreamTables& stream,
                       int channel, const Add& add) {
  for (int32_t p = 0; p < positions.pn; ++p) {
    const int32_t start = positions.pos_start[p];
    const int32_t end = start + positions.pos_length[p];
    if (end <= start) return position_without_ticks(stream, p);
    int32_t first = start;
    for (int32_t tick = start + 1;; ++tick) {
      // The end test comes first: the tick at the end belongs to the next position and
      // may lie beyond the recorded ticks.
      const bool at_end = tick == end;
      if (!at_end && !cut(channel, uint32_t(tick))) continue;
      const int32_t length = tick - first;
      if (length > kSegmentTickLimit) return segment_over_tick_limit(stream, channel, p, length);
      Status added = add(Segment{p, first, length, channel});
      if (!added.is_ok()) return added;
      if (at_end) break;
      first = tick;
    }
  }
  return Status::ok();
}

// segment_stream with the cut rule as a type of its own: the rule is asked for every channel
// and tick, and called through a std::function it cannot be inlined into this loop.
template <typename Cut>
Status segment_stream_with(const PositionTable& positions, const Cut& cut, StreamTables& stream) {
  stream.segment_count = 0;
  const int32_t capacity = part_capacity(stream);
  const auto add = [&](const Segment& segment) {
    if (stream.segment_count >= capacity) return parts_over_capacity(stream, capacity);
    stream.segments[stream.segment_count++] = segment;
    return Status::ok();
  };
  for (int channel = 0; channel < stream.limits.channels; ++channel) {
    Status segmented = segment_channel(positions, cut, stream, channel, add);
    if (!segmented.is_ok()) return segmented;
  }
  return Status::ok();
}

// Encodes every segment in order and appends its bytes to the part pool.
// Fails when the pool is full or a segment encodes beyond kSegmentByteLimit.
Status encode_parts(const StreamCoding& coding, StreamTables& stream);

// part_same of every part: the first part with exactly the same bytes.
void merge_identical_parts(StreamTables& stream);

// Tail sharing: share_flag, share_part, share_offset, own_length of every part. Each part
// takes the earlier part with the longest common tail (the first of equals), aligns the
// tail to a code boundary of that part and keeps it when it is at least kMinReferencedBytes
// long. A tail that lies inside the borrowed tail of the chosen part is redirected to the
// part that holds those bytes itself, so every jump lands in bytes that are written out;
// when the redirected entry would fall inside a code of that part, the tail is not shared.
// Without a code-length rule no part shares a tail.
void share_tails(CodeLengthRule code_length, StreamTables& stream);

// part_refs of every part; run after share_tails.
void count_references(StreamTables& stream);

// encode_parts, merge_identical_parts, share_tails (when the stream has a code-length rule)
// and count_references.
Status finish_parts(const StreamCoding& coding, StreamTables& stream);

// Pattern lists of every channel and position (inline bytes and two-byte part references),
// list_same, and the track table. Fails for a list over kListBufferBytes, a full list pool
// or table, or a reference to a part beyond kMaxReferencedPart.
Status build_pattern_lists(const PositionTable& positions, StreamTables& stream);

// The two-byte reference to part i inside a pattern list; bit 0 of the first byte marks it.
inline std::array<uint8_t, 2> part_reference(int32_t part) {
  return {uint8_t(((part >> 7) & 0xFE) | 1), uint8_t(part & 0xFF)};
}
inline int32_t referenced_part(uint8_t first, uint8_t second) {
  return ((first >> 1) << 8) | second;
}

}  // namespace convzbl

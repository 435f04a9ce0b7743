#include "compile/part_dictionary.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compile/byte_string_index.h"
#include "compile/tail_trie.h"

namespace convzbl {

namespace {

std::string stream_label(const StreamTables& stream) {
  return std::string(stream.limits.name) + " stream: ";
}

Status part_pool_full(const StreamTables& stream) {
  return Status::fail(stream_label(stream) + "the parts exceed the part pool of " +
                      std::to_string(stream.limits.part_pool_bytes) + " bytes");
}

std::span<const uint8_t> part_bytes(const StreamTables& stream, int32_t part) {
  return {stream.part_pool.data() + stream.part_offset[part],
          std::size_t(stream.part_length[part])};
}

}  // namespace

Status segment_length_refused(const std::string& where, const Segment& segment) {
  return Status::fail(where + " covers " + std::to_string(segment.length) +
                      " ticks; a part covers 1 to " + std::to_string(kSegmentTickLimit));
}

int32_t part_capacity(const StreamTables& stream) {
  return std::min(stream.limits.segment_capacity, kPartCapacity);
}

Status position_without_ticks(const StreamTables& stream, int32_t position) {
  return Status::fail(stream_label(stream) + "position " + std::to_string(position) +
                      " has no ticks");
}

Status segment_over_tick_limit(const StreamTables& stream, int channel, int32_t position,
                               int32_t length) {
  return Status::fail(stream_label(stream) + "channel " + std::to_string(channel) + " runs " +
                      std::to_string(length) + " ticks in position " + std::to_string(position) +
                      " without a change; a part holds at most " +
                      std::to_string(kSegmentTickLimit) + " ticks");
}

Status parts_over_capacity(const StreamTables& stream, int32_t capacity) {
  return Status::fail(stream_label(stream) + "more than " + std::to_string(capacity) + " parts");
}

Status segment_stream(const PositionTable& positions, const StreamCoding& coding,
                      StreamTables& stream) {
  return segment_stream_with(positions, coding.cut, stream);
}

Status encode_parts(const StreamCoding& coding, StreamTables& stream) {
  stream.part_pool_fill = 0;
  PartBytes part;
  for (int32_t i = 0; i < stream.segment_count; ++i) {
    const Segment& segment = stream.segments[i];
    part.length = 0;
    Status encoded = coding.encode(segment, part);
    if (!encoded.is_ok()) return encoded;
    if (part.length > stream.limits.part_pool_bytes - stream.part_pool_fill) {
      return part_pool_full(stream);
    }
    stream.part_offset[i] = stream.part_pool_fill;
    stream.part_length[i] = part.length;
    std::memcpy(stream.part_pool.data() + stream.part_pool_fill, part.bytes.data(),
                std::size_t(part.length));
    stream.part_pool_fill += part.length;
  }
  return Status::ok();
}

void merge_identical_parts(StreamTables& stream) {
  ByteStringIndex index(std::size_t(stream.segment_count));
  for (int32_t i = 0; i < stream.segment_count; ++i) {
    stream.part_same[i] = index.find_or_add(part_bytes(stream, i), i);
  }
}

namespace {

// Bytes of the tail of part j that starts on j's first code boundary at or after the point
// where a common tail of count bytes begins.
int32_t aligned_tail(const StreamTables& stream, CodeLengthRule code_length, int32_t j,
                     int32_t count) {
  const int32_t length = stream.part_length[j];
  if (count == length) return count;
  const uint8_t* bytes = stream.part_pool.data() + stream.part_offset[j];
  int32_t boundary = 0;
  while (boundary < length - count) boundary += std::max(1, code_length(bytes[boundary]));
  return length - boundary;
}

// True when offset starts a code of the part, walking its codes from its first byte.
bool on_code_boundary(const StreamTables& stream, CodeLengthRule code_length, int32_t part,
                      int32_t offset) {
  const uint8_t* bytes = stream.part_pool.data() + stream.part_offset[part];
  int32_t boundary = 0;
  while (boundary < offset) boundary += std::max(1, code_length(bytes[boundary]));
  return boundary == offset;
}

}  // namespace

void share_tails(CodeLengthRule code_length, StreamTables& stream) {
  const int32_t parts = stream.segment_count;
  for (int32_t k = 0; k < parts; ++k) {
    stream.share_flag[k] = 0;
    stream.own_length[k] = stream.part_length[k];
  }
  if (code_length == nullptr) return;

  // Only first copies go into the trie. A song that repeats itself has far fewer of their
  // bytes than the pool holds, and the trie's table is cleared in full when it is made.
  std::size_t first_copy_bytes = 0;
  for (int32_t k = 0; k < parts; ++k) {
    if (stream.part_same[k] == k) first_copy_bytes += std::size_t(stream.part_length[k]);
  }
  TailTrie trie(first_copy_bytes);
  for (int32_t k = 0; k < parts; ++k) {
    // A later copy never shares a tail, and its first copy stands in for it as a candidate:
    // it has the same bytes and comes earlier, so it wins every tie.
    if (stream.part_same[k] != k) continue;
    const std::span<const uint8_t> bytes = part_bytes(stream, k);
    const TailTrie::Match match = trie.longest_common_tail(bytes);
    trie.insert(bytes, k);
    if (match.count == 0) continue;

    const int32_t j = match.part;
    const int32_t length_j = stream.part_length[j];
    const int32_t length_k = stream.part_length[k];
    const int32_t tail = aligned_tail(stream, code_length, j, match.count);
    if ((tail == length_j && tail == length_k) || tail < kMinReferencedBytes) continue;
    // The routine reads a code's operands in place, never through a jump: the tail must
    // start on a code of k as well, or k's last code would read the jump as its operand.
    if (!on_code_boundary(stream, code_length, k, length_k - tail)) continue;

    // When the tail lies in bytes that j borrowed itself, follow the borrowing to the part
    // that holds them, so the jump lands in bytes that are written out.
    int32_t owner = j;
    int32_t offset = length_j - tail;
    while (stream.share_flag[owner] != 0 && offset >= stream.own_length[owner]) {
      offset = stream.share_offset[owner] + (offset - stream.own_length[owner]);
      owner = stream.share_part[owner];
    }
    // A part may borrow bytes that start inside one of its codes; a tail inside them then
    // need not start on a code of the owner, and an entry there could not be labelled.
    if (owner != j && !on_code_boundary(stream, code_length, owner, offset)) continue;
    stream.share_flag[k] = 1;
    stream.share_part[k] = owner;
    stream.share_offset[k] = offset;
    stream.own_length[k] = length_k - tail;
  }
}

void count_references(StreamTables& stream) {
  const int32_t parts = stream.segment_count;
  for (int32_t i = 0; i < parts; ++i) stream.part_refs[i] = 0;
  for (int32_t k = 0; k < parts; ++k) {
    ++stream.part_refs[stream.part_same[k]];
    if (stream.share_flag[k] != 0) ++stream.part_refs[stream.share_part[k]];
  }
}

namespace {

void finish_encoded_parts(CodeLengthRule code_length, StreamTables& stream) {
  merge_identical_parts(stream);
  share_tails(code_length, stream);
  count_references(stream);
}

}  // namespace

Status finish_parts(const StreamCoding& coding, StreamTables& stream) {
  Status encoded = encode_parts(coding, stream);
  if (!encoded.is_ok()) return encoded;
  finish_encoded_parts(coding.code_length, stream);
  return Status::ok();
}

namespace {

bool copied_into_lists(const StreamTables& stream, int32_t part) {
  return (stream.share_flag[part] == 0 && stream.part_refs[part] == 1) ||
         stream.part_length[part] < kMinReferencedBytes;
}

}  // namespace

Status build_pattern_lists(const PositionTable& positions, StreamTables& stream) {
  const int32_t parts = stream.segment_count;
  for (int32_t i = 0; i < parts; ++i) stream.part_inlined[i] = 0;
  stream.list_count = 0;
  stream.list_pool_fill = 0;

  // The first segment of each channel and position; the rest of them follow it.
  std::array<std::array<int32_t, kTrackPositions>, 5> first_segment;
  for (auto& row : first_segment) row.fill(-1);
  for (int32_t s = parts - 1; s >= 0; --s) {
    const Segment& segment = stream.segments[s];
    if (segment.channel >= 0 && segment.channel < 5 && segment.position >= 0 &&
        segment.position < kTrackPositions) {
      first_segment[std::size_t(segment.channel)][std::size_t(segment.position)] = s;
    }
  }

  std::array<uint8_t, kListBufferBytes> list;
  const int32_t list_positions = std::min<int32_t>(positions.pn, kTrackPositions);
  for (int channel = 0; channel < stream.limits.channels; ++channel) {
    for (int32_t p = 0; p < list_positions; ++p) {
      int32_t length = 0;
      const auto too_long = [&] {
        return Status::fail(stream_label(stream) + "the pattern list of channel " +
                            std::to_string(channel) + " in position " + std::to_string(p) +
                            " exceeds " + std::to_string(kListBufferBytes) + " bytes");
      };
      for (int32_t s = first_segment[std::size_t(channel)][std::size_t(p)];
           s >= 0 && s < parts && stream.segments[s].channel == channel &&
           stream.segments[s].position == p;
           ++s) {
        const int32_t part = stream.part_same[s];
        if (copied_into_lists(stream, part)) {
          const int32_t part_length = stream.part_length[part];
          if (part_length > kListBufferBytes - length) return too_long();
          std::memcpy(list.data() + length, stream.part_pool.data() + stream.part_offset[part],
                      std::size_t(part_length));
          length += part_length;
          stream.part_inlined[part] = 1;
        } else {
          if (part > kMaxReferencedPart) {
            return Status::fail(stream_label(stream) + "more than " +
                                std::to_string(kMaxReferencedPart + 1) +
                                " parts, beyond what a part reference can name");
          }
          if (2 > kListBufferBytes - length) return too_long();
          const std::array<uint8_t, 2> reference = part_reference(part);
          list[std::size_t(length++)] = reference[0];
          list[std::size_t(length++)] = reference[1];
        }
      }
      if (length == 0) continue;
      if (stream.list_count >= stream.limits.list_capacity) {
        return Status::fail(stream_label(stream) + "more than " +
                            std::to_string(stream.limits.list_capacity) + " pattern lists");
      }
      if (length > stream.limits.list_pool_bytes - stream.list_pool_fill) {
        return Status::fail(stream_label(stream) + "the pattern lists exceed their pool of " +
                            std::to_string(stream.limits.list_pool_bytes) + " bytes");
      }
      const int32_t n = stream.list_count++;
      stream.list_offset[n] = stream.list_pool_fill;
      stream.list_length[n] = length;
      stream.list_channel[n] = channel;
      std::memcpy(stream.list_pool.data() + stream.list_pool_fill, list.data(),
                  std::size_t(length));
      stream.list_pool_fill += length;
    }
  }

  ByteStringIndex index(std::size_t(stream.list_count));
  for (int32_t n = 0; n < stream.list_count; ++n) {
    const std::span<const uint8_t> bytes{stream.list_pool.data() + stream.list_offset[n],
                                         std::size_t(stream.list_length[n])};
    stream.list_same[n] = index.find_or_add(bytes, n);
  }

  // The lists of a channel come in position order, so the n-th list of channel k is the
  // one it plays in position n.
  std::array<int32_t, 5> next_position{};
  for (int32_t n = 0; n < stream.list_count; ++n) {
    const int32_t channel = stream.list_channel[n];
    if (channel < 0 || channel >= 5) continue;
    int32_t& p = next_position[std::size_t(channel)];
    if (p < list_positions) stream.track_list[channel][p++] = stream.list_same[n];
  }
  return Status::ok();
}

}  // namespace convzbl

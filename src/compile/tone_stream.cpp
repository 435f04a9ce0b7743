#include "compile/tone_stream.h"

#include "compile/part_dictionary.h"
#include "compile/tone_encoder.h"

namespace convzbl {

constexpr int kEncodingLanes = 4;

Status segment_and_prepare_tone(SnapshotTables& ticks, const PositionTable& positions,
                                ToneDeltas& deltas, StreamTables& tone) {
  // The cut flags are not touched by the preparation, so segmenting first is safe.
  const auto cut = [&ticks](int channel, uint32_t tick) { return tone_cut(ticks, channel, tick); };
  Status segmented = segment_stream_with(positions, cut, tone);
  if (!segmented.is_ok()) return segmented;
  prepare_tone_stream(ticks, deltas);
  return Status::ok();
}

Status finish_tone_parts(const SnapshotTables& ticks, const ToneDeltas& deltas,
                         StreamTables& tone) {
  // The longest stage of the PSG side after its replay: the segments are encoded on several
  // threads.
  const auto make_encoder = [&]() -> SegmentEncoder {
    return [&ticks, &deltas](const Segment& segment, PartBytes& part) {
      return encode_tone_segment(ticks, deltas, segment, part);
    };
  };
  Status encoded = encode_parts_at_once(kEncodingLanes, make_encoder, tone);
  if (!encoded.is_ok()) return encoded;
  finish_encoded_parts(tone_code_length, tone);
  return Status::ok();
}

Status build_tone_parts(SnapshotTables& ticks, const PositionTable& positions, ToneDeltas& deltas,
                        StreamTables& tone) {
  Status prepared = segment_and_prepare_tone(ticks, positions, deltas, tone);
  return prepared.is_ok() ? finish_tone_parts(ticks, deltas, tone) : prepared;
}

}  // namespace convzbl

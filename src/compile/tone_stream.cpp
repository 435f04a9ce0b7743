#include "compile/tone_stream.h"

#include "compile/part_dictionary.h"
#include "compile/tone_encoder.h"

namespace convzbl {

Status build_tone_parts(SnapshotTables& ticks, const PositionTable& positions, ToneDeltas& deltas,
                        StreamTables& tone) {
  // The cut flags are not touched by the preparation, so segmenting first is safe.
  const auto cut = [&ticks](int channel, uint32_t tick) { return tone_cut(ticks, channel, tick); };
  Status segmented = segment_stream_with(positions, cut, tone);
  if (!segmented.is_ok()) return segmented;
  prepare_tone_stream(ticks, deltas);
  StreamCoding coding;
  coding.encode = [&](const Segment& segment, PartBytes& part) {
    return encode_tone_segment(ticks, deltas, segment, part);
  };
  coding.code_length = tone_code_length;
  return finish_parts(coding, tone);
}

}  // namespace convzbl

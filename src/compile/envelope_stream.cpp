/*
 * Builds the envelope stream by cutting it into segments, preparing snapshots and deltas in place,
 * and passing its encoder and length rule to finish_parts.
 */
#include "compile/envelope_stream.h"

#include "compile/envelope_encoder.h"
#include "compile/part_dictionary.h"

namespace convzbl {

Status build_envelope_parts(SnapshotTables& ticks, const PositionTable& positions,
                            EnvelopeDeltas& deltas, StreamTables& envelope) {
  StreamCoding coding;
  coding.encode = [&ticks, &deltas](const Segment& segment, PartBytes& part) {
    return encode_envelope_segment(ticks, deltas, segment, part);
  };
  coding.code_length = envelope_code_length;

  const auto cut = [&ticks](int, uint32_t tick) { return envelope_cut(ticks, tick); };
  Status segmented = segment_stream_with(positions, cut, envelope);
  if (!segmented.is_ok()) return segmented;
  // The encoder holds references, so it sees these prepared values. The cuts read only flags,
  // which the preparation leaves alone.
  prepare_envelope_stream(ticks, deltas);
  return finish_parts(coding, envelope);
}

}  // namespace convzbl

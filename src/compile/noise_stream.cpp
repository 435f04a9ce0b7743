/*
 * Builds the noise stream by segmenting it, holding inaudible periods in the snapshots and passing
 * its encoder to finish_parts.
 */
#include "compile/noise_stream.h"

#include "compile/noise_encoder.h"
#include "compile/part_dictionary.h"

namespace convzbl {

Status build_noise_parts(SnapshotTables& ticks, const PositionTable& positions,
                         StreamTables& noise) {
  StreamCoding coding;
  coding.encode = [&ticks](const Segment& segment, PartBytes& part) {
    return encode_noise_segment(ticks, segment, part);
  };
  coding.code_length = nullptr;  // noise parts share no tails

  const auto cut = [&ticks](int, uint32_t tick) { return noise_cut(ticks, tick); };
  Status segmented = segment_stream_with(positions, cut, noise);
  if (!segmented.is_ok()) return segmented;
  // Must precede finish_parts, whose encoder reads the held periods; the cuts above depend on
  // flags alone.
  prepare_noise_stream(ticks);
  return finish_parts(coding, noise);
}

}  // namespace convzbl

#include "compile/scc_stream.h"

#include "compile/part_dictionary.h"
#include "compile/scc_encoder.h"

namespace convzbl {
namespace {

// One pass, tick after tick: a channel's held period of a tick depends only on its earlier
// ticks, and its deltas only on the held periods of this tick and the one before.
void prepare_scc_channel(SnapshotTables& ticks, uint32_t tick_count, int k, SccDeltas& deltas) {
  int32_t held = 0, previous_period = 0, previous_volume = 0;
  for (uint32_t t = 0; t < tick_count; ++t) {
    SccControlRegisters& registers = ticks.scc_registers_log.at(t);
    if (registers.volume[k] != 0) {
      held = registers.period[k][0] + 256 * registers.period[k][1];
    } else {
      registers.period[k][0] = uint8_t(held & 0xFF);
      registers.period[k][1] = uint8_t(held >> 8);
    }
    const int32_t period = registers.period[k][0] + 256 * registers.period[k][1];
    const int32_t volume = registers.volume[k];
    if (t == 0) {  // the deltas start from the first tick's values
      previous_period = period;
      previous_volume = volume;
    }
    deltas.period_delta.at(t, k) = period - previous_period;
    deltas.volume_delta.at(t, k) = int16_t(volume - previous_volume);
    previous_period = period;
    previous_volume = volume;
  }
}

}  // namespace

void prepare_scc_stream(SnapshotTables& ticks, SccDeltas& deltas) {
  for (int k = 0; k < kSccChannels; ++k) prepare_scc_channel(ticks, ticks.tick_count, k, deltas);
}

Status build_scc_parts(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                       StreamTables& scc) {
  const auto cut = [&ticks](int channel, uint32_t tick) { return scc_cut(ticks, channel, tick); };
  Status segmented = segment_stream_with(positions, cut, scc);
  if (!segmented.is_ok()) return segmented;
  prepare_scc_stream(ticks, deltas);
  SccEncoderWork work;
  StreamCoding coding;
  coding.encode = [&](const Segment& segment, PartBytes& part) {
    return encode_scc_segment(ticks, deltas, segment, work, part);
  };
  coding.code_length = scc_code_length;
  return finish_parts(coding, scc);
}

}  // namespace convzbl

#include "compile/scc_stream.h"

#include <memory>

#include "compile/part_dictionary.h"
#include "compile/scc_encoder.h"

namespace convzbl {

void prepare_scc_stream(SnapshotTables& ticks, SccDeltas& deltas) {
  for (int k = 0; k < kSccChannels; ++k) {
    int32_t held = 0;
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      SccControlRegisters& registers = ticks.scc_registers_log.at(t);
      if (registers.volume[k] != 0) {
        held = registers.period[k][0] + 256 * registers.period[k][1];
      } else {
        registers.period[k][0] = uint8_t(held & 0xFF);
        registers.period[k][1] = uint8_t(held >> 8);
      }
    }
  }
  if (ticks.tick_count == 0) return;
  for (int k = 0; k < kSccChannels; ++k) {
    const SccControlRegisters& first = ticks.scc_registers_log.at(0);
    int32_t previous_period = first.period[k][0] + 256 * first.period[k][1];
    int32_t previous_volume = first.volume[k];
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      const SccControlRegisters& registers = ticks.scc_registers_log.at(t);
      const int32_t period = registers.period[k][0] + 256 * registers.period[k][1];
      const int32_t volume = registers.volume[k];
      deltas.period_delta.at(t, k) = period - previous_period;
      deltas.volume_delta.at(t, k) = int16_t(volume - previous_volume);
      previous_period = period;
      previous_volume = volume;
    }
  }
}

Status build_scc_parts(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                       StreamTables& scc) {
  const SnapshotTables& recorded = ticks;
  const SccDeltas& prepared = deltas;
  const auto work = std::make_unique<SccEncoderWork>();
  StreamCoding coding;
  coding.encode = [&](const Segment& segment, PartBytes& part) {
    return encode_scc_segment(recorded, prepared, segment, *work, part);
  };
  coding.code_length = scc_code_length;

  const auto cut = [&](int channel, uint32_t tick) { return scc_cut(recorded, channel, tick); };
  Status segmented = segment_stream_with(positions, cut, scc);
  if (!segmented.is_ok()) return segmented;
  prepare_scc_stream(ticks, deltas);
  return finish_parts(coding, scc);
}

}  // namespace convzbl

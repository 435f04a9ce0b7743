#include "compile/scc_stream.h"

#include <memory>

#include "compile/part_dictionary.h"
#include "compile/scc_encoder.h"

namespace convzbl {

constexpr int kEncodingLanes = 4;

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

void prepare_scc_stream(SnapshotTables& ticks, SccDeltas& deltas) {
  for (int k = 0; k < kSccChannels; ++k) prepare_scc_channel(ticks, ticks.tick_count, k, deltas);
}

Status build_scc_parts(SnapshotTables& ticks, const PositionTable& positions, SccDeltas& deltas,
                       StreamTables& scc) {
  const SnapshotTables& recorded = ticks;
  const SccDeltas& prepared = deltas;
  const auto cut = [&](int channel, uint32_t tick) { return scc_cut(recorded, channel, tick); };
  Status segmented = segment_stream_with(positions, cut, scc);
  if (!segmented.is_ok()) return segmented;
  prepare_scc_stream(ticks, deltas);

  // The SCC parts are the longest stage after the replay: their segments are encoded on
  // several threads, each with work arrays of its own.
  const auto make_encoder = [&]() -> SegmentEncoder {
    std::shared_ptr<SccEncoderWork> work = std::make_shared<SccEncoderWork>();
    return [&recorded, &prepared, work](const Segment& segment, PartBytes& part) {
      return encode_scc_segment(recorded, prepared, segment, *work, part);
    };
  };
  Status encoded = encode_parts_at_once(kEncodingLanes, make_encoder, scc);
  if (!encoded.is_ok()) return encoded;
  finish_encoded_parts(scc_code_length, scc);
  return Status::ok();
}

void build_scc_channel_parts(const SnapshotTables& ticks, const PositionTable& positions,
                             const SccDeltas& deltas, const StreamTables& scc, int k,
                             ChannelParts& out) {
  const auto cut = [&](int channel, uint32_t tick) { return scc_cut(ticks, channel, tick); };
  segment_channel_apart(positions, cut, scc, k, out);
  SccEncoderWork work;
  encode_channel_apart(
      [&](const Segment& segment, PartBytes& part) {
        return encode_scc_segment(ticks, deltas, segment, work, part);
      },
      out);
}

Status join_scc_parts(std::span<const ChannelParts> channels, StreamTables& scc) {
  Status joined = join_channel_parts(channels, scc);
  if (!joined.is_ok()) return joined;
  finish_encoded_parts(scc_code_length, scc);
  return Status::ok();
}

}  // namespace convzbl

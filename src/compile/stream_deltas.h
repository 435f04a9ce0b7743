#pragma once
// Per-tick values the stream preparations derive from the snapshots before encoding, each as
// wide as its range: the SCC period register is 16 bits wide, so its deltas need 32; the
// PSG tone period has 12 bits and volumes are register bytes, so 16 bits hold theirs.

#include <cstdint>

#include "replay/psg/psg_records.h"
#include "replay/scc/scc_records.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

struct SccDeltas {
  explicit SccDeltas(uint32_t ticks = kTickLimit) : period_delta(ticks), volume_delta(ticks) {}
  // Kept channel by channel: the channels may be prepared on different threads.
  ChannelLog<int32_t, kSccChannels> period_delta;
  ChannelLog<int16_t, kSccChannels> volume_delta;

  void populate(uint32_t first, uint32_t count) {
    period_delta.populate(first, count);
    volume_delta.populate(first, count);
  }
};

struct ToneDeltas {
  explicit ToneDeltas(uint32_t ticks = kTickLimit)
      : period_delta(ticks), volume_delta(ticks), mixer_change(ticks) {}
  TickLog<int16_t, kToneChannels> period_delta;
  TickLog<int16_t, kToneChannels> volume_delta;
  TickLog<uint8_t, kToneChannels> mixer_change;  // new mixer mode, 0xFF for no change
};

struct EnvelopeDeltas {
  explicit EnvelopeDeltas(uint32_t ticks = kTickLimit) : envelope_delta(ticks) {}
  TickLog<int32_t, 1> envelope_delta;
};

}  // namespace convzbl

#pragma once
// Per-tick values the stream preparations derive from the snapshots before encoding, each as
// wide as its range: the SCC period register is 16 bits wide, so its deltas need 32; the
// PSG tone period has 12 bits and volumes are register bytes, so 16 bits hold theirs.

#include <cstdint>

#include "replay/psg/psg_records.h"
#include "replay/scc/scc_records.h"
#include "replay/snapshot_tables.h"

namespace convzbl {

// Each keeps its tables in one reservation, declared first.
struct SccDeltas {
  explicit SccDeltas(uint32_t ticks = kTickLimit)
      : space(room(ticks)), period_delta(space, ticks), volume_delta(space, ticks) {}
  static constexpr std::size_t room(uint32_t ticks) {
    return ChannelLog<int32_t, kSccChannels>::room(ticks) +
           ChannelLog<int16_t, kSccChannels>::room(ticks);
  }
  TableSpace space;
  // Kept channel by channel, as each channel is prepared and read in turn.
  ChannelLog<int32_t, kSccChannels> period_delta;
  ChannelLog<int16_t, kSccChannels> volume_delta;
};

struct ToneDeltas {
  explicit ToneDeltas(uint32_t ticks = kTickLimit)
      : space(room(ticks)),
        period_delta(space, ticks),
        volume_delta(space, ticks),
        mixer_change(space, ticks) {}
  static constexpr std::size_t room(uint32_t ticks) {
    return 2 * TickLog<int16_t, kToneChannels>::room(ticks) +
           TickLog<uint8_t, kToneChannels>::room(ticks);
  }
  TableSpace space;
  TickLog<int16_t, kToneChannels> period_delta;
  TickLog<int16_t, kToneChannels> volume_delta;
  TickLog<uint8_t, kToneChannels> mixer_change;  // new mixer mode, 0xFF for no change
};

struct EnvelopeDeltas {
  explicit EnvelopeDeltas(uint32_t ticks = kTickLimit)
      : space(room(ticks)), envelope_delta(space, ticks) {}
  static constexpr std::size_t room(uint32_t ticks) { return TickLog<int32_t, 1>::room(ticks); }
  TableSpace space;
  TickLog<int32_t, 1> envelope_delta;
};

}  // namespace convzbl

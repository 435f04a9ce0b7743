#pragma once
// Hand-filled PSG snapshots for the tests of the tone, noise and envelope streams: every
// record a PSG stream reads starts zeroed, and small setters fill in a tick at a time.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "compile/part_dictionary.h"
#include "compile/position_table.h"
#include "compile/stream_deltas.h"
#include "compile/stream_tables.h"
#include "replay/snapshot_tables.h"
#include "support/snapshot_ticks.h"

namespace convzbl::testing {

using Bytes = std::vector<uint8_t>;

struct PsgTicks {
  explicit PsgTicks(uint32_t count) : ticks(count), tone(count), envelope(count) {
    zero_ticks(ticks, count);
    ticks.tick_count = count;
  }

  uint8_t* regs(uint32_t t) { return ticks.psg_registers_log.at(t).bank[0]; }
  PsgToneTick& channel(uint32_t t, int k) { return ticks.psg_channel_log.at(t, k); }
  PsgTickFlagBits& flags(uint32_t t, int k) { return ticks.psg_tick_flags_log.at(t, k); }
  PsgAuxFlags& aux(uint32_t t) { return ticks.psg_aux_flags_log.at(t, 0); }

  int32_t tone_period(uint32_t t, int k) { return regs(t)[2 * k] + 256 * regs(t)[2 * k + 1]; }
  int32_t envelope_period(uint32_t t) { return regs(t)[11] + 256 * regs(t)[12]; }

  // A tone channel playing: note, mixer mode (also reflected in the mixer register), tone
  // period and volume register, over ticks [from, to).
  void play(int k, uint32_t from, uint32_t to, uint32_t note, uint32_t mode, int32_t period,
            uint8_t volume) {
    for (uint32_t t = from; t < to; ++t) {
      channel(t, k).note = note;
      channel(t, k).mixer_mode = mode;
      uint8_t& mixer = regs(t)[7];
      mixer = uint8_t((mixer & ~(9 << k)) | ((mode & 1) ? 0 : 1 << k) | ((mode & 2) ? 0 : 8 << k));
      regs(t)[2 * k] = uint8_t(period & 0xFF);
      regs(t)[2 * k + 1] = uint8_t((period >> 8) & 0x0F);
      regs(t)[8 + k] = volume;
    }
  }
  void set_envelope_period(uint32_t t, int32_t period) {
    regs(t)[11] = uint8_t(period & 0xFF);
    regs(t)[12] = uint8_t(period >> 8);
  }

  SnapshotTables ticks;
  ToneDeltas tone;
  EnvelopeDeltas envelope;
};

inline Bytes bytes_of(const PartBytes& part) {
  return Bytes(part.view().begin(), part.view().end());
}

inline Bytes part_bytes(const StreamTables& stream, int32_t part) {
  const uint8_t* first = stream.part_pool.data() + stream.part_offset[part];
  return Bytes(first, first + stream.part_length[part]);
}

// Positions of the given lengths, back to back from tick 0.
inline PositionTable positions_of(std::initializer_list<int32_t> lengths) {
  PositionTable positions;
  int32_t start = 0;
  for (int32_t length : lengths) {
    positions.pos_start[positions.pn] = start;
    positions.pos_length[positions.pn] = length;
    ++positions.pn;
    start += length;
  }
  return positions;
}

}  // namespace convzbl::testing

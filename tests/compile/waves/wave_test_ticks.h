#pragma once
// Snapshot logs filled by hand for the waveform-table stages: which channel loads which
// waveform when, at what volume, under which wave macro or sample.

#include <cstring>
#include <vector>

#include "compile/position_table.h"
#include "compile/waves/wave_tables.h"
#include "replay/snapshot_tables.h"
#include "support/snapshot_ticks.h"

namespace convzbl::testing {

// A waveform told apart from others by its number (0..65535).
inline Waveform numbered_wave(int number) {
  Waveform w{};
  w[0] = uint8_t(number & 0xFF);
  w[1] = uint8_t(number >> 8);
  for (int i = 2; i < kWaveBytes; ++i) w[i] = uint8_t(number * 7 + i * 13);
  return w;
}

class WaveTicks {
 public:
  // Every record the stages read is zero for all ticks; every channel is audible.
  explicit WaveTicks(uint32_t tick_count) : ticks(tick_count) {
    zero_ticks(ticks, tick_count);
    for (uint32_t t = 0; t < tick_count; ++t) {
      for (int ch = 0; ch < kSccChannels; ++ch) ticks.scc_registers_log.at(t).volume[ch] = 15;
    }
    ticks.tick_count = tick_count;
  }

  // The channel loads the waveform at tick t; the register keeps it until the next load.
  void load(uint32_t t, int ch, const Waveform& wave) {
    ticks.scc_tick_flags_log.at(t, ch).wave_loaded = 1;
    for (uint32_t u = t; u < ticks.tick_count; ++u) {
      ticks.set_scc_wave(u, ch, wave.data());
    }
  }
  void load(uint32_t t, int ch, int number) { load(t, ch, numbered_wave(number)); }

  void set_volume(uint32_t t, int ch, uint8_t volume) {
    ticks.scc_registers_log.at(t).volume[ch] = volume;
  }
  void set_wave_macro(uint32_t from, uint32_t to, int ch, uint32_t macro) {
    for (uint32_t t = from; t < to; ++t)
      ticks.scc_channel_log.at(t, ch).wave_macro = uint8_t(macro);
  }

  SnapshotTables ticks;
};

// Positions of the given lengths, one after the other from tick 0.
inline PositionTable positions_of(const std::vector<int>& lengths) {
  PositionTable positions;
  int start = 0;
  for (int length : lengths) {
    positions.pos_start[positions.pn] = start;
    positions.pos_length[positions.pn] = length;
    ++positions.pn;
    start += length;
  }
  return positions;
}

inline std::vector<uint8_t> list_of(const WaveTables& waves, int n) {
  return {waves.list_bytes(n), waves.list_bytes(n) + waves.wave_list_length[n]};
}

}  // namespace convzbl::testing

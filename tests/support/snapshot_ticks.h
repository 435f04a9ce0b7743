#pragma once
// Zeroes every log of the first `count` ticks, so a test can fill in only what it checks.

#include <cstdint>

#include "replay/snapshot_tables.h"

namespace convzbl::testing {

inline void zero_ticks(SnapshotTables& ticks, uint32_t count) {
  const uint8_t silent_wave[32] = {};
  for (uint32_t t = 0; t < count; ++t) {
    ticks.position_start_log.at(t) = 0;
    ticks.marker_flag_log.at(t) = 0;
    ticks.marker_value_log.at(t) = 0;
    for (int k = 0; k < kSccChannels; ++k) {
      ticks.scc_channel_log.at(t, k) = {};
      ticks.scc_tick_flags_log.at(t, k) = {};
      ticks.scc_sample_tick_log.at(t, k) = {};
      ticks.scc_sample_events_log.at(t, k) = {};
      ticks.set_scc_wave(t, k, silent_wave);
    }
    for (int k = 0; k < kToneChannels; ++k) {
      ticks.psg_channel_log.at(t, k) = {};
      ticks.psg_tick_flags_log.at(t, k) = {};
    }
    ticks.psg_aux_flags_log.at(t) = {};
    ticks.scc_registers_log.at(t) = {};
    ticks.psg_registers_log.at(t) = {};
  }
}

}  // namespace convzbl::testing

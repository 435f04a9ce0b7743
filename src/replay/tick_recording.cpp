#include "replay/tick_recording.h"

namespace convzbl {

void record_tick(const ReplayState& state, SnapshotTables& ticks) {
  const uint32_t t = ticks.tick_count;
  const SccState& scc = state.scc;
  for (int n = 0; n < kSccChannels; ++n) {
    ticks.scc_channel_log.at(t, n) = scc.channel[n];
    ticks.scc_tick_flags_log.at(t, n) = scc.flags[n];
    ticks.scc_sample_tick_log.at(t, n) = scc.sample_tick[n];
    ticks.scc_sample_events_log.at(t, n) = scc.sample_events[n];
  }
  const PsgState& psg = state.psg;
  for (int p = 0; p < kPsgChannels; ++p) {
    ticks.psg_channel_log.at(t, p) = psg.channel[p];
    ticks.psg_tick_flags_log.at(t, p) = psg.flags[p];
  }
  for (int b = 0; b < kPsgBanks; ++b) {
    ticks.noise_channel_log.at(t, b) = psg.noise[b];
    ticks.am_channel_log.at(t, b) = psg.am[b];
    ticks.psg_aux_flags_log.at(t, b) = psg.aux[b];
  }
  ticks.scc_registers_log.at(t) = scc.registers;
  ticks.psg_registers_log.at(t) = psg.registers;
  ticks.tick_count = t + 1;
}

}  // namespace convzbl

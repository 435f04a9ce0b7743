#include "replay/tick_recording.h"

namespace convzbl {

void record_tick(const ReplayState& state, SnapshotTables& ticks) {
  const uint32_t t = ticks.tick_count;
  const SccState& scc = state.scc;
  for (int n = 0; n < kSccChannels; ++n) {
    const SccChannel& c = scc.channel[n];
    ticks.scc_channel_log.at(t, n) = {uint8_t(c.wave_macro), uint8_t(c.wave_speed),
                                      uint8_t(c.note)};
    ticks.scc_tick_flags_log.at(t, n) = scc.flags[n];
    ticks.scc_sample_tick_log.at(t, n) = scc.sample_tick[n];
    ticks.scc_sample_events_log.at(t, n) = scc.sample_events[n];
    ticks.set_scc_wave(t, n, scc.registers.wave[n]);
  }
  const PsgState& psg = state.psg;
  for (int p = 0; p < kToneChannels; ++p) {
    const PsgChannel& c = psg.channel[p];
    ticks.psg_channel_log.at(t, p) = {uint8_t(c.mixer_mode), uint8_t(c.note)};
    ticks.psg_tick_flags_log.at(t, p) = psg.flags[p];
  }
  ticks.psg_aux_flags_log.at(t) = psg.aux[0];
  SccControlRegisters& control = ticks.scc_registers_log.at(t);
  std::memcpy(control.period, scc.registers.period, sizeof(control.period));
  std::memcpy(control.volume, scc.registers.volume, sizeof(control.volume));
  control.enable = scc.registers.enable;
  std::memcpy(ticks.psg_registers_log.at(t).bank[0], psg.registers.bank[0], 16);
  ticks.tick_count = t + 1;
}

}  // namespace convzbl

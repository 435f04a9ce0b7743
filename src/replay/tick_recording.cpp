#include "replay/tick_recording.h"

namespace convzbl {

void record_tick(const ReplayState& state, SnapshotTables& ticks) {
  const uint32_t t = ticks.tick_count;
  const SccState& scc = state.scc;
  for (int n = 0; n < kSccChannels; ++n) {
    const SccChannel& c = scc.channel[n];
    ticks.scc_channel_log.at(t, n) = {uint8_t(c.wave_macro), uint8_t(c.wave_speed),
                                      uint8_t(c.note)};
    const SccTickFlags& f = scc.flags[n];
    SccTickFlagBits bits{};
    bits.wave_macro_started = f.wave_macro_started != 0;
    bits.note_set = f.note_set != 0;
    bits.arp_restarted = f.arp_restarted != 0;
    bits.bend_restarted = f.bend_restarted != 0;
    bits.vol_macro_restarted = f.vol_macro_restarted != 0;
    bits.slide_set = f.slide_set != 0;
    bits.wave_loaded = f.wave_loaded != 0;
    bits.fx_params_set = f.fx_params_set != 0;
    ticks.scc_tick_flags_log.at(t, n) = bits;
    ticks.scc_sample_tick_log.at(t, n) = scc.sample_tick[n];
    const SccSampleEvents& e = scc.sample_events[n];
    SccSampleEventBits events{};
    events.started = e.started != 0;
    events.stopped = e.stopped != 0;
    events.kind_changed = e.kind_changed != 0;
    events.speed_set = e.speed_set != 0;
    ticks.scc_sample_events_log.at(t, n) = events;
    ticks.set_scc_wave(t, n, scc.registers.wave[n]);
  }
  const PsgState& psg = state.psg;
  for (int p = 0; p < kToneChannels; ++p) {
    const PsgChannel& c = psg.channel[p];
    ticks.psg_channel_log.at(t, p) = {uint8_t(c.mixer_mode), uint8_t(c.note)};
    const PsgTickFlags& f = psg.flags[p];
    PsgTickFlagBits bits{};
    bits.ins_macro_restarted = f.ins_macro_restarted != 0;
    bits.note_taken = f.note_taken != 0;
    bits.arp_restarted = f.arp_restarted != 0;
    bits.bend_restarted = f.bend_restarted != 0;
    bits.vol_macro_restarted = f.vol_macro_restarted != 0;
    bits.slide_set = f.slide_set != 0;
    ticks.psg_tick_flags_log.at(t, p) = bits;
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

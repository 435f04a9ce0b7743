#include "replay/tick_recording.h"

namespace convzbl {

namespace {

SccTickFlagBits flag_bits(const SccTickFlags& f) {
  SccTickFlagBits bits{};
  bits.wave_macro_started = f.wave_macro_started != 0;
  bits.note_set = f.note_set != 0;
  bits.arp_restarted = f.arp_restarted != 0;
  bits.bend_restarted = f.bend_restarted != 0;
  bits.vol_macro_restarted = f.vol_macro_restarted != 0;
  bits.slide_set = f.slide_set != 0;
  bits.wave_loaded = f.wave_loaded != 0;
  bits.fx_params_set = f.fx_params_set != 0;
  return bits;
}

SccSampleEventBits event_bits(const SccSampleEvents& e) {
  SccSampleEventBits bits{};
  bits.started = e.started != 0;
  bits.stopped = e.stopped != 0;
  bits.kind_changed = e.kind_changed != 0;
  bits.speed_set = e.speed_set != 0;
  return bits;
}

PsgTickFlagBits flag_bits(const PsgTickFlags& f) {
  PsgTickFlagBits bits{};
  bits.ins_macro_restarted = f.ins_macro_restarted != 0;
  bits.note_taken = f.note_taken != 0;
  bits.arp_restarted = f.arp_restarted != 0;
  bits.bend_restarted = f.bend_restarted != 0;
  bits.vol_macro_restarted = f.vol_macro_restarted != 0;
  bits.slide_set = f.slide_set != 0;
  return bits;
}

}  // namespace

void record_tick(const ReplayState& state, SnapshotTables& ticks) {
  const uint32_t t = ticks.tick_count;
  const SccState& scc = state.scc;
  SccChannelTick* channels = &ticks.scc_channel_log.at(t);
  SccTickFlagBits* flags = &ticks.scc_tick_flags_log.at(t);
  SccSampleTick* samples = &ticks.scc_sample_tick_log.at(t);
  SccSampleEventBits* events = &ticks.scc_sample_events_log.at(t);
  for (int n = 0; n < kSccChannels; ++n) {
    const SccChannel& c = scc.channel[n];
    channels[n] = {uint8_t(c.wave_macro), uint8_t(c.wave_speed), uint8_t(c.note)};
    flags[n] = flag_bits(scc.flags[n]);
    samples[n] = scc.sample_tick[n];
    events[n] = event_bits(scc.sample_events[n]);
  }
  for (int n = 0; n < kSccChannels; ++n) ticks.set_scc_wave(t, n, scc.registers.wave[n]);

  const PsgState& psg = state.psg;
  PsgToneTick* tones = &ticks.psg_channel_log.at(t);
  PsgTickFlagBits* tone_flags = &ticks.psg_tick_flags_log.at(t);
  for (int p = 0; p < kToneChannels; ++p) {
    const PsgChannel& c = psg.channel[p];
    tones[p] = {uint8_t(c.mixer_mode), uint8_t(c.note)};
    tone_flags[p] = flag_bits(psg.flags[p]);
  }
  ticks.psg_aux_flags_log.at(t) = psg.aux[0];

  SccControlRegisters control;
  std::memcpy(control.period, scc.registers.period, sizeof(control.period));
  std::memcpy(control.volume, scc.registers.volume, sizeof(control.volume));
  control.enable = scc.registers.enable;
  ticks.scc_registers_log.at(t) = control;
  PsgBank0Registers bank0;
  std::memcpy(bank0.bank[0], psg.registers.bank[0], sizeof(bank0.bank[0]));
  ticks.psg_registers_log.at(t) = bank0;
  ticks.tick_count = t + 1;
}

}  // namespace convzbl

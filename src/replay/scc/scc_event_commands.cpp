// Command bytes of SCC events: the waveform effects with their parameter readers, and the
// control commands of kind 7.

#include "replay/scc/scc_channel_actions.h"
#include "replay/scc/scc_effect_dispatch.h"
#include "replay/scc/scc_event_reader.h"

namespace convzbl {
namespace {

// The source byte of the single-source effects: bit 7 asks not to load the result, 0 with
// bit 7 keeps the current waveform, and values above 16 select the own waveform.
uint8_t read_source(SccEventReader& ev) {
  SccChannel& c = ev.channel();
  if (!ev.has(field::kParam2)) return uint8_t(c.wave_b);
  uint8_t s = ev.next();
  if (s & 0x80) {
    ev.suppress = true;
    s &= 0x7F;
    if (s != 0) {
      s = uint8_t(s - 1);
      c.wave_b = s;
    } else {
      s = uint8_t(c.wave_b);
    }
  } else {
    s = uint8_t(s - 1);
    if (s < 16) c.wave_b = s;
  }
  return s;
}

// Effects with an amount: the 0x40 byte also becomes the channel's effect parameter.
void read_e1(SccEventReader& ev, SccEffectArgs& args) {
  SccChannel& c = ev.channel();
  if (ev.has(field::kParam1)) {
    const uint8_t b = ev.next();
    c.fx_param = b & 15;
    args.p1 = b & 15;
  } else {
    args.p1 = uint8_t(c.fx_param);
  }
  args.p2 = read_source(ev);
}

// The mix: the 0x40 byte is its first source.
void read_e3(SccEventReader& ev, SccEffectArgs& args) {
  SccChannel& c = ev.channel();
  if (ev.has(field::kParam1)) {
    const uint8_t b = ev.next();
    c.wave_a = b;
    args.p1 = b;
  } else {
    args.p1 = uint8_t(c.wave_a);
  }
  args.p2 = read_source(ev);
}

// The phase-shifting effects: a phase step and an optional new phase.
void read_e2(SccEventReader& ev, SccEffectArgs& args) {
  SccChannel& c = ev.channel();
  int step = ev.has(field::kParam1) ? (ev.next() & 15) : 1;
  if (ev.has(field::kParam2)) {
    const uint8_t s = ev.next();
    if (s & 0x80) {
      ev.suppress = true;
      if (s & 0x7F) c.fx_phase = (2u * s - 2) & 31;
    } else {
      c.fx_phase = (2u * s - 2) & 31;
    }
  }
  if (step > 7) step -= 16;
  c.fx_phase = uint32_t(int(c.fx_phase) + step) & 31;
  args.v = uint8_t(c.fx_phase);
  args.p1 = uint8_t(c.wave_a);
  args.p2 = uint8_t(c.wave_b);
}

void run_effect(SccEventReader& ev, uint8_t kind, uint8_t h) {
  SccEffectArgs args{kind, h, 0, 0, 0};
  switch (kind) {
    case 0:
      read_e3(ev, args);
      args.v = h != 0 ? h : uint8_t(ev.channel().fx_param);
      break;
    case 4:
    case 6:
      read_e2(ev, args);
      break;
    default:
      read_e1(ev, args);
      break;
  }
  scc_run_wave_effect(ev.context.state.scc, ev.ch, args);
  ev.channel().wave_load = ev.suppress ? 0 : 17;
}

void set_sources(SccEventReader& ev) {
  SccChannel& c = ev.channel();
  if (ev.has(field::kParam1)) {
    const uint8_t b = ev.next();
    if (b < 16) c.wave_a = b;
  }
  if (ev.has(field::kParam2)) {
    const uint8_t y = ev.next() & 0x7F;
    if (y != 0) c.wave_b = y - 1;
  }
}

void retrigger_if_new_note(SccEventReader& ev) {
  if (ev.new_note) scc_retrigger_instrument(ev.context.state.scc, ev.context.kit, ev.ch);
}

void wave_link(SccEventReader& ev) {
  SccState& scc = ev.context.state.scc;
  SccChannel& c = ev.channel();
  uint8_t x = ev.has(field::kParam1) ? ev.next() : 0;
  if (x > 5) x = 0;
  scc.wave_link[ev.ch] = x;
  c.wave_macro = 0;
  c.instrument = 0;
  if (x != 0) {
    if (ev.has(field::kParam2)) {
      const uint8_t y = ev.next() & 0x7F;
      if (y != 0) c.wave_b = y - 1;
    }
  } else if (ev.has(field::kParam2)) {
    scc_take_waveform_byte(scc, ev.ch, ev.next());
  }
}

void wave_speed(SccEventReader& ev) {
  SccState& scc = ev.context.state.scc;
  retrigger_if_new_note(ev);
  uint32_t x = 1;
  if (ev.has(field::kParam1)) {
    x = ev.next();
    if (x != 0) x = 1u << ((x - 1) & 7);
  }
  ev.channel().wave_speed = x;
  if (scc.sample_state[ev.ch] != 0) scc.sample_events[ev.ch].speed_set = 1;
  if (ev.has(field::kParam2)) scc_take_waveform_byte(scc, ev.ch, ev.next());
}

void set_effect_parameter(SccEventReader& ev) {
  SccChannel& c = ev.channel();
  ev.flags().fx_params_set = 1;
  retrigger_if_new_note(ev);
  if (ev.has(field::kParam1)) {
    const uint8_t b = ev.next();
    if (b < 16) c.fx_param = b;
  }
  if (ev.has(field::kParam2)) {
    const uint8_t y = ev.next() & 0x7F;
    if (y != 0) c.wave_b = y - 1;
  }
}

void set_phase(SccEventReader& ev) {
  ev.flags().fx_params_set = 1;
  retrigger_if_new_note(ev);
  const uint32_t x = ev.has(field::kParam1) ? (ev.next() & 1) : 0;
  const uint32_t y = ev.has(field::kParam2) ? (ev.next() & 15) : 0;
  ev.channel().fx_phase = x + 2 * y;
}

void store_waveform_16(SccEventReader& ev) {
  SccState& scc = ev.context.state.scc;
  retrigger_if_new_note(ev);
  Waveform& last = scc.bank[kBankWaveforms - 1];
  for (int i = 0; i < kWaveBytes; ++i) last[i] = scc.channel_wave[ev.ch][i];
  set_sources(ev);
}

void play_sample(SccEventReader& ev) {
  SccState& scc = ev.context.state.scc;
  SccChannel& c = ev.channel();
  c.wave_macro = 0;
  c.instrument = 0;
  const uint8_t n = ev.has(field::kParam1) ? (ev.next() & 15) : 0;
  uint32_t r = 1;
  uint8_t unscaled = 0;
  if (ev.has(field::kParam2)) {
    const uint8_t y = ev.next();
    r = uint32_t((y & 0x7F) - 1) & 15;
    if (r == 0) {
      r = 1;
    } else if (r > 8) {
      r = 8;
    }
    unscaled = y & 0x80;
  }
  if (r != 0) r = 1u << ((r - 1) & 7);
  c.wave_speed = r;
  const uint8_t state = unscaled | 0x60 | n;
  scc.sample_recall[ev.ch] = state;
  scc.sample_before_start[ev.ch] = scc.sample_state[ev.ch];
  scc.sample_state[ev.ch] = state;
  scc.sample_pos[ev.ch] = ev.context.kit.start[n];
  scc.sample_events[ev.ch].started = 1;
}

void control_command(SccEventReader& ev, uint8_t h) {
  SccChannel& c = ev.channel();
  switch (h) {
    case 0:
      wave_link(ev);
      break;
    case 1:
      wave_speed(ev);
      break;
    case 2:
      ev.flags().fx_params_set = 1;
      retrigger_if_new_note(ev);
      set_sources(ev);
      break;
    case 3:
      c.wave_macro = 0;
      c.instrument = 0;
      set_sources(ev);
      break;
    case 4:
      set_effect_parameter(ev);
      break;
    case 5:
      set_phase(ev);
      break;
    case 6:
      store_waveform_16(ev);
      break;
    case 7:
      play_sample(ev);
      break;
    default:
      // Unassigned control commands do nothing, but their announced parameter bytes are
      // skipped so that the fields behind them are read from their own bytes (the new-note
      // test located the note byte the same way).
      if (ev.has(field::kParam1)) ev.next();
      if (ev.has(field::kParam2)) ev.next();
      break;
  }
}

}  // namespace

void scc_run_event_command(SccEventReader& ev, uint8_t command) {
  ev.flags().fx_command = command;
  const uint8_t kind = (command >> 1) & 7;
  const uint8_t h = command >> 4;
  if (kind == 7) {
    control_command(ev, h);
    return;
  }
  // An effect takes the waveform over: the wave macro stops and the instrument is forgotten.
  ev.channel().wave_macro = 0;
  ev.channel().instrument = 0;
  run_effect(ev, kind, h);
}

}  // namespace convzbl

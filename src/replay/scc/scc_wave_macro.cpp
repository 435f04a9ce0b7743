// The per-tick run of an SCC channel's wave macro.

#include "replay/scc/scc_wave_macro.h"

#include "replay/scc/scc_effect_dispatch.h"
#include "replay/scc/scc_macros.h"

namespace convzbl {
namespace {

// The references are taken once a run, as the rows write bytes of the state, after which
// the compiler could not keep what it read through the context.
struct MacroRun {
  const SongModel& song;
  SccState& state;
  SccChannel& c;
  int ch;
  uint32_t instrument;  // 0..15, changed by a switch-instrument row
  bool go = true;
  bool suppress = false;

  SccState& scc() { return state; }
  SccChannel& channel() { return c; }
  uint8_t row_byte(uint32_t pos) const {
    return scc_macro_byte(song, kSccWaveMacroType, instrument, pos);
  }
};

// The second operand of a wave row: loads a bank waveform (1..16) or the current one
// again (17) and ends the run of this tick.
void wave_row_second(MacroRun& run, uint8_t b2) {
  SccChannel& c = run.channel();
  const uint8_t b = b2 & 0x7F;
  if (b >= 1 && b <= 16) {
    c.wave_b = b - 1;
    c.wave_load = b;
    run.go = false;
  } else if (b == 17) {
    c.wave_load = c.wave_b + 1;
    run.go = false;
  }
}

void wave_row(MacroRun& run, uint8_t b1, uint8_t b2) {
  SccChannel& c = run.channel();
  if (b1 >= 1 && b1 <= 16) {
    c.wave_a = b1 - 1;
  } else if (b1 == 17) {
    c.wave_load = c.wave_a + 1;
    run.go = false;
  }
  wave_row_second(run, b2);
}

void set_sources(MacroRun& run, uint8_t b1, uint8_t b2) {
  SccChannel& c = run.channel();
  if (b1 >= 1 && b1 <= 16) c.wave_a = b1 - 1;
  if (b2 >= 1 && b2 <= 16) c.wave_b = b2 - 1;
}

// The source operand of the effect rows; 0 means bank waveform 1 unless the effect keeps
// the current waveform for it.
uint8_t row_source(MacroRun& run, uint8_t b2, bool zero_is_current) {
  const uint8_t current = uint8_t(run.channel().wave_b);
  if (b2 == 0) return zero_is_current ? current : 0;
  if (b2 & 0x80) {
    run.suppress = true;
    const uint8_t s = b2 & 0x7F;
    return s != 0 ? uint8_t(s - 1) : current;
  }
  return uint8_t(b2 - 1);
}

void read_m1(MacroRun& run, uint8_t b1, uint8_t b2, SccEffectArgs& args) {
  args.p1 = b1 != 0 ? uint8_t(b1 - 1) : uint8_t(run.channel().fx_param);
  args.p2 = row_source(run, b2, false);
}

void read_m3(MacroRun& run, uint8_t b1, uint8_t b2, SccEffectArgs& args) {
  args.p1 = b1 != 0 ? uint8_t(b1 - 1) : uint8_t(run.channel().wave_a);
  args.p2 = row_source(run, b2, true);
}

void read_m2(MacroRun& run, uint8_t b1, uint8_t b2, SccEffectArgs& args) {
  SccChannel& c = run.channel();
  int step = b1 != 0 ? ((b1 - 1) & 15) : 1;
  if (b2 != 0) {
    if (b2 & 0x80) {
      run.suppress = true;
      if (b2 & 0x7F) c.fx_phase = (uint32_t(b2 & 0x7F) * 2 - 2) & 31;
    } else {
      c.fx_phase = (2u * b2 - 2) & 31;
    }
  }
  if (step > 7) step -= 16;
  c.fx_phase = uint32_t(int(c.fx_phase) + step) & 31;
  args.v = uint8_t(c.fx_phase);
  args.p1 = uint8_t(c.wave_a);
  args.p2 = uint8_t(c.wave_b);
}

void effect_row(MacroRun& run, uint8_t k, uint8_t b1, uint8_t b2) {
  SccChannel& c = run.channel();
  const uint8_t kind = k & 7;
  const uint8_t sub = (k >> 3) & 15;
  SccEffectArgs args{kind, sub, 0, 0, 0};
  switch (kind) {
    case 0:
      read_m3(run, b1, b2, args);
      args.v = sub != 0 ? sub : uint8_t(c.fx_param);
      break;
    case 4:
    case 6:
      read_m2(run, b1, b2, args);
      break;
    default:
      read_m1(run, b1, b2, args);
      break;
  }
  scc_run_wave_effect(run.scc(), run.ch, args);
  if (run.suppress) {
    c.wave_load = 0;
  } else {
    c.wave_load = 17;
    run.go = false;
  }
}

void switch_instrument(MacroRun& run, uint8_t b1, uint8_t b2) {
  SccChannel& c = run.channel();
  if (b1 != 0) {
    const uint32_t target = (b1 - 1) & 15;
    if (run.scc().lookups.macro_present[kSccWaveMacroType][target]) {
      // The kept instrument stays, so a new note restarts the original one.
      c.wave_macro = (target + 1) | (c.wave_macro & 0x80);
      c.wave_pos = 0;
      run.instrument = target;
      return;
    }
    c.wave_macro = 0;
    c.instrument = 0;
    run.go = false;
    return;
  }
  c.wave_macro = 0;
  c.instrument = 0;
  run.go = false;
  wave_row_second(run, b2);
}

void control_row(MacroRun& run, uint8_t n, uint8_t b1, uint8_t b2) {
  SccState& scc = run.scc();
  SccChannel& c = run.channel();
  switch (n) {
    case 0: {
      const uint8_t link = b1 > 5 ? 0 : b1;
      scc.wave_link[run.ch] = link;
      if (link != 0) {
        wave_row_second(run, b2);
      } else {
        set_sources(run, 0, b2);
      }
      break;
    }
    case 1:
      c.wave_speed = b1 == 0 ? 1 : (b1 == 1 ? 0 : 1u << ((b1 - 2) & 7));
      wave_row_second(run, b2);
      break;
    case 2:
      set_sources(run, b1, b2);
      break;
    case 3:
      switch_instrument(run, b1, b2);
      break;
    case 4:
      if (b1 != 0) c.fx_param = (b1 - 1) & 15;
      set_sources(run, 0, b2);
      break;
    case 6: {
      Waveform& last = scc.bank[kBankWaveforms - 1];
      for (int i = 0; i < kWaveBytes; ++i) last[i] = scc.channel_wave[run.ch][i];
      set_sources(run, b1, b2);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void scc_wave_macro_step(ReplayContext& context, int ch) {
  SccState& scc = context.state.scc;
  SccChannel& c = scc.channel[ch];
  SccTickFlags& flags = scc.flags[ch];
  flags.fx_command = 0;
  const uint8_t w = uint8_t(c.wave_macro);
  if (w == 0) return;
  bool restart = false;
  if (w & 0x40) {
    restart = true;
    c.wave_macro = w & 0xBF;
  }
  if ((context.state.clock.tick_phase & c.wave_speed) == 0 && !restart) return;
  MacroRun run{context.song, scc, c, ch, uint32_t(w - 1) & 15};
  if (!scc.lookups.macro_present[kSccWaveMacroType][run.instrument]) {
    c.wave_macro = 0;
    c.instrument = 0;
    return;
  }

  // A jump row costs one of two jumps per run, so rows that neither load nor stop cannot
  // loop forever; switching instruments is bounded only by the row limit.
  int jumps = 0;
  for (int rows = 0; run.go && jumps < 2 && rows < kWaveMacroRowsPerTick; ++rows) {
    run.suppress = false;
    uint32_t p = c.wave_pos & (kMacroBytes - 1);
    uint8_t b0 = run.row_byte(p);
    if (b0 & 0x80) {
      p = (p + b0) & (kMacroBytes - 1);
      c.wave_pos = p;
      b0 = run.row_byte(p);
      ++jumps;
    }
    c.wave_pos = (p + 3) & (kMacroBytes - 1);
    const uint8_t b1 = run.row_byte(p + 1);
    const uint8_t b2 = run.row_byte(p + 2);
    if (b0 == 0) {
      wave_row(run, b1, b2);
      continue;
    }
    const uint8_t k = uint8_t(b0 - 1);
    flags.fx_command = uint8_t(2 * k + 1);
    if ((k & 7) != 7) {
      effect_row(run, k, b1, b2);
    } else {
      control_row(run, (k >> 3) & 7, b1, b2);
    }
  }
  if (c.wave_load != 0) flags.wave_loaded = 1;
}

}  // namespace convzbl

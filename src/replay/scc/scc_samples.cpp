// Sample playback of the SCC channels: the kind of a newly started sample, the frame that
// replaces the channel's waveform, silence at the end, and the period rescaled by the
// frame's rate word.

#include <cstring>

#include "replay/scc/scc_channel_steps.h"

namespace convzbl {
namespace {

// Period register value of note C-4: a sample started there plays at its own rate.
constexpr uint32_t kNeutralPeriod = 427;

constexpr uint8_t kUnscaled = 0x80;
constexpr uint8_t kJustStarted = 0x40;

uint32_t period_register(const SccRegisters& registers, int ch) {
  return registers.period[ch][0] | (uint32_t(registers.period[ch][1] & 15) << 8);
}

void set_period_register(SccRegisters& registers, int ch, uint32_t value) {
  registers.period[ch][0] = uint8_t(value & 0xFF);
  registers.period[ch][1] = uint8_t((value >> 8) & 15);
}

uint32_t kit_word(const SampleKit& kit, uint32_t offset) {
  return kit.byte(offset) | (uint32_t(kit.byte(offset + 1)) << 8);
}

uint8_t playback_kind(const RunSettings& settings, uint8_t state, uint32_t period) {
  const int s = state & 15;
  const bool unscaled = (state & kUnscaled) != 0;
  if (settings.instrument_samples[s]) return 0;
  if (settings.on_the_fly[s]) return unscaled ? 1 : 3;
  return (unscaled || period != kNeutralPeriod) ? 1 : 2;
}

void silence(ReplayContext& context, int ch) {
  SccRegisters& registers = context.state.scc.registers;
  if (context.tick > 0) {
    const SccControlRegisters& before = context.ticks.scc_registers_log.at(context.tick - 1);
    registers.period[ch][0] = before.period[ch][0];
    registers.period[ch][1] = before.period[ch][1];
  }
  registers.volume[ch] = 0;
}

// A loop word's offset counts modulo 64 KiB from the loop word, within the 64 KiB half of
// the data area that holds it, so samples stored above 64 KiB loop within themselves.
uint32_t loop_target(uint32_t loop_word_pos, uint32_t offset) {
  return (loop_word_pos & 0x10000) | ((loop_word_pos + offset) & 0xFFFF);
}

void frame_step(ReplayContext& context, int ch) {
  SccState& scc = context.state.scc;
  SccChannel& c = scc.channel[ch];
  const SampleKit& kit = context.kit;
  uint8_t& state = scc.sample_state[ch];
  scc.sample_tick[ch].state = state;
  const int s = state & 15;

  if (c.note == 0) {
    state = 0;
    scc.sample_tick[ch].state = 0;
    scc.sample_events[ch].stopped = 1;
    silence(context, ch);
    return;
  }
  if (state & kJustStarted) {
    state &= uint8_t(~kJustStarted);
  } else if ((context.state.clock.tick_phase & c.wave_speed) == 0) {
    return;
  }

  const uint32_t q = scc.sample_pos[ch];
  uint32_t w = kit_word(kit, q);
  uint32_t pos = q + 2;
  if ((w & 0xC000) == 0xC000) {
    // The end of the sample also ends the note.
    state = 0;
    c.note = 0;
    scc.sample_tick[ch].state = 0;
    silence(context, ch);
    return;
  }
  if (w & 0x8000) {
    pos = loop_target(q, kit_word(kit, q + 2));
    w = kit_word(kit, pos);
    pos += 2;
  }
  scc.sample_rate[ch] = w;
  // Only a frame that runs off the data area needs the byte reader's zeros.
  if (pos <= kSampleDataBytes - kWaveBytes) {
    std::memcpy(scc.channel_wave[ch], &kit.data[pos], kWaveBytes);
  } else {
    for (int i = 0; i < kWaveBytes; ++i) scc.channel_wave[ch][i] = kit.byte(pos + uint32_t(i));
  }
  scc.sample_pos[ch] = pos + kWaveBytes;
  if (context.settings.instrument_samples[s]) {
    c.wave_load = 17;
    scc.flags[ch].wave_loaded = 1;
  }
}

void rate_step(ReplayContext& context, int ch) {
  SccState& scc = context.state.scc;
  const int s = scc.sample_state[ch] & 15;
  if (context.settings.on_the_fly[s]) return;
  uint8_t& kind = scc.sample_tick[ch].kind;
  const uint32_t p = period_register(scc.registers, ch);
  if (kind == 2 && p != kNeutralPeriod) {
    kind = 1;
    scc.sample_events[ch].kind_changed = 1;
  }
  if (kind == 2) return;
  set_period_register(scc.registers, ch,
                      ((p * 614 / 256 + 1) * scc.sample_rate[ch] / 1024) & 0xFFF);
}

}  // namespace

void scc_sample_stage(ReplayContext& context) {
  SccState& scc = context.state.scc;
  // Most ticks play no sample on any channel; the steps below leave such channels alone.
  static_assert(sizeof(scc.sample_state) == 5);
  uint32_t first_four;
  std::memcpy(&first_four, scc.sample_state, 4);
  if ((first_four | scc.sample_state[4]) == 0) return;
  for (int ch = 0; ch < kSccChannels; ++ch) {
    if (scc.sample_state[ch] == 0) continue;
    if (scc.sample_events[ch].started) {
      scc.sample_tick[ch].kind =
          playback_kind(context.settings, scc.sample_state[ch], period_register(scc.registers, ch));
    }
    frame_step(context, ch);
  }
  for (int ch = 0; ch < kSccChannels; ++ch) {
    const uint8_t state = scc.sample_state[ch];
    if (state != 0 && (state & kUnscaled) == 0) rate_step(context, ch);
  }
}

}  // namespace convzbl

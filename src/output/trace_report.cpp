#include "output/trace_report.h"

#include "compile/waves/wave_collection.h"
#include "output/emitters.h"

namespace convzbl {

namespace {

uint32_t period_of(const SccControlRegisters& regs, int channel) {
  return regs.period[channel][0] + 256u * regs.period[channel][1];
}

uint32_t tone_period_of(const PsgBank0Registers& regs, int channel) {
  return regs.bank[0][2 * channel] + 256u * regs.bank[0][2 * channel + 1];
}

void emit_spaces(OutputBuffer& out, int count) {
  for (int i = 0; i < count; ++i) emit_space(out);
}

// Note, period change and volume of the five SCC channels.
void write_scc_channels(const SnapshotTables& ticks, uint32_t t, OutputBuffer& out) {
  const SccControlRegisters& regs = ticks.scc_registers_log.at(t);
  for (int k = 0; k < kSccChannels; ++k) {
    if (ticks.scc_tick_flags_log.at(t, k).note_set) {
      emit_note_name(out, uint8_t(ticks.scc_channel_log.at(t, k).note));
    } else {
      emit_no_note(out);
    }
    emit_space(out);
    if (t > 0) {
      emit_delta(out, period_of(regs, k), period_of(ticks.scc_registers_log.at(t - 1), k));
    } else {
      emit_spaces(out, 3);
    }
    emit_space(out);
    emit_hex1(out, regs.volume[k]);
    emit_space(out);
    if (k < kSccChannels - 1) emit_spaces(out, 3);
  }
}

// Five characters per SCC channel: a sample marker, then the number of a loaded waveform,
// or the number of a sample that starts in this tick.
void write_scc_waveforms(const SnapshotTables& ticks, const WaveTables& waves, uint32_t t,
                         OutputBuffer& out) {
  for (int k = 0; k < kSccChannels; ++k) {
    const uint8_t sample = ticks.scc_sample_tick_log.at(t, k).state;
    const uint8_t fill = sample != 0 ? '-' : ' ';
    if (sample != 0) {
      emit_marker(out);
    } else {
      emit_space(out);
    }
    if (ticks.scc_tick_flags_log.at(t, k).wave_loaded) {
      const int wave = wave_lookup(waves, ticks.scc_wave(t, k));
      if (wave >= 0) {
        emit_hex4(out, uint32_t(wave));
      } else {
        emit_spaces(out, 4);
      }
    } else if (sample != 0 && ticks.scc_sample_events_log.at(t, k).started) {
      out.append(fill);
      emit_hex2(out, sample & 15u);
      out.append(fill);
    } else {
      for (int i = 0; i < 4; ++i) out.append(fill);
    }
  }
}

// Mixer switches, note, period change and volume of the three tone channels of bank 0, then
// the noise period, envelope shape and envelope period.
void write_psg(const SnapshotTables& ticks, uint32_t t, OutputBuffer& out) {
  const PsgBank0Registers& regs = ticks.psg_registers_log.at(t);
  for (int k = 0; k < kToneChannels; ++k) {
    const PsgToneTick& channel = ticks.psg_channel_log.at(t, k);
    emit_channel_switches(out, uint8_t(channel.mixer_mode));
    emit_space(out);
    if (ticks.psg_tick_flags_log.at(t, k).note_taken) {
      emit_note_name(out, uint8_t(channel.note));
    } else {
      emit_no_note(out);
    }
    emit_space(out);
    if (t > 0) {
      emit_delta(out, tone_period_of(regs, k),
                 tone_period_of(ticks.psg_registers_log.at(t - 1), k));
    } else {
      emit_spaces(out, 3);
    }
    emit_space(out);
    emit_hex1(out, regs.bank[0][8 + k]);
    emit_spaces(out, 4);
  }
  emit_hex2(out, regs.bank[0][6]);
  emit_space(out);
  emit_hex1(out, regs.bank[0][13]);
  emit_space(out);
  emit_hex4(out, regs.bank[0][11] + 256u * regs.bank[0][12]);
}

// One line per table entry, so a line's place gives the waveform's number; entries that are
// not written leave an empty line.
void write_waveform_dump(const WaveTables& waves, bool wave_optimisation, OutputBuffer& out) {
  for (int32_t i = 0; i < waves.wave_count; ++i) {
    if (wave_optimisation || waves.wave_used[i]) {
      emit_comment_lead(out);
      emit_hex4(out, uint32_t(i));
      emit_spaces(out, 2);
      for (uint8_t byte : waves.wave_table[i]) {
        emit_hex2(out, byte);
        emit_space(out);
      }
    }
    emit_newline(out);
  }
  emit_newline(out);
}

}  // namespace

void write_trace_report(const SnapshotTables& ticks, const WaveTables& waves,
                        bool wave_optimisation, OutputBuffer& out) {
  for (uint32_t t = 0; t < ticks.tick_count; ++t) {
    if (ticks.position_start_log.at(t) == 1) emit_newline(out);
    emit_comment_lead(out);
    write_scc_channels(ticks, t, out);
    write_scc_waveforms(ticks, waves, t, out);
    emit_spaces(out, 2);
    write_psg(ticks, t, out);
    emit_newline(out);
  }
  emit_newline(out);
  emit_newline(out);
  if (waves.wave_count != 0) write_waveform_dump(waves, wave_optimisation, out);
}

}  // namespace convzbl

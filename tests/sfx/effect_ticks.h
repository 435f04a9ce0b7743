#pragma once
// Hand-filled snapshot ticks for the sound-effect tests. Every log entry of the ticks in use
// starts at zero, as a replay of silence would leave it; the setters then write only the
// values that sound-effect selection and encoding read.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "replay/snapshot_tables.h"

namespace convzbl::testing {

using Bytes = std::vector<uint8_t>;
using Wave = std::array<uint8_t, 32>;

inline void clear_ticks(SnapshotTables& ticks, uint32_t count) {
  for (uint32_t t = 0; t < count; ++t) {
    ticks.position_start_log.at(t) = 0;
    ticks.marker_flag_log.at(t) = 0;
    ticks.marker_value_log.at(t) = 0;
    for (int k = 0; k < kSccChannels; ++k) {
      std::memset(&ticks.scc_channel_log.at(t, k), 0, sizeof(SccChannel));
      std::memset(&ticks.scc_tick_flags_log.at(t, k), 0, sizeof(SccTickFlags));
      std::memset(&ticks.scc_sample_tick_log.at(t, k), 0, sizeof(SccSampleTick));
      std::memset(&ticks.scc_sample_events_log.at(t, k), 0, sizeof(SccSampleEvents));
    }
    for (int k = 0; k < kPsgChannels; ++k) {
      std::memset(&ticks.psg_channel_log.at(t, k), 0, sizeof(PsgChannel));
      std::memset(&ticks.psg_tick_flags_log.at(t, k), 0, sizeof(PsgTickFlags));
    }
    for (int b = 0; b < kPsgBanks; ++b) {
      std::memset(&ticks.noise_channel_log.at(t, b), 0, sizeof(NoiseChannel));
      std::memset(&ticks.am_channel_log.at(t, b), 0, sizeof(AmChannel));
      std::memset(&ticks.psg_aux_flags_log.at(t, b), 0, sizeof(PsgAuxFlags));
    }
    std::memset(&ticks.scc_registers_log.at(t), 0, sizeof(SccRegisters));
    std::memset(&ticks.psg_registers_log.at(t), 0, sizeof(PsgRegisters));
  }
  ticks.tick_count = count;
}

// SCC channel 4 in tick t: note word, period register and volume register.
inline void set_scc(SnapshotTables& ticks, uint32_t t, uint32_t note, int period, int volume) {
  ticks.scc_channel_log.at(t, 4).note = note;
  SccRegisters& regs = ticks.scc_registers_log.at(t);
  regs.period[4][0] = static_cast<uint8_t>(period & 0xFF);
  regs.period[4][1] = static_cast<uint8_t>(period >> 8);
  regs.volume[4] = static_cast<uint8_t>(volume);
}

inline void set_scc_wave(SnapshotTables& ticks, uint32_t t, const Wave& wave) {
  std::memcpy(ticks.scc_registers_log.at(t).wave[4], wave.data(), 32);
}

// A waveform whose byte i is base + i.
inline Wave ramp_wave(uint8_t base) {
  Wave w{};
  for (int i = 0; i < 32; ++i) w[i] = static_cast<uint8_t>(base + i);
  return w;
}

// Tone channel C in tick t: note word, mixer mode and volume register 10.
inline void set_psg(SnapshotTables& ticks, uint32_t t, uint32_t note, uint32_t mixer, int volume) {
  ticks.psg_channel_log.at(t, 2).note = note;
  ticks.psg_channel_log.at(t, 2).mixer_mode = mixer;
  ticks.psg_registers_log.at(t).bank[0][10] = static_cast<uint8_t>(volume);
}

inline void set_psg_tone_period(SnapshotTables& ticks, uint32_t t, int period) {
  ticks.psg_registers_log.at(t).bank[0][4] = static_cast<uint8_t>(period & 0xFF);
  ticks.psg_registers_log.at(t).bank[0][5] = static_cast<uint8_t>(period >> 8);
}

inline void set_psg_envelope(SnapshotTables& ticks, uint32_t t, int period, int shape) {
  ticks.psg_registers_log.at(t).bank[0][11] = static_cast<uint8_t>(period & 0xFF);
  ticks.psg_registers_log.at(t).bank[0][12] = static_cast<uint8_t>(period >> 8);
  ticks.psg_registers_log.at(t).bank[0][13] = static_cast<uint8_t>(shape);
}

inline Bytes concat(std::initializer_list<Bytes> pieces) {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

}  // namespace convzbl::testing

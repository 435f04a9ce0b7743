#pragma once
// Hand-filled snapshot ticks for the sound-effect tests. Every log entry of the ticks in use
// starts at zero, as a replay of silence would leave it; the setters then write only the
// values that sound-effect selection and encoding read.

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "replay/snapshot_tables.h"
#include "support/snapshot_ticks.h"

namespace convzbl::testing {

using Bytes = std::vector<uint8_t>;
using Wave = std::array<uint8_t, 32>;

inline void clear_ticks(SnapshotTables& ticks, uint32_t count) {
  zero_ticks(ticks, count);
  ticks.tick_count = count;
}

// SCC channel 4 in tick t: note word, period register and volume register.
inline void set_scc(SnapshotTables& ticks, uint32_t t, uint32_t note, int period, int volume) {
  ticks.scc_channel_log.at(t, 4).note = note;
  SccControlRegisters& regs = ticks.scc_registers_log.at(t);
  regs.period[4][0] = static_cast<uint8_t>(period & 0xFF);
  regs.period[4][1] = static_cast<uint8_t>(period >> 8);
  regs.volume[4] = static_cast<uint8_t>(volume);
}

inline void set_scc_wave(SnapshotTables& ticks, uint32_t t, const Wave& wave) {
  ticks.set_scc_wave(t, 4, wave.data());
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

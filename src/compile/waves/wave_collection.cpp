#include "compile/waves/wave_collection.h"

#include <cstring>

#include "compile/waves/wave_hash.h"

namespace convzbl {

namespace {

int first_slot(const uint8_t* wave32) {
  return int(hash_bytes(wave32, kWaveBytes) & (kWaveIndexSlots - 1));
}

bool same_wave(const Waveform& entry, const uint8_t* wave32) {
  return std::memcmp(entry.data(), wave32, kWaveBytes) == 0;
}

// The slot that holds the entry equal to wave32, or the empty slot where it belongs.
int find_slot(const WaveTables& waves, const uint8_t* wave32) {
  int slot = first_slot(wave32);
  while (waves.wave_index[slot] != 0 &&
         !same_wave(waves.wave_table[waves.wave_index[slot] - 1], wave32)) {
    slot = (slot + 1) & (kWaveIndexSlots - 1);
  }
  return slot;
}

int linear_lookup(const WaveTables& waves, const uint8_t* wave32) {
  for (int i = 0; i < waves.wave_count; ++i) {
    if (same_wave(waves.wave_table[i], wave32)) return i;
  }
  return -1;
}

}  // namespace

void index_waveforms(WaveTables& waves) {
  waves.wave_index.fill(0);
  for (int i = 0; i < waves.wave_count; ++i) {
    const int slot = find_slot(waves, waves.wave_table[i].data());
    // Equal entries can exist (after scaling, or zero-filled gaps); the first one answers.
    if (waves.wave_index[slot] == 0) waves.wave_index[slot] = int16_t(i + 1);
  }
  waves.wave_index_count = waves.wave_count;
}

int wave_lookup(const WaveTables& waves, const uint8_t* wave32) {
  if (waves.wave_index_count != waves.wave_count) return linear_lookup(waves, wave32);
  const int entry = waves.wave_index[find_slot(waves, wave32)];
  return entry - 1;
}

bool register_wave_loaded(const SnapshotTables& ticks, uint32_t t, int ch) {
  if (ticks.scc_tick_flags_log.at(t, ch).wave_loaded != 0) return true;
  static constexpr uint8_t kStartImage[kWaveBytes] = {};  // the image starts all zero
  const uint8_t* before = t > 0 ? ticks.scc_registers_log.at(t - 1).wave[ch] : kStartImage;
  return std::memcmp(before, ticks.scc_registers_log.at(t).wave[ch], kWaveBytes) != 0;
}

void collect_waveforms(const SnapshotTables& ticks, WaveTables& waves) {
  for (Waveform& entry : waves.wave_table) entry.fill(0);
  waves.wave_count = 0;
  waves.wave_index.fill(0);
  waves.wave_index_count = 0;
  for (int ch = 0; ch < kSccChannels; ++ch) {
    for (uint32_t t = 0; t < ticks.tick_count; ++t) {
      if (!register_wave_loaded(ticks, t, ch)) continue;
      const uint8_t* wave32 = ticks.scc_registers_log.at(t).wave[ch];
      const int slot = find_slot(waves, wave32);
      if (waves.wave_index[slot] != 0 || waves.wave_count == kMaxWaves) continue;
      std::memcpy(waves.wave_table[waves.wave_count].data(), wave32, kWaveBytes);
      waves.wave_index[slot] = int16_t(waves.wave_count + 1);
      ++waves.wave_count;
      waves.wave_index_count = waves.wave_count;
    }
  }
}

}  // namespace convzbl

#include "compile/waves/wave_collection.h"

#include <array>
#include <cstring>
#include <vector>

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
  const uint8_t* before = t > 0 ? ticks.scc_wave(t - 1, ch) : kStartImage;
  const uint8_t* now = ticks.scc_wave(t, ch);
  // Ticks that keep their waveform share one pool entry, so most ticks end at the pointers.
  return before != now && std::memcmp(before, now, kWaveBytes) != 0;
}

namespace {

constexpr int kChannelWaveSlots = 4 * kMaxWaves;

// The ticks at which channel ch first loads each of its first 512 distinct waveforms, in
// tick order. The table takes nothing more from the channel than these: of them, at most as
// many as the table held before the channel's turn can already be in it, so the rest fill it.
std::vector<uint32_t> channel_first_loads(const SnapshotTables& ticks, uint32_t tick_count,
                                          int ch) {
  std::vector<uint32_t> firsts;
  std::array<int32_t, kChannelWaveSlots> slot_tick;  // tick of the waveform, -1 when empty
  slot_tick.fill(-1);
  for (uint32_t t = 0; t < tick_count && firsts.size() < kMaxWaves; ++t) {
    if (!register_wave_loaded(ticks, t, ch)) continue;
    const uint8_t* wave32 = ticks.scc_wave(t, ch);
    int slot = int(hash_bytes(wave32, kWaveBytes) & (kChannelWaveSlots - 1));
    while (slot_tick[slot] >= 0 &&
           std::memcmp(ticks.scc_wave(uint32_t(slot_tick[slot]), ch), wave32, kWaveBytes) != 0) {
      slot = (slot + 1) & (kChannelWaveSlots - 1);
    }
    if (slot_tick[slot] >= 0) continue;
    slot_tick[slot] = int32_t(t);
    firsts.push_back(t);
  }
  return firsts;
}

// Takes each channel's first loads into the table, in channel order.
void collect_first_loads(const SnapshotTables& ticks,
                         const std::array<std::vector<uint32_t>, kSccChannels>& firsts,
                         WaveTables& waves) {
  for (Waveform& entry : waves.wave_table) entry.fill(0);
  waves.wave_count = 0;
  waves.wave_index.fill(0);
  waves.wave_index_count = 0;
  for (int ch = 0; ch < kSccChannels; ++ch) {
    for (const uint32_t t : firsts[ch]) {
      const uint8_t* wave32 = ticks.scc_wave(t, ch);
      const int slot = find_slot(waves, wave32);
      if (waves.wave_index[slot] != 0 || waves.wave_count == kMaxWaves) continue;
      std::memcpy(waves.wave_table[waves.wave_count].data(), wave32, kWaveBytes);
      waves.wave_index[slot] = int16_t(waves.wave_count + 1);
      ++waves.wave_count;
      waves.wave_index_count = waves.wave_count;
    }
  }
}

}  // namespace

// A waveform a channel loads again, or loads after the table is full, adds nothing, so each
// channel's first loads are found on its own logs and then taken in channel order.
void collect_waveforms(const SnapshotTables& ticks, WaveTables& waves) {
  std::array<std::vector<uint32_t>, kSccChannels> firsts;
  for (int ch = 0; ch < kSccChannels; ++ch) {
    firsts[ch] = channel_first_loads(ticks, ticks.tick_count, ch);
  }
  collect_first_loads(ticks, firsts, waves);
}

}  // namespace convzbl

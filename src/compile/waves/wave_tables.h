#pragma once
// The distinct SCC waveforms of a song and the per-(channel, position) wave lists that say
// when each channel's waveform changes.

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/lazy_array.h"
#include "compile/waves/wave_list_encoding.h"
#include "song/song_model.h"

namespace convzbl {

constexpr int kMaxWaves = 512;
constexpr int kMaxWaveLists = 5 * 256;
constexpr int kWaveSeqTicks = 1024;
constexpr int kWaveListBytes = 2048;
constexpr int kWaveIndexSlots = 1024;  // twice kMaxWaves, so probes stay short

struct WaveListInfo {
  int32_t position;
  int32_t first_tick;
  int32_t tick_count;
  int32_t channel;
};

struct WaveTables {
  WaveTables()
      : wave_seq(std::size_t(kMaxWaveLists) * kWaveSeqTicks),
        wave_list_bytes(std::size_t(kMaxWaveLists) * kWaveListBytes) {}

  std::array<Waveform, kMaxWaves> wave_table{};
  int32_t wave_count = 0;
  std::array<uint8_t, kMaxWaves> wave_used{};
  std::array<int32_t, kMaxWaves> wave_remap{};

  int32_t wave_list_count = 0;
  std::array<WaveListInfo, kMaxWaveLists> wave_list_info{};
  LazyArray<WaveSeqEntry> wave_seq;    // list n, tick k at n * kWaveSeqTicks + k
  LazyArray<uint8_t> wave_list_bytes;  // list n at n * kWaveListBytes
  std::array<int32_t, kMaxWaveLists> wave_list_length{};
  std::array<int32_t, kMaxWaveLists> wave_list_same{};
  int32_t wave_track[5][256] = {};

  // Hash index over the first wave_index_count entries of wave_table, kept by the functions
  // of wave_collection.h: a slot holds entry + 1, 0 when empty. Code that rewrites
  // wave_table by other means calls index_waveforms afterwards.
  std::array<int16_t, kWaveIndexSlots> wave_index{};
  int32_t wave_index_count = 0;

  WaveSeqEntry* seq(int list) { return &wave_seq[std::size_t(list) * kWaveSeqTicks]; }
  const WaveSeqEntry* seq(int list) const { return &wave_seq[std::size_t(list) * kWaveSeqTicks]; }
  uint8_t* list_bytes(int list) { return &wave_list_bytes[std::size_t(list) * kWaveListBytes]; }
  const uint8_t* list_bytes(int list) const {
    return &wave_list_bytes[std::size_t(list) * kWaveListBytes];
  }
};

}  // namespace convzbl

#include "compile/waves/wave_collection.h"

namespace convzbl {

namespace {

// Amplitude factors in 2048ths for reduction levels 1..8: 2048 * (15 - level) / 15, rounded.
constexpr int kWaveFactor[8] = {1911, 1775, 1638, 1502, 1365, 1229, 1092, 956};

uint8_t scaled_sample(uint8_t a, int factor) {
  if (a < 128) return uint8_t((a * factor) / 2048);
  // Negative samples scale as ones' complement, so -1 stays -1 and -128 joins -127.
  if (a == 128) a = 129;
  const int t = ((127 - (a ^ 128)) * factor) / 2048;
  return uint8_t((127 - t) ^ 128);
}

}  // namespace

void scale_waveforms(WaveTables& waves, int scc_level) {
  if (scc_level < 1 || scc_level > 8) return;
  const int factor = kWaveFactor[scc_level - 1];
  for (int i = 0; i < waves.wave_count; ++i) {
    for (uint8_t& sample : waves.wave_table[i]) sample = scaled_sample(sample, factor);
  }
  index_waveforms(waves);
}

uint8_t scaled_wave_sample(uint8_t sample, int scc_level) {
  if (scc_level < 1 || scc_level > 8) return sample;
  return scaled_sample(sample, kWaveFactor[scc_level - 1]);
}

}  // namespace convzbl

#include "replay/scc/wave_effects.h"

#include <array>
#include <cstring>

namespace convzbl {

namespace {

// Quarter-sample positions in the first half of a waveform, one row per warp curve.
constexpr uint8_t kWarpCurves[16][16] = {
    {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60},
    {1, 6, 11, 15, 20, 24, 28, 32, 36, 40, 43, 47, 50, 54, 57, 61},
    {2, 8, 13, 19, 24, 28, 32, 36, 40, 43, 47, 50, 53, 56, 58, 61},
    {2, 9, 16, 22, 27, 32, 37, 40, 44, 47, 50, 53, 55, 57, 59, 61},
    {3, 11, 19, 25, 31, 36, 41, 45, 48, 51, 53, 55, 57, 59, 60, 62},
    {3, 13, 21, 28, 35, 40, 45, 49, 52, 54, 56, 58, 59, 60, 61, 62},
    {4, 15, 24, 32, 38, 44, 49, 53, 56, 58, 60, 61, 62, 62, 62, 63},
    {5, 17, 27, 35, 41, 47, 51, 54, 57, 59, 60, 61, 62, 62, 63, 63},
    {5, 17, 27, 36, 42, 48, 52, 55, 57, 59, 60, 61, 62, 62, 63, 63},
    {6, 19, 29, 38, 44, 49, 53, 56, 58, 60, 61, 61, 62, 63, 63, 63},
    {6, 21, 32, 41, 47, 52, 55, 58, 60, 61, 61, 62, 63, 63, 63, 63},
    {7, 22, 33, 42, 48, 53, 56, 58, 60, 61, 62, 62, 63, 63, 63, 63},
    {8, 23, 35, 44, 50, 54, 58, 60, 61, 62, 62, 63, 63, 63, 63, 63},
    {8, 25, 37, 45, 51, 56, 58, 60, 61, 62, 62, 63, 63, 63, 63, 63},
    {9, 27, 39, 47, 53, 57, 59, 61, 61, 62, 62, 63, 63, 63, 63, 63},
    {10, 28, 41, 49, 54, 58, 60, 61, 62, 62, 63, 63, 63, 63, 63, 63},
};

struct QuantizeStep {
  uint8_t mask;
  uint8_t add;
};

constexpr QuantizeStep kQuantizeSteps[16] = {
    {255, 0},  {254, 0},  {252, 1},  {248, 3},  {240, 7}, {224, 15}, {192, 31}, {128, 63},
    {128, 47}, {128, 31}, {128, 23}, {128, 15}, {250, 1}, {245, 3},  {234, 7},  {0, 0},
};

// Samples are signed; most arithmetic runs on the value offset by 128 so that unsigned
// shifts scale it without sign trouble.
int biased(uint8_t sample) {
  return sample ^ 0x80;
}
uint8_t from_biased(int value) {
  return uint8_t(value & 0xFF) ^ 0x80;
}
constexpr int as_signed(uint8_t sample) {
  return int(int8_t(sample));
}

// own_source is the channel's waveform itself for in-place effects and the copy taken
// before the effect for copy effects.
const uint8_t* source_wave(const WaveEffectTarget& target, uint8_t source,
                           const uint8_t* own_source) {
  if (source < kBankWaveforms) return target.bank[source].data();
  return own_source;
}

const uint8_t* take_copy(WaveEffectTarget& target) {
  std::memcpy(target.scratch, target.own, kWaveBytes);
  return target.scratch;
}

// A point between samples i and i + 1, at quarter f (0..3) of the way.
uint8_t blend(const uint8_t* wave, int i, int f) {
  i &= 31;
  if (f == 0) return wave[i];
  const int a = biased(wave[i]);
  const int b = biased(wave[(i + 1) & 31]);
  switch (f) {
    case 1:
      return from_biased((a - (a >> 2)) + (b >> 2));
    case 2:
      return from_biased((a >> 1) + (b >> 1));
    default:
      return from_biased((a >> 2) + (b - (b >> 2)));
  }
}

// The waveform at every quarter-sample position: row f holds the points a quarter f of the
// way from each sample to the next, as blend() gives them. A warp reads 32 of these 128
// points; working all of them out in four passes without branches (which the compiler turns
// into vector code) is cheaper than blending each point on its own.
struct QuarterPoints {
  uint8_t row[4][kWaveBytes];
};

void quarter_points(const uint8_t* wave, QuarterPoints& points) {
  uint8_t a[kWaveBytes];
  uint8_t b[kWaveBytes];
  // b is a rotated by one sample, copied in two pieces so the loops stay plain.
  std::memcpy(b, wave + 1, kWaveBytes - 1);
  b[kWaveBytes - 1] = wave[0];
  for (int i = 0; i < kWaveBytes; ++i) {
    a[i] = uint8_t(wave[i] ^ 0x80);
    b[i] = uint8_t(b[i] ^ 0x80);
  }
  // None of the sums exceeds 255, so byte arithmetic gives what blend() does in int.
  for (int i = 0; i < kWaveBytes; ++i) {
    points.row[0][i] = wave[i];
    points.row[1][i] = uint8_t(((a[i] - (a[i] >> 2)) + (b[i] >> 2)) ^ 0x80);
    points.row[2][i] = uint8_t(((a[i] >> 1) + (b[i] >> 1)) ^ 0x80);
    points.row[3][i] = uint8_t(((a[i] >> 2) + (b[i] - (b[i] >> 2))) ^ 0x80);
  }
}

// Where in QuarterPoints the point at quarter position q (0..127) lies.
constexpr uint8_t quarter_point_index(int q) {
  return uint8_t((q & 3) * kWaveBytes + ((q >> 2) & 31));
}

// The quarter points each output sample of a warp and an inverse warp reads, per curve.
using WarpIndices = std::array<std::array<uint8_t, kWaveBytes>, 16>;
constexpr WarpIndices warp_indices(bool inverse) {
  WarpIndices table{};
  for (int c = 0; c < 16; ++c) {
    const uint8_t* k = kWarpCurves[c];
    for (int i = 0; i < 16; ++i) {
      table[c][i] = quarter_point_index(inverse ? 63 - k[15 - i] : k[i]);
      table[c][16 + i] = quarter_point_index(inverse ? k[i] + 64 : 127 - k[15 - i]);
    }
  }
  return table;
}
constexpr WarpIndices kWarpIndices = warp_indices(false);
constexpr WarpIndices kInverseWarpIndices = warp_indices(true);

void warp_through(WaveEffectTarget& target, const uint8_t* source,
                  const std::array<uint8_t, kWaveBytes>& indices) {
  QuarterPoints points;
  quarter_points(source, points);
  const uint8_t* flat = &points.row[0][0];
  for (int i = 0; i < kWaveBytes; ++i) target.own[i] = flat[indices[i]];
}

// Mode bits 3..0 stand for the weights 1/2, 1/4, 1/8, 1/16.
constexpr int weighted(int value, int mode_bits) {
  int sum = 0;
  for (int k = 1; k <= 4; ++k) {
    if (mode_bits & (1 << (4 - k))) sum += value >> k;
  }
  return sum;
}

// weighted() of every biased sample for every mode: the mix runs it twice a sample.
constexpr std::array<std::array<uint8_t, 256>, 16> weighted_table() {
  std::array<std::array<uint8_t, 256>, 16> table{};
  for (int m = 0; m < 16; ++m) {
    for (int x = 0; x < 256; ++x) table[m][x] = uint8_t(weighted(x ^ 0x80, m));
  }
  return table;
}
constexpr std::array<std::array<uint8_t, 256>, 16> kWeighted = weighted_table();

// The amplify correction grows with the distance d a sample is moved, in steps of 16, and
// with the strength n.
constexpr int amplify_correction(int d, int n) {
  return -2 * (((d >> 1) + 1) >> 3) * n;
}

// Sample byte x amplified at strength a (0 leaves it as it is).
constexpr uint8_t amplified_sample(int a, uint8_t sample) {
  const int x = as_signed(sample);
  if (a == 0) return sample;
  int out;
  if (a < 8) {
    const int n = 8 - a;
    if (x == 0) {
      out = 0;
    } else if (x > 0) {
      const int d = ((127 - x) >> 1) & 63;
      out = x + d + amplify_correction(d, n);
    } else {
      const int d = ((129 + x) >> 1) & 63;
      out = x - (d + amplify_correction(d, n));
    }
  } else {
    const int n = a - 8;
    if (x >= 0) {
      const int d = (x >> 1) & 63;
      out = x - (d + amplify_correction(d, n));
    } else {
      const int d = ((-x) >> 1) & 63;
      out = x + d + amplify_correction(d, n);
    }
  }
  return uint8_t(out & 0xFF);
}

// Amplify maps every sample on its own, so its results are worked out once for every
// strength and sample: the effect runs on many ticks of a busy song.
constexpr std::array<std::array<uint8_t, 256>, 16> amplify_table() {
  std::array<std::array<uint8_t, 256>, 16> table{};
  for (int a = 0; a < 16; ++a) {
    for (int x = 0; x < 256; ++x) table[a][x] = amplified_sample(a, uint8_t(x));
  }
  return table;
}
constexpr std::array<std::array<uint8_t, 256>, 16> kAmplified = amplify_table();

// Sample byte x quantized at setting q.
constexpr uint8_t quantized_sample(int q, uint8_t sample) {
  const QuantizeStep step = kQuantizeSteps[q];
  const int x = as_signed(sample);
  int out;
  if (q == 15) {
    out = 0;  // the last setting silences, whatever the sample's sign
  } else if (x >= 0) {
    out = ((x + step.add + 1) & step.mask) - 1;
  } else {
    out = -((-x + step.add) & step.mask);
  }
  return uint8_t(out & 0xFF);
}

// Quantize, like amplify, maps every sample on its own.
constexpr std::array<std::array<uint8_t, 256>, 16> quantize_table() {
  std::array<std::array<uint8_t, 256>, 16> table{};
  for (int q = 0; q < 16; ++q) {
    for (int x = 0; x < 256; ++x) table[q][x] = quantized_sample(q, uint8_t(x));
  }
  return table;
}
constexpr std::array<std::array<uint8_t, 256>, 16> kQuantized = quantize_table();

// Each sample through a table. The source is copied first, since it may be the waveform
// being written: with no overlap left the compiler runs the 32 lookups without a loop.
void map_samples(uint8_t* out, const uint8_t* source, const std::array<uint8_t, 256>& table) {
  uint8_t in[kWaveBytes];
  std::memcpy(in, source, kWaveBytes);
  uint8_t mapped[kWaveBytes];
  for (int i = 0; i < kWaveBytes; ++i) mapped[i] = table[in[i]];
  std::memcpy(out, mapped, kWaveBytes);
}

}  // namespace

void wave_mix(WaveEffectTarget& target, uint8_t mode, uint8_t source_a, uint8_t source_b) {
  const int m = mode & 15;
  const uint8_t* a = source_wave(target, source_a, target.own);
  const uint8_t* b = source_wave(target, source_b, target.own);
  if (m == 0) {
    std::memmove(target.own, b, kWaveBytes);
    return;
  }
  const std::array<uint8_t, 256>& weight_a = kWeighted[m];
  const std::array<uint8_t, 256>& weight_b = kWeighted[16 - m];
  for (int i = 0; i < kWaveBytes; ++i) {
    target.own[i] = from_biased(weight_a[a[i]] + weight_b[b[i]]);
  }
}

void wave_amplify(WaveEffectTarget& target, uint8_t source, uint8_t amount) {
  const uint8_t* s = source_wave(target, source, target.own);
  map_samples(target.own, s, kAmplified[amount & 15]);
}

void wave_shape(WaveEffectTarget& target, uint8_t source_a, uint8_t transfer_b) {
  const uint8_t* a = source_wave(target, source_a, target.own);
  const uint8_t* b = source_wave(target, transfer_b, target.own);
  for (int i = 0; i < kWaveBytes; ++i) target.own[i] = b[biased(a[i]) >> 3];
}

void wave_warp(WaveEffectTarget& target, uint8_t source, uint8_t curve) {
  warp_through(target, source_wave(target, source, take_copy(target)), kWarpIndices[curve & 15]);
}

void wave_inverse_warp(WaveEffectTarget& target, uint8_t source, uint8_t curve) {
  warp_through(target, source_wave(target, source, take_copy(target)),
               kInverseWarpIndices[curve & 15]);
}

void wave_phase_modulation(WaveEffectTarget& target, uint8_t modulator_a, uint8_t carrier_b) {
  const uint8_t* a = source_wave(target, modulator_a, target.own);
  const uint8_t* b = source_wave(target, carrier_b, target.own);
  for (int i = 0; i < kWaveBytes; ++i) {
    const uint8_t x = a[i];
    const int j = ((biased(x) >> 3) + i - 16) & 31;
    target.own[i] = blend(b, j, (x >> 1) & 3);
  }
}

void wave_quantize(WaveEffectTarget& target, uint8_t source, uint8_t setting) {
  const uint8_t* s = source_wave(target, source, target.own);
  map_samples(target.own, s, kQuantized[setting & 15]);
}

void wave_phase_mix(WaveEffectTarget& target, uint8_t source_p, uint8_t source_q, uint8_t phase,
                    uint8_t flag) {
  const uint8_t* own_copy = take_copy(target);
  const uint8_t* p = flag != 0 ? own_copy : source_wave(target, source_p, own_copy);
  const uint8_t* q = flag != 0 ? own_copy : source_wave(target, source_q, own_copy);
  // q rotated by the phase, and the result built apart from the own waveform, so the loop
  // below has plain byte arrays that do not overlap and runs as vector code. The rotation
  // is read from two copies of q end to end, so every copy has a fixed size and none goes
  // through the library's copy of a variable length.
  const int shift = phase & 31;
  uint8_t twice[2 * kWaveBytes];
  std::memcpy(twice, q, kWaveBytes);
  std::memcpy(twice + kWaveBytes, q, kWaveBytes);
  uint8_t shifted[kWaveBytes];
  std::memcpy(shifted, twice + shift, kWaveBytes);
  uint8_t mixed[kWaveBytes];
  for (int i = 0; i < kWaveBytes; ++i) {
    // Both halves stay below 128, so their byte sum is the int sum.
    mixed[i] = uint8_t((((shifted[i] ^ 0x80) >> 1) + ((p[i] ^ 0x80) >> 1)) ^ 0x80);
  }
  std::memcpy(target.own, mixed, kWaveBytes);
}

void wave_multiply(WaveEffectTarget& target, uint8_t source, uint8_t setting) {
  const int m = setting & 15;
  const int factor = m > 9 ? m - 16 : m;
  const uint8_t* p = source_wave(target, source, take_copy(target));
  for (int i = 0; i < kWaveBytes; ++i) {
    if ((factor & 7) != 0) {
      target.own[i] = p[(i * factor) & 31];
    } else {
      // 0 and 8 stretch one half of the waveform over the whole period.
      const int half = m == 0 ? 0 : 16;
      target.own[i] = p[(half + (i >> 1)) & 31];
    }
  }
}

void wave_feedback_mix(WaveEffectTarget& target, uint8_t source_p, uint8_t source_q, uint8_t phase,
                       uint8_t flag) {
  const uint8_t* before = take_copy(target);
  const uint8_t* p = source_wave(target, source_p, before);
  const uint8_t* q = source_wave(target, source_q, before);
  for (int i = 0; i < kWaveBytes; ++i) {
    const int qv = biased(q[(phase + i) & 31]) >> 1;
    const int pv = biased(p[i]) >> 1;
    const int sv = biased(before[(i + 31) & 31]) >> 1;
    target.own[i] =
        flag != 0 ? from_biased(((qv + pv) >> 1) + sv) : from_biased(((qv + sv) >> 1) + pv);
  }
}

}  // namespace convzbl
